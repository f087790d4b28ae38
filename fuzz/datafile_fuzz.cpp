// libFuzzer target for the game's data files, read through the routines the
// game reads them with. The input is framed as
//   byte 0     which file (its value modulo 4): PLAYERS.DAT, KINGSLST.DAT,
//              VQQUEST1.DAT, SETUP.DAT
//   the rest   the file's bytes
// Each run writes that file into one temporary directory (in memory where
// /dev/shm exists), the other three empty (SETUP.DAT naming the directory),
// and runs over a game on the fake platform what a session does with it:
//   PLAYERS.DAT   finding and saving the caller, the King, the high scores
//                 and both bulletins' texts
//   KINGSLST.DAT  the King's list and its mending against PLAYERS.DAT
//   VQQUEST1.DAT  loading every question of the order, and the fault text
//   SETUP.DAT     reading the settings
// Ending the session, a DoorFault and a FileError are the expected ways out;
// anything else, a crash or a sanitizer report is a finding.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "doorkit/door.h"
#include "doorkit/session_over.h"
#include "game/bulletins.h"
#include "game/game.h"
#include "game/game_settings.h"
#include "game/high_scores.h"
#include "game/king.h"
#include "game/player_file.h"
#include "game/question_file.h"
#include "game/question_order.h"
#include "platform/fake/fake_platform.h"
#include "platform/files.h"
#include "fuzz_directory.h"

namespace {

// The directory, with its separator.
const std::string& Directory() {
  static const fuzzing::FuzzDirectory directory("velmorathane-datafuzz");
  static const std::string path = directory.path() + "/";
  return path;
}

void Write(const std::string& name, const std::string& bytes) { fuzzing::WriteInto(Directory(), name, bytes); }

enum class File : std::uint8_t { Players, KingsList, Questions, Settings };

void Run(velmorathane::Game& game, File file) {
  using namespace velmorathane;
  GameState& s = game.state;
  switch (file) {
    case File::Players:
      FindOrCreatePlayer(game);
      FindKing(game);
      s.playerGold = 1000;
      SavePlayer(game);
      s.collectingForBulletins = true;
      CollectHighScores(game);
      static_cast<void>(AnsiBulletinText(s));
      static_cast<void>(AsciiBulletinText(s));
      break;
    case File::KingsList:
      LoadKingsList(game);
      MendKings(game);
      FindKing(game);
      break;
    case File::Questions:
      s.questionOrder.assign(static_cast<std::size_t>(kQuestionOrderSize) + 1, 0);
      FillQuestionOrder(s.questionOrder);
      s.orderPosition = 0;
      NextQuestionNumber(game);
      if (!LoadQuestion(game)) static_cast<void>(QuestionFileFault(platform::ReadFile(s.questionFilePath)));
      break;
    case File::Settings:
      ReadSettings(game);
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The game reads SETUP.DAT from the current folder: the fuzzer's own.
  std::filesystem::current_path(Directory());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const File file = static_cast<File>(data[0] % 4);
  const std::string bytes(data + 1, data + size);
  Write("SETUP.DAT", file == File::Settings ? bytes : Directory() + "\r\n\r\n\r\n\r\n\r\n");
  Write("PLAYERS.DAT", file == File::Players ? bytes : "");
  Write("KINGSLST.DAT", file == File::KingsList ? bytes : "");
  Write("VQQUEST1.DAT", file == File::Questions ? bytes : "");

  platform::fake::FakePlatform fake;
  fake.clock.Set(platform::LocalTime{2026, 12, 23, 10, 15, 0, 0});
  lintrove::Door door(fake.platform());
  door.session.userFullName = "Fuzz Caller";
  velmorathane::Game game{door, {}};
  game.state.playersFilePath = Directory() + "PLAYERS.DAT";
  game.state.kingsListFilePath = Directory() + "KINGSLST.DAT";
  game.state.questionFilePath = Directory() + "VQQUEST1.DAT";
  try {
    Run(game, file);
  } catch (const lintrove::SessionOver&) {
  } catch (const lintrove::DoorFault&) {
  } catch (const platform::FileError&) {
  }
  return 0;
}
