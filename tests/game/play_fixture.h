// A play on the fake platform: a remote ANSI caller, a data directory with a
// question file and PLAYERS.DAT, the question order unshuffled (1, 2, 3, ...)
// and the virtual clock.
#pragma once

#include <set>
#include <string>

#include "game/game.h"
#include "support/door_fixture.h"

namespace velmorathane::testing {

class PlayFixture {
 public:
  PlayFixture();

  // Questions 1..last, "QUESTION n?" answered "ANSWER n", except the numbers left out.
  void WriteQuestions(int last, const std::set<int>& leftOut = {});
  // One stored player record.
  void AddPlayer(const std::string& name, const std::string& gold, const std::string& experience,
                 const std::string& level, const std::string& king = "N", const std::string& date = "12-01-2026");

  // What the main loop does before AskQuestion: the player, the board, the King
  // and the first question.
  void StartPlay();
  // The caller types text and ENTER.
  void Type(const std::string& text);

  // How many times text was sent to the caller.
  std::size_t CountSent(const std::string& text) const;
  std::string Players() const { return dir.Read("PLAYERS.DAT"); }

  testsupport::TempDir dir;
  testsupport::DoorFixture door;
  Game game{door.door, {}};
  GameState& state = game.state;
};

}  // namespace velmorathane::testing
