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

DoorFiles LocateDoorFiles(const std::string& startFolder, const CommandLineOptions& options,
                          const std::string& configPath, const std::string& programPath) {
  DoorFiles files;
  files.configPath = FindConfigurationFile(startFolder, configPath, programPath);
  files.installation = FindInstallation(startFolder, options.home, files.configPath, programPath);
  files.dropPath = AbsoluteFrom(startFolder, options.dropPath);
  return files;
}

std::string EnterInstallation(Door& door, const std::string& configPath) {
  const std::string start = platform::CurrentDirectory();
  const DoorFiles files = LocateDoorFiles(start, door.options, configPath, door.platform.environment.ProgramPath());
  door.options.dropPath = files.dropPath;
  door.run.installation = files.installation.folder;
  door.run.installationReason = files.installation.reason;
  if (files.installation.folder != start) platform::ChangeDirectory(files.installation.folder);
  return files.configPath;
}

}  // namespace lintrove
