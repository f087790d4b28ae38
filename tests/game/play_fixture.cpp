// The play fixture's set-up.
#include "play_fixture.h"

#include <gtest/gtest.h>

#include "game/game_main.h"
#include "game/hint.h"
#include "game/king.h"
#include "game/player_file.h"
#include "game/player_record.h"
#include "game/question_file.h"
#include "game/question_order.h"
#include "game/question_record.h"
#include "platform/files.h"

namespace velmorathane::testing {

PlayFixture::PlayFixture() {
  door.PresetRemoteAnsi();
  lintrove::DoorSession& session = door.session;
  session.userFullName = "John Smith";
  session.minutesLeftAtStart = 120;
  session.minutesLeft = 120;
  session.doorStartMinute = 10 * 60 + 15;  // the fake clock's start
  session.logonMinute = session.doorStartMinute;
  door.fake.waiter.SetDryLimitMs(1000);
  // The caller's terminal answers the cursor-position request at once, as ANSI terminals do.
  door.fake.line.AnswerRequest("\x1b[6n", "\x1b[24;80R");

  state.settings.dataPath = dir.path().string() + "/";
  state.questionFilePath = dir.File("VQQUEST1.DAT");
  state.playersFilePath = dir.File("PLAYERS.DAT");
  state.kingsListFilePath = dir.File("KINGSLST.DAT");
  state.questionOrder.assign(501, 0);
  FillQuestionOrder(state.questionOrder);
}

void PlayFixture::WriteQuestions(int last, const std::set<int>& leftOut) {
  std::string bytes;
  for (int n = 1; n <= last; ++n) {
    if (leftOut.count(n) != 0) continue;
    bytes += MakeQuestionRecord(n, "QUESTION " + std::to_string(n) + "?", "ANSWER " + std::to_string(n));
  }
  dir.Write("VQQUEST1.DAT", bytes);
}

void PlayFixture::AddPlayer(const std::string& name, const std::string& gold, const std::string& experience,
                            const std::string& level, const std::string& king, const std::string& date) {
  platform::AppendFile(state.playersFilePath, FormatPlayerRecord({name, gold, experience, level, king, date}));
}

void PlayFixture::StartPlay() {
  FindOrCreatePlayer(game);
  state.questionCount = 0;
  ShowGameBoard(game);
  FindKing(game);
  NextQuestionNumber(game);
  ASSERT_TRUE(LoadQuestion(game));
  BuildHint(game);
}

void PlayFixture::Type(const std::string& text) { door.fake.script.Caller(text + "\r"); }

std::size_t PlayFixture::CountSent(const std::string& text) const {
  std::size_t count = 0;
  const std::string& sent = door.Sent();
  for (std::size_t at = sent.find(text); at != std::string::npos; at = sent.find(text, at + text.size())) ++count;
  return count;
}

}  // namespace velmorathane::testing
