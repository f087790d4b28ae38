#include "doorkit/display_text.h"
#include "doorkit/unfinished.h"
namespace lintrove {
void ColourSequence(Door&, std::int16_t, std::int16_t, std::string&, std::string&) { LINTROVE_UNFINISHED("ColourSequence"); }
std::string ColourSequence(Door&, std::int16_t, std::int16_t) { LINTROVE_UNFINISHED("ColourSequence"); }
void DisplayText(Door&, std::string&, std::int16_t, std::int16_t, std::int16_t, std::int16_t, std::int16_t, std::int16_t,
                 std::int16_t, std::int16_t, std::int16_t, std::int16_t) { LINTROVE_UNFINISHED("DisplayText"); }
void DisplayText(Door&, std::string_view, std::int16_t, std::int16_t, std::int16_t, std::int16_t, std::int16_t,
                 std::int16_t, std::int16_t, std::int16_t, std::int16_t, std::int16_t) { LINTROVE_UNFINISHED("DisplayText"); }
void Show(Door&, std::string_view, const TextStyle&) { LINTROVE_UNFINISHED("Show"); }
void ClearScreen(Door&, std::int16_t&) { LINTROVE_UNFINISHED("ClearScreen"); }
void ClearScreen(Door&) { LINTROVE_UNFINISHED("ClearScreen"); }
void NewLines(Door&, std::int16_t) { LINTROVE_UNFINISHED("NewLines"); }
}  // namespace lintrove
