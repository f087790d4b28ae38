# Builds the game's screen art into the program: every data/screens/*.art file
# (UTF-8, ESC written as \e) becomes a table of rows in CP437 bytes, in one
# generated C++ source that is added to the game library. Runs at configure
# time; editing an .art file re-runs it.
#
# File syntax, one screen row per line:
#   # ...                       a comment (also blank lines)
#   [name]                      starts the section "<file>/<name>"
#   RR|text                     an art row: row RR, current column, 4 on 7, new line
#   RR CC FG BG|text            a text row at row RR, column CC, colours FG on BG, new line
#   ... no-newline|text         either form, without the new line after it
# In the text, \e is ESC and \\ a backslash; other backslashes are refused.

set(_art_dir ${PROJECT_SOURCE_DIR}/data/screens)
set(_art_out ${CMAKE_BINARY_DIR}/generated/screen_art_data.cpp)

# Unicode glyph, CP437 code. The control-code glyphs stop at 6: the bytes from
# 7 on (bell, backspace, tab, line feed, ...) act on a terminal.
set(_cp437
  "☺" 1 "☻" 2 "♥" 3 "♦" 4 "♣" 5 "♠" 6
  "Ç" 128 "ü" 129 "é" 130 "â" 131 "ä" 132 "à" 133 "å" 134 "ç" 135
  "ê" 136 "ë" 137 "è" 138 "ï" 139 "î" 140 "ì" 141 "Ä" 142 "Å" 143
  "É" 144 "æ" 145 "Æ" 146 "ô" 147 "ö" 148 "ò" 149 "û" 150 "ù" 151
  "ÿ" 152 "Ö" 153 "Ü" 154 "¢" 155 "£" 156 "¥" 157 "₧" 158 "ƒ" 159
  "á" 160 "í" 161 "ó" 162 "ú" 163 "ñ" 164 "Ñ" 165 "ª" 166 "º" 167
  "¿" 168 "⌐" 169 "¬" 170 "½" 171 "¼" 172 "¡" 173 "«" 174 "»" 175
  "░" 176 "▒" 177 "▓" 178 "│" 179 "┤" 180 "╡" 181 "╢" 182 "╖" 183
  "╕" 184 "╣" 185 "║" 186 "╗" 187 "╝" 188 "╜" 189 "╛" 190 "┐" 191
  "└" 192 "┴" 193 "┬" 194 "├" 195 "─" 196 "┼" 197 "╞" 198 "╟" 199
  "╚" 200 "╔" 201 "╩" 202 "╦" 203 "╠" 204 "═" 205 "╬" 206 "╧" 207
  "╨" 208 "╤" 209 "╥" 210 "╙" 211 "╘" 212 "╒" 213 "╓" 214 "╫" 215
  "╪" 216 "┘" 217 "┌" 218 "█" 219 "▄" 220 "▌" 221 "▐" 222 "▀" 223
  "α" 224 "ß" 225 "Γ" 226 "π" 227 "Σ" 228 "σ" 229 "µ" 230 "τ" 231
  "Φ" 232 "Θ" 233 "Ω" 234 "δ" 235 "∞" 236 "φ" 237 "ε" 238 "∩" 239
  "≡" 240 "±" 241 "≥" 242 "≤" 243 "⌠" 244 "⌡" 245 "÷" 246 "≈" 247
  "°" 248 "∙" 249 "·" 250 "√" 251 "ⁿ" 252 "²" 253 "■" 254)

# A C++ string literal (without the quotes) for one row of art text.
function(_art_literal text file lineno out)
  string(REPLACE "\\\\" "@ART_BACKSLASH@" text "${text}")
  string(REPLACE "\\e" "@ART_ESC@" text "${text}")
  string(FIND "${text}" "\\" stray)
  if(NOT stray EQUAL -1)
    message(FATAL_ERROR "${file}:${lineno}: a backslash that is neither \\e nor \\\\")
  endif()
  string(REPLACE "\"" "\\\"" text "${text}")
  string(REPLACE "@ART_BACKSLASH@" "\\\\" text "${text}")
  string(REPLACE "@ART_ESC@" "\\033" text "${text}")
  list(LENGTH _cp437 count)
  math(EXPR last "${count} - 1")
  foreach(i RANGE 0 ${last} 2)
    math(EXPR j "${i} + 1")
    list(GET _cp437 ${i} glyph)
    list(GET _cp437 ${j} code)
    math(EXPR d1 "${code} / 64")
    math(EXPR d2 "(${code} / 8) % 8")
    math(EXPR d3 "${code} % 8")
    string(REPLACE "${glyph}" "\\${d1}${d2}${d3}" text "${text}")
  endforeach()
  # Whatever is left outside printable ASCII has no CP437 form here.
  string(REGEX MATCH "[^ -~]" bad "${text}")
  if(NOT bad STREQUAL "")
    message(FATAL_ERROR "${file}:${lineno}: a character without a code page 437 form")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

file(GLOB _art_files CONFIGURE_DEPENDS ${_art_dir}/*.art)
list(SORT _art_files)
set(_tables "")
set(_index "")
set(_table_no 0)

foreach(file IN LISTS _art_files)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
  get_filename_component(screen ${file} NAME_WE)
  file(READ ${file} content)
  string(APPEND content "\n")
  set(section "${screen}")
  set(rows "")
  set(lineno 0)
  set(sections "")
  # Lines are cut out by position: the text holds ; and [ ], which CMake lists
  # would take apart.
  while(NOT content STREQUAL "")
    math(EXPR lineno "${lineno} + 1")
    string(FIND "${content}" "\n" end)
    string(SUBSTRING "${content}" 0 ${end} line)
    math(EXPR next "${end} + 1")
    string(SUBSTRING "${content}" ${next} -1 content)
    string(REGEX REPLACE "\r$" "" line "${line}")
    if(line STREQUAL "" OR line MATCHES "^#")
      continue()
    endif()
    if(line MATCHES "^\\[([a-z0-9_-]+)\\]$")
      if(NOT rows STREQUAL "")
        string(APPEND sections "${section}@ART_SEP@${rows}@ART_END@")
      endif()
      set(section "${screen}/${CMAKE_MATCH_1}")
      set(rows "")
      continue()
    endif()
    if(NOT line MATCHES "^([0-9]+)(( [0-9]+)( [0-9]+)( [0-9]+))?( no-newline)?\\|(.*)$")
      message(FATAL_ERROR "${file}:${lineno}: not a screen row")
    endif()
    set(row "${CMAKE_MATCH_1}")
    set(placed "${CMAKE_MATCH_2}")
    set(stay "${CMAKE_MATCH_6}")
    set(text "${CMAKE_MATCH_7}")
    if(placed STREQUAL "")
      set(column 0)
      set(fg 4)
      set(bg 7)
    else()
      string(STRIP "${CMAKE_MATCH_3}" column)
      string(STRIP "${CMAKE_MATCH_4}" fg)
      string(STRIP "${CMAKE_MATCH_5}" bg)
    endif()
    if(stay STREQUAL "")
      set(newline true)
    else()
      set(newline false)
    endif()
    _art_literal("${text}" ${file} ${lineno} literal)
    string(REGEX REPLACE "^0+([0-9])" "\\1" row "${row}")
    string(APPEND rows "    {${row}, ${column}, ${fg}, ${bg}, ${newline}, \"${literal}\"},\n")
  endwhile()
  if(NOT rows STREQUAL "")
    string(APPEND sections "${section}@ART_SEP@${rows}@ART_END@")
  endif()
  # Each section becomes one array and one entry of the index.
  while(NOT sections STREQUAL "")
    string(FIND "${sections}" "@ART_END@" end)
    string(SUBSTRING "${sections}" 0 ${end} one)
    math(EXPR next "${end} + 9")
    string(SUBSTRING "${sections}" ${next} -1 sections)
    string(FIND "${one}" "@ART_SEP@" sep)
    string(SUBSTRING "${one}" 0 ${sep} name)
    math(EXPR body_at "${sep} + 9")
    string(SUBSTRING "${one}" ${body_at} -1 body)
    math(EXPR _table_no "${_table_no} + 1")
    string(APPEND _tables "constexpr ArtLine kTable${_table_no}[] = {\n${body}};\n\n")
    string(APPEND _index "    {\"${name}\", kTable${_table_no}},\n")
  endwhile()
endforeach()

set(_source "// Generated from data/screens/*.art when the build is configured. Do not edit.
#include \"game/screens/screen_art.h\"

namespace velmorathane {
namespace {

${_tables}constexpr ArtScreen kScreens[] = {
${_index}};

}  // namespace

std::span<const ArtScreen> AllScreenArt() { return kScreens; }

}  // namespace velmorathane
")
if(_index STREQUAL "")
  message(FATAL_ERROR "no screen art in ${_art_dir}")
endif()

# Rewritten only when it changes, so an unchanged configure rebuilds nothing.
set(_old "")
if(EXISTS ${_art_out})
  file(READ ${_art_out} _old)
endif()
if(NOT _old STREQUAL _source)
  file(WRITE ${_art_out} "${_source}")
endif()
target_sources(game PRIVATE ${_art_out})

# The screen pictures for a person to look at (scripts/render-screens); built on
# request only, with the test support (and so GoogleTest).
if(BUILD_TESTING AND EXISTS ${PROJECT_SOURCE_DIR}/tests/support/door_fixture.cpp)
  add_executable(render_screens EXCLUDE_FROM_ALL ${PROJECT_SOURCE_DIR}/scripts/render_screens.cpp)
  target_link_libraries(render_screens PRIVATE game test_support_lib project_warnings)
  set_target_properties(render_screens PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
endif()
