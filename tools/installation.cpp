// Locating an installation's data directory, and writing a ready installation.
#include "installation.h"

#include <filesystem>
#include <stdexcept>

#include "doorkit/text_utils.h"
#include "game/game_settings.h"
#include "platform/files.h"
#include "question_bank.h"
#include "question_file.h"
#include "sysop_notes.h"

namespace admin {
namespace fs = std::filesystem;

namespace {

}  // namespace

std::string DataDirectoryOf(const std::string& dir) {
  std::string base = dir.empty() ? std::string(".") : dir;
  fs::path setup = fs::path(base) / std::string(velmorathane::kSettingsFileName);
  std::string resolved = platform::ResolveFileName(setup.string());
  if (platform::FileExists(resolved)) {
    velmorathane::GameSettings settings = velmorathane::ParseSettings(platform::ReadFile(resolved));
    std::string dataPath = lintrove::Trim(settings.dataPath);
    if (dataPath.empty()) return base + "/";
    if (dataPath.front() != '/') dataPath = base + "/" + dataPath;
    return dataPath;
  }
  return base.back() == '/' ? base : base + "/";
}

void InitInstallation(const InitOptions& options) {
  fs::path dir(options.dir);
  std::error_code ec;
  if (fs::exists(dir, ec)) {
    if (!fs::is_directory(dir, ec)) throw std::runtime_error(options.dir + ": not a directory");
    if (!fs::is_empty(dir, ec) && !options.force) {
      throw std::runtime_error(options.dir + ": the directory is not empty (use --force to write into it)");
    }
  }
  fs::create_directories(dir / "data", ec);
  if (ec) throw platform::FileError(ec.value(), "cannot create the data directory", (dir / "data").string());

  if (options.questionFile.empty()) throw std::runtime_error("no question file to install (use --questions FILE)");
  const std::string bytes = platform::ReadFile(options.questionFile);
  ParsedBank bank = LooksBuilt(bytes) ? ParseBuiltFile(bytes) : ParseBankSource(bytes);
  CheckBank(bank.questions, bank.problems);
  if (!bank.problems.empty()) throw std::runtime_error(Describe(options.questionFile, bank.problems.front()));

  fs::path absolute = fs::absolute(dir);
  std::string dataPath = (absolute.lexically_normal() / "data").string() + "/";
  platform::ReplaceFile((dir / "data" / "VQQUEST1.DAT").string(), BuildQuestionFile(bank.questions));
  platform::ReplaceFile((dir / "SETUP.DAT").string(), dataPath + "\r\n\r\n\r\n\r\n\r\n");
  platform::ReplaceFile((dir / "DOOR.CFG").string(),
                        std::string(kExampleDropFilePath) + "\r\nMy Linux BBS\r\nSysop\r\nName\r\n");
  platform::ReplaceFile((dir / SysopNotesFileName(options.notes)).string(), SysopNotes(options.notes));
}

}  // namespace admin
