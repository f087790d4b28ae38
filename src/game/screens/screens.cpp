// The game's fixed screens, drawn from the compiled-in art: every row is one
// DisplayText call with the position and colours its art line gives.
#include "game/screens/screens.h"

#include <cstdint>
#include <string>
#include <string_view>

#include "doorkit/continue_prompts.h"
#include "doorkit/display_text.h"
#include "doorkit/text_utils.h"
#include "game/screens/screen_art.h"

namespace velmorathane {

namespace {

// Rows of a page that overwrites the page before are drawn from column 1 and at
// least this wide, so no text of the earlier page survives beside them.
constexpr std::size_t kFullLine = 79;

void DrawLine(Game& game, const ArtLine& line, std::string_view text, std::int16_t column) {
  lintrove::Show(game.door, text,
                 {.foreground = line.foreground,
                  .background = line.background,
                  .row = line.row,
                  .column = column,
                  .newLine = line.newLine});
}

void Draw(Game& game, std::string_view name) {
  for (const ArtLine& line : ScreenArt(name)) DrawLine(game, line, line.text, line.column);
}

// Draws a page over the one before: each row's indent becomes blanks and the
// row is filled out to the full line.
void DrawOver(Game& game, std::string_view name) {
  for (const ArtLine& line : ScreenArt(name)) {
    std::string text(line.column > 1 ? static_cast<std::size_t>(line.column - 1) : 0, ' ');
    text.append(line.text);
    if (text.size() < kFullLine) text.resize(kFullLine, ' ');
    DrawLine(game, line, text, 1);
  }
}

// The continue-or-exit prompt; true when the caller chose E.
bool ExitChosen(Game& game) {
  lintrove::PressEnterOrExit(game.door);
  return lintrove::UpperCase(lintrove::Trim(game.door.session.inputText)) == "E";
}

}  // namespace

void DrawTitleArt(Game& game) { Draw(game, "title"); }

void DrawMenuArt(Game& game) { Draw(game, "menu"); }

void DrawGameBoard(Game& game) { Draw(game, "board"); }

void DrawWizard(Game& game) { Draw(game, "wizard"); }

void DrawFarewell(Game& game) { Draw(game, "farewell"); }

void ShowInstructions(Game& game) {
  lintrove::ClearScreen(game.door);
  Draw(game, "instructions/title");
  Draw(game, "instructions/page1");
  if (ExitChosen(game)) return;
  DrawOver(game, "instructions/page2");
  if (ExitChosen(game)) return;
  DrawOver(game, "instructions/page3");
  lintrove::PressEnter(game.door);
}

void ShowStory(Game& game) {
  lintrove::ClearScreen(game.door);
  Draw(game, "story");
  lintrove::PressEnter(game.door);
}

}  // namespace velmorathane
