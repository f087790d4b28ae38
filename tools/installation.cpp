// Locating an installation's data directory, and writing a ready installation.
#include "installation.h"

#include <filesystem>
#include <stdexcept>
#include <utility>
#include <vector>

#include "doorkit/text_utils.h"
#include "game/game_settings.h"
#include "platform/files.h"
#include "question_bank.h"
#include "question_file.h"
#include "regular_file.h"
#include "sysop_notes.h"

namespace admin {
namespace fs = std::filesystem;

namespace {

}  // namespace

std::string DataDirectoryOf(const std::string& dir) {
  std::string base = dir.empty() ? std::string(".") : dir;
  fs::path setup = fs::path(base) / std::string(velmorathane::kSettingsFileName);
  std::string resolved = platform::ResolveFileName(setup.string());
  RequireRegularFile(resolved);
  if (platform::FileExists(resolved)) {
    velmorathane::GameSettings settings = velmorathane::ParseSettings(platform::ReadFile(resolved));
    std::string dataPath = lintrove::Trim(settings.dataPath);
    if (dataPath.empty()) return base + "/";
    // Rooted as the system reads it: "/srv/data/", and on Windows also "C:\data\" or "\data\".
    const fs::path data(dataPath);
    if (!data.is_absolute() && !data.has_root_directory()) dataPath = base + "/" + dataPath;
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
  // The question file is read and checked before anything is written, so
  // that a refusal leaves nothing behind.
  if (options.questionFile.empty()) throw std::runtime_error("no question file to install (use --questions FILE)");
  const std::string bytes = platform::ReadFile(options.questionFile);
  ParsedBank bank = LooksBuilt(bytes) ? ParseBuiltFile(bytes) : ParseBankSource(bytes);
  CheckBank(bank.questions, bank.problems);
  if (!bank.problems.empty()) throw std::runtime_error(Describe(options.questionFile, bank.problems.front()));

  const fs::path absolute = fs::absolute(dir);
  const std::string dataPath = (absolute.lexically_normal() / "data").string() + "/";
  const std::pair<fs::path, std::string> files[] = {
      {dir / "data" / "VQQUEST1.DAT", BuildQuestionFile(bank.questions)},
      {dir / "SETUP.DAT", dataPath + "\r\n\r\n\r\n\r\n\r\n"},
      {dir / "DOOR.CFG", std::string(kExampleDropFilePath) + "\r\nMy Linux BBS\r\nSysop\r\nName\r\n"},
      {dir / SysopNotesFileName(options.notes), SysopNotes(options.notes)},
  };

  // Everything this init creates, outermost first; taken away again, innermost
  // first, when a later step fails.
  std::vector<fs::path> made;
  for (fs::path missing = absolute / "data"; !missing.empty() && !fs::exists(missing, ec);
       missing = missing.parent_path()) {
    made.insert(made.begin(), missing);
    if (missing == missing.root_path()) break;
  }
  try {
    fs::create_directories(dir / "data", ec);
    if (ec) throw platform::FileError(ec.value(), "cannot create the data directory", (dir / "data").string());
    for (const auto& [path, text] : files) {
      if (!fs::exists(path, ec)) made.push_back(path);
      platform::ReplaceFile(path.string(), text);
    }
  } catch (...) {
    for (auto it = made.rbegin(); it != made.rend(); ++it) fs::remove(*it, ec);
    throw;
  }
}

}  // namespace admin
