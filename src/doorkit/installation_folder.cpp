// Finding the installation folder and moving into it.
#include "doorkit/installation_folder.h"

#include <filesystem>

#include "platform/files.h"

namespace lintrove {
namespace {

std::string FolderOf(const std::string& path) {
  return std::filesystem::path(path).parent_path().lexically_normal().string();
}

bool HoldsSetup(const std::string& folder) {
  return !folder.empty() && platform::FileExists((std::filesystem::path(folder) / kInstallationMarker).string());
}

}  // namespace

std::string AbsoluteFrom(const std::string& folder, const std::string& path) {
  if (path.empty() || std::filesystem::path(path).is_absolute()) return path;
  return (std::filesystem::path(folder) / path).lexically_normal().string();
}

std::string FindConfigurationFile(const std::string& currentFolder, const std::string& configPath,
                                  const std::string& programPath) {
  const std::string fromCurrent = AbsoluteFrom(currentFolder, configPath);
  if (fromCurrent == configPath || programPath.empty() || platform::FileExists(fromCurrent)) return fromCurrent;
  const std::string besideProgram = AbsoluteFrom(FolderOf(programPath), configPath);
  return platform::FileExists(besideProgram) ? besideProgram : fromCurrent;
}

InstallationChoice FindInstallation(const std::string& currentFolder, const std::string& home,
                                    const std::string& configPath, const std::string& programPath) {
  if (!home.empty()) {
    const std::string folder = AbsoluteFrom(currentFolder, home);
    return {folder, "named by /HOME=", HoldsSetup(folder)};
  }
  if (HoldsSetup(currentFolder)) return {currentFolder, "the current folder holds SETUP.DAT", true};
  if (!configPath.empty()) {
    const std::string folder = FolderOf(AbsoluteFrom(currentFolder, configPath));
    if (HoldsSetup(folder)) return {folder, "the configuration file's folder holds SETUP.DAT", true};
  }
  if (!programPath.empty()) {
    const std::string folder = FolderOf(programPath);
    if (HoldsSetup(folder)) return {folder, "the program's folder holds SETUP.DAT", true};
  }
  return {currentFolder, "no SETUP.DAT in the current folder, the configuration file's or the program's", false};
}

std::string EnterInstallation(Door& door, const std::string& configPath) {
  const std::string start = platform::CurrentDirectory();
  const std::string program = door.platform.environment.ProgramPath();
  const std::string config = FindConfigurationFile(start, configPath, program);
  door.options.dropPath = AbsoluteFrom(start, door.options.dropPath);

  const InstallationChoice choice = FindInstallation(start, door.options.home, config, program);
  door.run.installation = choice.folder;
  door.run.installationReason = choice.reason;
  if (choice.folder != start) platform::ChangeDirectory(choice.folder);
  return config;
}

}  // namespace lintrove
