// Value and message writes into the game board.
#include "game/play_screen.h"

#include "doorkit/display_text.h"
#include "doorkit/text_utils.h"

namespace velmorathane {

void Pause(Game& game, int seconds) { lintrove::WaitSeconds(game.door, seconds); }

void WriteAt(Game& game, std::string_view text, int row, int column, std::int16_t foreground,
             std::int16_t background) {
  lintrove::Show(game.door, text,
                 {.foreground = foreground,
                  .background = background,
                  .row = static_cast<std::int16_t>(row),
                  .column = static_cast<std::int16_t>(column),
                  .newLine = true});
}

void Blank(Game& game, std::size_t count, std::int16_t row, std::int16_t column, std::int16_t foreground,
           std::int16_t background) {
  WriteAt(game, std::string(count, ' '), row, column, foreground, background);
}

std::string SignedNumber(double value) { return lintrove::NumberText(value); }

void WriteGold(Game& game) { WriteAt(game, SignedNumber(game.state.playerGold), 3, 63, kValueColour, kPanelColour); }

void WriteExperience(Game& game) {
  WriteAt(game, SignedNumber(game.state.playerExperience), 4, 63, kValueColour, kPanelColour);
}

}  // namespace velmorathane
