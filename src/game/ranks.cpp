// Ranks by gold, the end of the day and the once-a-day rule.
#include "game/ranks.h"

#include "doorkit/text_utils.h"
#include "game/king.h"
#include "game/play_screen.h"
#include "game/player_file.h"

namespace velmorathane {

namespace {

struct Band {
  double low;
  double high;
  const char* rank;
};

constexpr double kNoLimit = 1.0e300;

constexpr Band kBands[] = {
    {-kNoLimit, 6000, "Peasant"},  {6001, 10000, "Squire"},  {10001, 13000, "Warrior"}, {13001, 18000, "Swordsman"},
    {18001, 23000, "Myrmidon"},    {23001, 33000, "Knight"}, {33001, kNoLimit, "Lord"},
};

}  // namespace

std::optional<std::string> RankForGold(double gold) {
  for (const Band& band : kBands) {
    if (gold >= band.low && gold <= band.high) return std::string(band.rank);
  }
  return std::nullopt;
}

void CheckLevel(Game& game) {
  GameState& s = game.state;
  const std::string rank = RankForGold(s.playerGold).value_or(lintrove::Trim(s.levelTitle));
  const bool lord = rank == "Lord";
  if (!lord) s.becameKing = Crowning::NotCrowned;

  if (!lord && lintrove::UpperCase(lintrove::Trim(rank)) != lintrove::UpperCase(lintrove::Trim(s.levelTitle))) {
    WriteAt(game, "Congratulations!  You moved up in level.", kMessageRow, kMessageColumn, kMessageColour, 0);
    Pause(game, 2);
    s.levelTitle = rank;
    const bool thirdQuestion = s.questionCount == 3;
    if (thirdQuestion) WriteGold(game);
    Blank(game, 9, 4, 17, kValueColour, kPanelColour);
    WriteAt(game, thirdQuestion ? lintrove::Trim(s.levelTitle) : s.levelTitle, 4, 17, kValueColour, kPanelColour);
    if (thirdQuestion) WriteExperience(game);
  }

  if (lord) {
    TryCrown(game);
    if (s.becameKing != Crowning::Crowned) s.levelTitle = "Lord";
  }
}

void AwardBonus(Game& game, const std::array<std::string_view, 3>& lines, int seconds, float gold,
                float experience) {
  constexpr std::int16_t kRows[] = {18, 20, 21};
  for (std::size_t i = 0; i < lines.size(); ++i) WriteAt(game, lines[i], kRows[i], 24, kMessageColour, 0);
  Pause(game, seconds);
  for (std::size_t i = 0; i < lines.size(); ++i) Blank(game, lines[i].size(), kRows[i], 24, kMessageColour, 0);
  game.state.playerGold += gold;
  game.state.playerExperience += experience;
  WriteGold(game);
  WriteExperience(game);
}

void EndOfDay(Game& game) {
  GameState& s = game.state;
  if (s.correctCount > 5 && s.correctCount < 10) {
    AwardBonus(game,
               {"You have correctly answered more then 5 questions.", "You are awarded a bonus of 250 gold pieces and",
                "50 experience points."},
               4, 250.0F, 50.0F);
  }
  WriteAt(game, "I have asked you, your ten questions for today. ", kMessageRow, kMessageColumn, kMessageColour, 0);
  WriteAt(game, "We can continue your journey tomorrow.      ", 19, 24, kMessageColour, 0);
  WriteGold(game);
  WriteExperience(game);
  Pause(game, 4);
  SavePlayer(game);
  PayKingEarnings(game);
  UpdateKingRecord(game);
}

void PlayedToday(Game& game) {
  GameState& s = game.state;
  s.playedToday = !s.isNewPlayer && lintrove::Trim(TodayText(game)) == lintrove::Trim(s.lastPlayed);
}

}  // namespace velmorathane
