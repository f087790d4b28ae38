// The main menu: one key of P, I, S, H, K or Q, and the once-a-day refusal.
#include <string>

#include "doorkit/display_text.h"
#include "doorkit/input_field.h"
#include "doorkit/text_utils.h"
#include "game/game_main.h"
#include "game/high_scores.h"
#include "game/king.h"
#include "game/league/league_screen.h"
#include "game/play_screen.h"
#include "game/ranks.h"
#include "game/screens/screens.h"

namespace velmorathane {

namespace {

void RefusePlay(Game& game) {
  WriteAt(game, "Sorry!  You can only play Velmorathane once a day.", 22, 16, 13, 0);
  Pause(game, 3);
  Blank(game, 50, 22, 16, 13, 0);
}

// One key at the box of row 17, column 51; keys outside the menu are ignored.
std::string ReadMenuKey(Game& game, const std::string& keys) {
  for (;;) {
    lintrove::InputField(game.door, 1, 0, 9, 7, 1, "", 13, 0, 17, 51, 1);
    const std::string key = lintrove::UpperCase(game.door.session.inputText);
    if (key.size() == 1 && keys.find(key) != std::string::npos) return key;
  }
}

}  // namespace

void MainMenu(Game& game) {
  GameState& s = game.state;
  s.playRequested = false;
  lintrove::ClearScreen(game.door);
  DrawMenuArt(game);
  const bool league = LeagueConfigured();
  if (league) DrawLeagueMenuLine(game);
  for (;;) {
    lintrove::ClearInput(game.door, 0);
    lintrove::Show(game.door, " ", {.foreground = 0, .background = 7, .row = 17, .column = 51});
    const std::string key = ReadMenuKey(game, league ? "PISHKLQ" : "PISHKQ");
    if (key == "P") {
      if (!s.playedThisRun) {
        PlayedToday(game);
        s.playedThisRun = true;
        if (!s.playedToday) {
          s.questionCount = 0;
          s.playRequested = true;
          return;
        }
      }
      RefusePlay(game);
    } else if (key == "I") {
      ShowInstructions(game);
      return;
    } else if (key == "S") {
      ShowStory(game);
      return;
    } else if (key == "H") {
      CollectHighScores(game);
      if (!s.haveScores) continue;
      ShowHighScores(game);
      return;
    } else if (key == "L") {
      ShowLeagueStandings(game);
      return;
    } else if (key == "K") {
      if (ShowKingsList(game)) continue;
      return;
    } else {
      QuitGame(game);
    }
  }
}

}  // namespace velmorathane
