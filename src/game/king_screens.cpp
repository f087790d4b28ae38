// The King's screens: the reigning King's greeting, the crowning announcement
// and the King's list with its paging.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "doorkit/continue_prompts.h"
#include "doorkit/display_text.h"
#include "doorkit/text_utils.h"
#include "game/data_file.h"
#include "game/king.h"
#include "game/king_record.h"
#include "game/play_screen.h"
#include "game/screens/screens.h"

namespace velmorathane {
namespace {

constexpr std::int16_t kRed = 4;
constexpr std::int16_t kGrey = 7;
constexpr std::int16_t kLightMagenta = 13;
constexpr std::int16_t kYellow = 14;
constexpr std::int16_t kBlack = 0;

constexpr int kListFirstRow = 8;
constexpr int kListLastRow = 21;
constexpr int kEntriesPerPage = kListLastRow - kListFirstRow + 1;

// One line of text with blink, beep and centring off and a new line after it.
void Put(Game& game, std::string_view text, std::int16_t foreground, std::int16_t background, int row, int column) {
  lintrove::DisplayText(game.door, text, foreground, background, 0, 0, static_cast<std::int16_t>(row),
                        static_cast<std::int16_t>(column), 1, 0, 0, 0);
}

std::string PlainAmount(float value) { return lintrove::Trim(lintrove::NumberText(static_cast<double>(value))); }

// The wizard with his message panel, six lines of message and the King's two
// amounts below them.
void ShowWizardMessage(Game& game, const std::array<std::string_view, 6>& lines, const std::string& gold,
                       const std::string& experience) {
  lintrove::ClearScreen(game.door);
  DrawWizard(game);
  for (std::size_t i = 0; i < lines.size(); ++i) Put(game, lines[i], kYellow, kGrey, 7 + static_cast<int>(i), 32);
  Put(game, "Gold Pieces:", kRed, kGrey, 14, 41);
  Put(game, gold, kYellow, kGrey, 14, 54);
  Put(game, "Experience.:", kRed, kGrey, 15, 41);
  Put(game, experience, kYellow, kGrey, 15, 54);
  lintrove::PressEnter(game.door);
}

}  // namespace

void ShowKingGreeting(Game& game) {
  GameState& s = game.state;
  std::string gold;
  std::string experience;
  if (s.becameKing == Crowning::Crowned) {
    gold = PlainAmount(s.playerGold);
    experience = PlainAmount(s.playerExperience);
  } else {
    gold = lintrove::Trim(s.goldText);
    experience = lintrove::Trim(s.experienceText);
  }
  ShowWizardMessage(game,
                    {"You do not need to answer anymore of", "my questions.  You are currently the",
                     "King of Vellingrad.  You still will", "collect gold pieces and experience",
                     "points if another player answers a", "question wrong.  You currently have"},
                    gold, experience);
}

void ShowCrowning(Game& game) {
  GameState& s = game.state;
  ShowWizardMessage(game,
                    {"Congratulations!  You are now the", "King of Vellingrad.  I will not be",
                     "asking you any more questions.  You", "still will collect gold pieces and",
                     "experience points if another player", "answers a question wrong.  You have:"},
                    PlainAmount(s.playerGold), PlainAmount(s.playerExperience));
}

void LoadKingsList(Game& game) {
  GameState& s = game.state;
  s.kingsList = ParseKingsList(ReadDataFile(s.kingsListFilePath));
}

bool ShowKingsList(Game& game) {
  GameState& s = game.state;
  FindKing(game);
  LoadKingsList(game);
  if (s.kingsList.empty()) {
    Put(game, "Nobody has ever been crowned King.  Will you be the first?", kLightMagenta, kBlack, 22, 12);
    Pause(game, 3);
    Put(game, std::string(58, ' '), kLightMagenta, kBlack, 22, 12);
    return true;
  }

  lintrove::ClearScreen(game.door);
  DrawKingsListHeader(game);
  if (!s.kingExists) {
    Put(game, "The sysop has reset the scores.", kYellow, kGrey, 3, 31);
  } else {
    Put(game, lintrove::Trim(s.kingName), kYellow, kGrey, 3, 31);
  }

  int onPage = 0;
  bool severalPages = false;
  for (auto entry = s.kingsList.rbegin(); entry != s.kingsList.rend(); ++entry) {
    if (onPage == kEntriesPerPage) {
      lintrove::PressEnterOrExit(game.door);
      if (lintrove::UpperCase(game.door.session.inputText) == "E") return false;
      onPage = 0;
      severalPages = true;
    }
    int row = kListFirstRow + onPage;
    Put(game, entry->reignName, kLightMagenta, kBlack, row, 5);
    Put(game, entry->crownedDate, kLightMagenta, kBlack, row, 36);
    Put(game, entry->reignDays, kLightMagenta, kBlack, row, 49);
    Put(game, entry->reignGold, kLightMagenta, kBlack, row, 59);
    Put(game, entry->reignExperience, kLightMagenta, kBlack, row, 69);
    ++onPage;
  }
  if (severalPages) {
    for (int row = kListFirstRow + onPage; row <= kListLastRow; ++row) {
      Put(game, std::string(74, ' '), kLightMagenta, kBlack, row, 3);
    }
  }
  lintrove::PressEnter(game.door);
  return false;
}

}  // namespace velmorathane
