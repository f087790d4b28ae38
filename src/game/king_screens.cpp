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

using namespace colour;

constexpr int kListFirstRow = 8;
constexpr int kListLastRow = 21;
constexpr int kEntriesPerPage = kListLastRow - kListFirstRow + 1;

std::string PlainAmount(float value) { return lintrove::Trim(lintrove::NumberText(static_cast<double>(value))); }

// The wizard with his message panel, six lines of message and the King's two
// amounts below them.
void ShowWizardMessage(Game& game, const std::array<std::string_view, 6>& lines, const std::string& gold,
                       const std::string& experience) {
  lintrove::ClearScreen(game.door);
  DrawWizard(game);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    WriteAt(game, lines[i], 7 + static_cast<int>(i), 32, kYellow, kGrey);
  }
  WriteAt(game, "Gold Pieces:", 14, 41, kRed, kGrey);
  WriteAt(game, gold, 14, 54, kYellow, kGrey);
  WriteAt(game, "Experience.:", 15, 41, kRed, kGrey);
  WriteAt(game, experience, 15, 54, kYellow, kGrey);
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
    WriteAt(game, "Nobody has ever been crowned King.  Will you be the first?", 22, 12, kLightMagenta, kBlack);
    Pause(game, 3);
    WriteAt(game, std::string(58, ' '), 22, 12, kLightMagenta, kBlack);
    return true;
  }

  lintrove::ClearScreen(game.door);
  DrawKingsListHeader(game);
  if (!s.kingExists) {
    WriteAt(game, "The sysop has reset the scores.", 3, 31, kYellow, kGrey);
  } else {
    WriteAt(game, lintrove::CleanName(lintrove::Trim(s.kingName)), 3, 31, kYellow, kGrey);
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
    WriteAt(game, lintrove::CleanName(entry->reignName), row, 5, kLightMagenta, kBlack);
    WriteAt(game, entry->crownedDate, row, 36, kLightMagenta, kBlack);
    WriteAt(game, entry->reignDays, row, 49, kLightMagenta, kBlack);
    WriteAt(game, entry->reignGold, row, 59, kLightMagenta, kBlack);
    WriteAt(game, entry->reignExperience, row, 69, kLightMagenta, kBlack);
    ++onPage;
  }
  if (severalPages) {
    for (int row = kListFirstRow + onPage; row <= kListLastRow; ++row) {
      WriteAt(game, std::string(74, ' '), row, 3, kLightMagenta, kBlack);
    }
  }
  lintrove::PressEnter(game.door);
  return false;
}

}  // namespace velmorathane
