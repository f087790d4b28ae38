// The question loop and the judging of an answer.
#include "game/question_session.h"

#include <cstdint>

#include "doorkit/input_field.h"
#include "doorkit/text_utils.h"
#include "game/game_main.h"
#include "game/hint.h"
#include "game/king.h"
#include "game/play_screen.h"
#include "game/player_file.h"
#include "game/question_file.h"
#include "game/question_order.h"
#include "game/ranks.h"

namespace velmorathane {

namespace {

struct Reward {
  std::int16_t gold;
  std::int16_t experience;
};

// What a right answer pays at try 1, 2 and 3.
constexpr Reward kRewards[] = {{1000, 300}, {750, 200}, {500, 100}};

Reward RewardFor(std::int16_t tryNumber) {
  const int index = tryNumber < 1 ? 0 : (tryNumber > 3 ? 2 : tryNumber - 1);
  return kRewards[index];
}

void WritePromptValues(Game& game) {
  GameState& s = game.state;
  WriteGold(game);
  if (s.questionCount == 1) WriteAt(game, s.levelTitle, 4, 17, kValueColour, kPanelColour);
  WriteAt(game, SignedNumber(s.questionCount), 4, 37, kValueColour, kPanelColour);
  WriteAt(game, SignedNumber(s.tryNumber), 4, 46, kValueColour, kPanelColour);
  WriteExperience(game);
  WriteAt(game, s.hintLine, 9, 17, 0, kPanelColour);
  WriteAt(game, "Answer this correctly and you are awarded ", kMessageRow, kMessageColumn, kMessageColour, 0);
  WriteAt(game,
          std::to_string(s.goldReward) + " gold pieces and " + std::to_string(s.experienceReward) +
              " experience points. ",
          19, 24, kMessageColour, 0);
}

// The answer field at 12,17: as many characters as the hint has, ENTER needed;
// ENTER alone is not an answer and is asked again.
std::string ReadAnswer(Game& game) {
  const auto length = static_cast<std::int16_t>(game.state.hintLine.size());
  do {
    lintrove::InputField(game.door, length, 0, 0, 7, 0, "", 13, 0, 12, 17, 1);
  } while (game.door.session.inputText.empty());
  return game.door.session.inputText;
}

}  // namespace

void AskQuestion(Game& game) {
  GameState& s = game.state;
  WriteAt(game, lintrove::CleanName(lintrove::Trim(s.playerName)), 3, 17, kValueColour, kPanelColour);
  for (;;) {
    WriteAt(game, s.currentQuestion, 6, 17, 0, kPanelColour);
    for (;;) {
      WritePromptValues(game);
      const std::string answer = ReadAnswer(game);
      if (lintrove::UpperCase(lintrove::Trim(answer)) == "QUIT") {
        SavePlayer(game);
        PayKingEarnings(game);
        UpdateKingRecord(game);
        QuitGame(game);
      }
      JudgeAnswer(game, answer);
      if (s.becameKing == Crowning::Crowned && CrowningSequence(game)) return;
      Blank(game, 44, 12, 17, kValueColour, kPanelColour);
      if (s.answeredRight || s.turnsUsedUp) break;
    }
    if (s.questionCount <= s.questionsPerDay) {
      NextQuestionNumber(game);
      LoadQuestion(game);
    }
    if (s.questionCount == s.questionsPerDay + 1) {
      // The day's questions are done; the question just loaded is not shown.
      s.isNewPlayer = false;
      EndOfDay(game);
      return;
    }
    BuildHint(game);
    Blank(game, 44, 9, 17, 0, kPanelColour);
    Blank(game, 44, 12, 17, kValueColour, kPanelColour);
  }
}

void JudgeAnswer(Game& game, const std::string& answerTyped) {
  GameState& s = game.state;
  s.turnsUsedUp = false;
  s.answeredRight = false;

  if (lintrove::UpperCase(lintrove::Trim(answerTyped)) == lintrove::UpperCase(lintrove::Trim(s.currentAnswer))) {
    WriteAt(game, s.currentAnswer, 9, 17, 0, kPanelColour);
    Blank(game, 44, 19, 24, kMessageColour, 0);
    WriteAt(game, "Correct!" + std::string(36, ' '), kMessageRow, kMessageColumn, kMessageColour, 0);
    Pause(game, 2);
    Blank(game, 8, kMessageRow, kMessageColumn, 0, 0);
    s.correctCount = static_cast<std::int16_t>(s.correctCount + 1);
    const Reward reward = RewardFor(s.tryNumber);
    s.playerGold += static_cast<float>(reward.gold);
    s.playerExperience += static_cast<float>(reward.experience);
    if (s.correctCount == 10) {
      AwardBonus(game,
                 {"You have correctly answered all ten questions.", "You are awarded a bonus of 500 gold pieces and",
                  "100 experience points."},
                 3, 500.0F, 100.0F);
    }
    s.answeredRight = true;
    CheckLevel(game);
    return;
  }

  s.tryNumber = static_cast<std::int16_t>(s.tryNumber + 1);
  if (s.tryNumber <= 3) {
    const Reward offer = RewardFor(s.tryNumber);
    s.goldReward = offer.gold;
    s.experienceReward = offer.experience;
    RevealHint(game, answerTyped);
    return;
  }

  s.tryNumber = 1;
  s.turnsUsedUp = true;
  Blank(game, 44, 19, 24, kMessageColour, 0);
  RevealHint(game, answerTyped);
  if (s.questionCount != s.questionsPerDay) {
    Blank(game, 44, 9, 17, 0, kPanelColour);
    WriteAt(game, s.hintLine, 9, 17, 0, kPanelColour);
    WriteAt(game, "Your turns are up.  Here is the next question.", kMessageRow, kMessageColumn, kMessageColour, 0);
    Pause(game, 3);
    Blank(game, 46, kMessageRow, kMessageColumn, 0, 0);
  } else {
    Blank(game, 42, kMessageRow, kMessageColumn, kMessageColour, 0);
    WriteAt(game, s.hintLine, 9, 17, 0, kPanelColour);
  }
  KingEarns(game);
}

}  // namespace velmorathane
