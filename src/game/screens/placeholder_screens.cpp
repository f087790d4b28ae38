// Plain stand-ins for the game's screens: every label and fixed text at its
// place and in its colours, without the art around them.
#include <cstdint>
#include <string>

#include "doorkit/continue_prompts.h"
#include "doorkit/display_text.h"
#include "doorkit/text_utils.h"
#include "game/screens/screens.h"

namespace velmorathane {

namespace {

void At(Game& game, std::string_view text, std::int16_t row, std::int16_t column, std::int16_t foreground,
        std::int16_t background) {
  lintrove::DisplayText(game.door, text, foreground, background, 0, 0, row, column, 0, 0, 0, 0);
}

// A row of the grey panel from column 2 to 79.
void GreyRow(Game& game, std::int16_t row) { At(game, std::string(78, ' '), row, 2, 0, 7); }

bool ExitChosen(Game& game) {
  lintrove::PressEnterOrExit(game.door);
  return lintrove::UpperCase(lintrove::Trim(game.door.session.inputText)) == "E";
}

}  // namespace

void DrawTitleArt(Game& game) {
  At(game, "V e l m o r a t h a n e", 1, 8, 15, 0);
  At(game, "V e r s i o n   3.3", 1, 53, 15, 0);
}

void DrawMenuArt(Game& game) {
  for (std::int16_t row = 5; row <= 19; ++row) At(game, std::string(37, ' '), row, 22, 0, 7);
  At(game, "M a i n  M e n u", 7, 33, 9, 7);
  const struct {
    const char* key;
    const char* rest;
  } lines[] = {{"P", "lay Velmorathane"}, {"I", "nstructions"},    {"S", "tory of Velmorathane"},
               {"H", "igh scores"},       {"K", "ing's list"},     {"Q", "uit back to the BBS"}};
  std::int16_t row = 9;
  for (const auto& line : lines) {
    At(game, "[", row, 29, 4, 7);
    At(game, line.key, row, 30, 11, 7);
    At(game, "]", row, 31, 4, 7);
    At(game, line.rest, row, 32, 14, 7);
    ++row;
  }
  At(game, "Make your selection: ", 17, 29, 0, 7);
  At(game, "[ ]", 17, 50, 4, 7);
}

void DrawGameBoard(Game& game) {
  for (std::int16_t row = 1; row <= 14; ++row) GreyRow(game, row);
  At(game, "V e l m o r a t h a n e ", 1, 30, 4, 7);
  At(game, "Player:", 3, 9, 14, 7);
  At(game, "Gold Pieces:", 3, 51, 14, 7);
  At(game, "Level.:", 4, 9, 14, 7);
  At(game, "Question:", 4, 28, 14, 7);
  At(game, "Turn:", 4, 41, 14, 7);
  At(game, "Experience.:", 4, 51, 14, 7);
  At(game, "Question:", 6, 7, 11, 7);
  At(game, "Hint....:", 9, 7, 11, 7);
  At(game, "Answer..:", 12, 7, 11, 7);
  for (std::int16_t row = 16; row <= 23; ++row) At(game, "\xb3", row, 20, 12, 0);
  At(game, "Malvek the Wizard:", 16, 22, 15, 0);
  At(game, "Type QUIT to exit.", 23, 62, 7, 0);
}

void DrawWizard(Game& game) {
  for (std::int16_t row = 6; row <= 16; ++row) At(game, std::string(41, ' '), row, 30, 0, 7);
}

void DrawFarewell(Game& game) {
  for (std::int16_t row = 7; row <= 16; ++row) At(game, std::string(47, ' '), row, 17, 0, 7);
  At(game, "Thank you for playing!", 9, 30, 14, 7);
}

void ShowInstructions(Game& game) {
  lintrove::ClearScreen(game.door);
  At(game, "I n s t r u c t i o n s", 1, 27, 13, 0);
  At(game, "How to play:", 3, 1, 14, 0);
  At(game, "QUIT - to exit back to the BBS.", 12, 1, 7, 0);
  At(game, "High Scores:", 20, 1, 14, 0);
  At(game, "This will display all players information.", 21, 5, 7, 0);
  if (ExitChosen(game)) return;
  At(game, lintrove::FitText("King's List:", 79), 3, 1, 14, 0);
  At(game, lintrove::FitText("Scoring:", 79), 9, 1, 14, 0);
  if (ExitChosen(game)) return;
  At(game, lintrove::FitText("Scoring:", 79), 3, 1, 14, 0);
  At(game, lintrove::FitText("Tips:", 79), 18, 1, 14, 0);
  lintrove::PressEnter(game.door);
}

void ShowStory(Game& game) {
  lintrove::ClearScreen(game.door);
  At(game, "T h e   S t o r y   o f   V e l m o r a t h a n e", 1, 18, 13, 0);
  lintrove::PressEnter(game.door);
}

}  // namespace velmorathane
