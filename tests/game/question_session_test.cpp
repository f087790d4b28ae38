// Whole plays: the ten questions, the tries and their rewards, the bonuses,
// "QUIT", the crown and what is stored at the end.
#include "game/question_session.h"

#include <gtest/gtest.h>

#include <string>

#include "doorkit/session_over.h"
#include "doorkit/text_utils.h"
#include "game/king_record.h"
#include "game/player_file.h"
#include "game/player_record.h"
#include "game/question_record.h"
#include "game/ranks.h"
#include "play_fixture.h"
#include "platform/fake/fake_input.h"

namespace velmorathane {
namespace {

using testsupport::Attr;

class PlayTest : public ::testing::Test {
 protected:
  testing::PlayFixture play_;
  GameState& s_ = play_.state;
};

TEST_F(PlayTest, TenFirstTryRightAnswersStoreTheDayByteForByte) {
  play_.WriteQuestions(30, {2, 5});  // gaps: the next number of the order is drawn instead
  play_.StartPlay();
  for (int n : {1, 3, 4, 6, 7, 8, 9, 10, 11, 12}) play_.Type("answer " + std::to_string(n));
  AskQuestion(play_.game);

  EXPECT_EQ(play_.Players(),
            "John Smith                    "
            "10500  "
            "3100   "
            "Warrior   "
            "N"
            "12-23-2026");
  EXPECT_EQ(s_.correctCount, 10);
  EXPECT_FALSE(s_.isNewPlayer);
  // The eleventh question (13) was loaded, using one more number of the order, but not shown.
  EXPECT_EQ(s_.questionCount, 11);
  EXPECT_EQ(s_.wantedNumber, 13);
  EXPECT_EQ(play_.CountSent("QUESTION 12?"), 1u);
  EXPECT_EQ(play_.CountSent("QUESTION 13?"), 0u);
  EXPECT_EQ(play_.CountSent("Correct!"), 10u);
  EXPECT_EQ(play_.CountSent("You have correctly answered all ten questions."), 1u);
  EXPECT_EQ(play_.CountSent("more then 5 questions."), 0u) << "ten right answers earn no end-of-day bonus";
  EXPECT_EQ(play_.CountSent("I have asked you, your ten questions for today. "), 1u);
  EXPECT_EQ(play_.CountSent("Congratulations!  You moved up in level."), 2u);  // Squire, then Warrior
}

TEST_F(PlayTest, AMixedDayPaysEachTryItsRewardAndTheSixToNineBonus) {
  play_.WriteQuestions(20);
  play_.AddPlayer("JOHN SMITH", "0", "0", "Peasant");
  play_.StartPlay();
  play_.Type("answer 1");                                                         // try 1: 1000/300
  play_.Type("wrong");
  play_.Type("wrong");
  play_.Type("answer 2");                                                         // try 3: 500/100
  play_.Type("ANSWER 99");
  play_.Type("x");
  play_.Type("y");                                                                // question 3 missed
  play_.Type("");
  play_.Type("answer 4");                                                         // ENTER alone uses no try
  play_.Type("   ");
  play_.Type("answer 5");                                                         // blanks are a wrong try: 750/200
  for (int n = 6; n <= 9; ++n) play_.Type("answer " + std::to_string(n));         // 4 x 1000/300
  play_.Type("a");
  play_.Type("b");
  play_.Type("c");                                                                // question 10 missed
  AskQuestion(play_.game);

  // 8 right: 1000+500+1000+750+4000 = 7250 gold, 300+100+300+200+1200 = 2100 experience, plus 250/50.
  EXPECT_EQ(play_.Players(),
            "JOHN SMITH                    "
            "7500   "
            "2150   "
            "Squire    "
            "N"
            "12-23-2026");
  EXPECT_EQ(s_.correctCount, 8);
  EXPECT_EQ(play_.CountSent("You have correctly answered more then 5 questions."), 1u);
  EXPECT_EQ(play_.CountSent("500 gold pieces and 100 experience points. "), 3u);  // tries 3 of questions 2, 3, 10
  EXPECT_EQ(play_.CountSent("750 gold pieces and 200 experience points. "), 4u);
  // The missed question 3 announces the next one; the missed last question does not.
  EXPECT_EQ(play_.CountSent("Your turns are up.  Here is the next question."), 1u);
  EXPECT_EQ(play_.CountSent("Congratulations!  You moved up in level."), 1u);
  // The King's share of the two missed questions is pending (no King reigns, so nothing is stored).
  EXPECT_EQ(s_.kingPendingGold, 100.0F);
  EXPECT_EQ(s_.kingPendingExperience, 50.0F);
}

TEST_F(PlayTest, FiveRightAnswersEarnNoBonusAndSixDo) {
  for (int right : {5, 6}) {
    SCOPED_TRACE(right);
    testing::PlayFixture play;
    play.WriteQuestions(20);
    play.StartPlay();
    for (int n = 1; n <= 10; ++n) {
      if (n <= right) {
        play.Type("answer " + std::to_string(n));
      } else {
        for (int i = 0; i < 3; ++i) play.Type("no");
      }
    }
    AskQuestion(play.game);
    const float bonus = right >= 6 ? 250.0F : 0.0F;
    EXPECT_EQ(play.state.playerGold, static_cast<float>(right) * 1000.0F + bonus);
    EXPECT_EQ(play.CountSent("more then 5 questions."), right >= 6 ? 1u : 0u);
  }
}

TEST_F(PlayTest, ThePromptWritesEveryValueAtItsPlaceAndColour) {
  play_.WriteQuestions(3);
  play_.StartPlay();
  EXPECT_THROW(AskQuestion(play_.game), platform::fake::ScriptRanDry);  // waiting at the first prompt
  const platform::ScreenModel screen = play_.door.CallerScreen();
  const struct {
    int row;
    int col;
    const char* text;
    std::uint8_t attr;
  } cells[] = {
      {3, 17, "John Smith", Attr(4, 7)},
      {3, 63, " 0", Attr(4, 7)},
      {4, 17, "Peasant", Attr(4, 7)},
      {4, 37, " 1", Attr(4, 7)},
      {4, 46, " 1", Attr(4, 7)},
      {4, 63, " 0", Attr(4, 7)},
      {6, 17, "QUESTION 1?", Attr(0, 7)},
      {9, 17, "****** #", Attr(0, 7)},
      {18, 24, "Answer this correctly and you are awarded ", Attr(14, 0)},
      {19, 24, "1000 gold pieces and 300 experience points. ", Attr(14, 0)},
  };
  for (const auto& c : cells) {
    SCOPED_TRACE(c.text);
    const std::string text = c.text;
    EXPECT_EQ(screen.Text(c.row, c.col, static_cast<int>(text.size())), text);
    EXPECT_EQ(screen.At(c.row, c.col + 1).attr, c.attr);
  }
}

TEST_F(PlayTest, AWrongAnswerLowersTheOfferAndUncoversWhatItGotRight) {
  play_.WriteQuestions(3);
  play_.StartPlay();
  play_.Type("ANSWRE 1");
  EXPECT_THROW(AskQuestion(play_.game), platform::fake::ScriptRanDry);
  EXPECT_EQ(s_.tryNumber, 2);
  EXPECT_EQ(s_.hintLine, "ANSW** 1");
  const platform::ScreenModel screen = play_.door.CallerScreen();
  EXPECT_EQ(screen.Text(9, 17, 8), "ANSW** 1");
  EXPECT_EQ(screen.Text(4, 46, 2), " 2");
  EXPECT_EQ(screen.Text(19, 24, 44), "750 gold pieces and 200 experience points.  ");
  EXPECT_EQ(s_.playerGold, 0.0F);
}

// The next question starts on a clean hint line and answer field, whatever the
// last one left there.
TEST_F(PlayTest, TheNextQuestionStartsOnACleanHintLineAndAnswerField) {
  const struct {
    const char* name;
    const char* tries[3];
  } cases[] = {
      {"missed", {"A VERY LONG ANSWEX", "x", "y"}},
      {"right", {"a very long answer", nullptr, nullptr}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing::PlayFixture play;
    play.dir.Write("VQQUEST1.DAT", MakeQuestionRecord(1, "LONG?", "A VERY LONG ANSWER") +
                                       MakeQuestionRecord(2, "SHORT?", "NO") + MakeQuestionRecord(3, "Q3", "THREE"));
    play.StartPlay();
    for (const char* typed : c.tries) {
      if (typed != nullptr) play.Type(typed);
    }
    EXPECT_THROW(AskQuestion(play.game), platform::fake::ScriptRanDry);  // at the prompt of question 2
    const platform::ScreenModel screen = play.door.CallerScreen();
    EXPECT_EQ(screen.Text(6, 17, 6), "SHORT?");
    EXPECT_EQ(screen.Text(9, 17, 44), "**" + std::string(42, ' '));
    EXPECT_EQ(screen.Text(12, 17, 44), std::string(44, ' '));
  }
}

TEST_F(PlayTest, QuitInAnyCaseStoresThePlayerAndLeavesSoTheDayIsUsedUp) {
  play_.WriteQuestions(5);
  play_.AddPlayer("John Smith", "2000", "600", "Peasant", "N", "12-20-2026");
  play_.StartPlay();
  play_.Type("answer 1");
  play_.Type("  quit ");
  play_.Type("");  // the farewell's continue prompt
  EXPECT_THROW(AskQuestion(play_.game), lintrove::SessionOver);
  EXPECT_EQ(play_.Players(),
            "John Smith                    "
            "3000   "
            "900    "
            "Peasant   "
            "N"
            "12-23-2026");
  // A second call on the same day is refused at "P".
  FindOrCreatePlayer(play_.game);
  PlayedToday(play_.game);
  EXPECT_TRUE(s_.playedToday);
}

TEST_F(PlayTest, AnAnswerFieldAsShortAsTheHintCannotTakeQuit) {
  play_.dir.Write("VQQUEST1.DAT", MakeQuestionRecord(1, "YES OR NO?", "NO") + MakeQuestionRecord(2, "Q2", "TWO"));
  play_.StartPlay();
  play_.Type("QUIT");
  EXPECT_THROW(AskQuestion(play_.game), platform::fake::ScriptRanDry);
  EXPECT_EQ(s_.tryNumber, 2) << "QU was judged as a wrong answer";
  EXPECT_EQ(play_.Players(), "") << "nothing was stored";
}

TEST_F(PlayTest, TheCrownEndsThePlayAtOnce) {
  play_.WriteQuestions(5);
  play_.AddPlayer("John Smith", "32500", "9000", "Knight");
  play_.StartPlay();
  play_.Type("answer 1");  // 33500 gold: the first Lord is crowned
  play_.Type("");          // the crowning screen's continue prompt
  AskQuestion(play_.game);
  EXPECT_EQ(s_.becameKing, Crowning::Crowned);
  EXPECT_EQ(s_.questionCount, 1) << "no further question was loaded";
  EXPECT_EQ(play_.Players(),
            "John Smith                    "
            "33500  "
            "9300   "
            "Knight    "
            "Y"
            "12-23-2026");
  EXPECT_EQ(play_.CountSent("QUESTION 2?"), 0u);
}

TEST_F(PlayTest, ALostCarrierMidPlayStoresNothingSoTheCallerMayPlayAgainToday) {
  play_.WriteQuestions(20);
  play_.AddPlayer("John Smith", "2000", "600", "Peasant", "N", "12-20-2026");
  const std::string before = play_.Players();
  play_.StartPlay();
  play_.Type("answer 1");
  play_.Type("answer 2");
  play_.door.fake.script.DropCarrier();
  EXPECT_THROW(AskQuestion(play_.game), lintrove::SessionOver);
  EXPECT_EQ(s_.playerGold, 4000.0F) << "two answers were paid in memory";
  EXPECT_EQ(play_.Players(), before);
  FindOrCreatePlayer(play_.game);
  PlayedToday(play_.game);
  EXPECT_FALSE(s_.playedToday);
}

// Three missed questions pay the reigning King 150 gold and 75 experience when
// the play ends by QUIT or with the day's last question; his open King's-list
// entry follows only in a run with a right answer.
TEST_F(PlayTest, MissedQuestionsPayTheKingWhenThePlayEndsByQuitOrByTheLastQuestion) {
  const struct {
    const char* name;
    bool quit;
  } cases[] = {{"quit after the misses", true}, {"the end of the day", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing::PlayFixture play;
    play.WriteQuestions(20);
    play.AddPlayer("Old King", "50000", "2000", "Knight", "Y", "12-01-2026");
    KingRecord open;
    open.reignName = "Old King";
    open.reignGold = "40000";
    open.reignExperience = "1000";
    open.reignDays = "C";
    open.crownedDate = "11-01-2026";
    play.dir.Write("KINGSLST.DAT", open.Format());
    play.StartPlay();
    for (int n = 1; n <= 3; ++n) {
      for (int i = 0; i < 3; ++i) play.Type("no");
    }
    if (c.quit) {
      play.Type("quit");
      play.Type("");  // the farewell
      EXPECT_THROW(AskQuestion(play.game), lintrove::SessionOver);
    } else {
      for (int n = 4; n <= 10; ++n) play.Type("answer " + std::to_string(n));
      AskQuestion(play.game);
    }
    const std::string players = play.Players();
    // After only wrong answers the player has no gold and is not stored.
    ASSERT_EQ(players.size(), (c.quit ? 1 : 2) * kPlayerRecordLength);
    const PlayerRecord king = ParsePlayerRecord(players.substr(0, kPlayerRecordLength));
    EXPECT_EQ(lintrove::Trim(king.gold), "50150");
    EXPECT_EQ(lintrove::Trim(king.experience), "2075");
    EXPECT_EQ(king.kingFlag, "Y");
    const KingRecord entry = KingRecord::Parse(play.dir.Read("KINGSLST.DAT"));
    EXPECT_EQ(lintrove::Trim(entry.reignGold), c.quit ? "40000" : "50150");
    EXPECT_EQ(lintrove::Trim(entry.reignExperience), c.quit ? "1000" : "2075");
  }
}

}  // namespace
}  // namespace velmorathane
