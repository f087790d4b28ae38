// The kit's configuration file: the drop file's path with its environment
// tokens, the BBS and sysop names, and the port and node lines of GTUSER.BBS.
#include <algorithm>
#include <vector>

#include "doorkit/door_startup.h"
#include "doorkit/dropfile/drop_files.h"
#include "doorkit/dropfile/line_file.h"
#include "doorkit/session_over.h"
#include "doorkit/text_utils.h"
#include "platform/files.h"

namespace lintrove {
namespace {

constexpr std::int16_t kInputPastEnd = 62;
constexpr std::int16_t kAnyOtherFault = 5;

// Lines of a DOS text file: CR LF or LF ends a line, and a Ctrl-Z ends the file.
std::vector<std::string> TextLines(std::string bytes) {
  if (std::size_t eof = bytes.find('\x1a'); eof != std::string::npos) bytes.resize(eof);
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    std::string line = bytes.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

// Port and node lines: their numeric value, and at least 1.
std::int16_t AtLeastOne(const std::string& text) {
  return static_cast<std::int16_t>(std::clamp<std::int64_t>(RoundHalfEven(NumericValue(text)), 1, 32767));
}

}  // namespace

std::string ReplaceEnvironmentTokens(Door& door, std::string path) {
  return ReplaceEnvironmentTokens(door.platform.environment, std::move(path));
}

std::string ReplaceEnvironmentTokens(platform::Environment& environment, std::string path) {
  static constexpr const char* kTokens[] = {"PCBDRIVE", "PCBDIR", "PCBNODE", "WCNODEID"};
  for (const char* name : kTokens) {
    const std::string token = std::string("%") + name + "%";
    const std::size_t at = UpperCase(path).find(token);
    if (at == std::string::npos) continue;
    path.replace(at, token.size(), environment.Get(name).value_or(""));
  }
  return path;
}

std::string DropFilePathFromLine(Door& door, const std::string& line) {
  return DropFilePathFromLine(door.options, door.platform.environment, line);
}

std::string DropFilePathFromLine(const CommandLineOptions& options, platform::Environment& environment,
                                 const std::string& line) {
  if (!options.dropPath.empty()) return options.dropPath;
  std::string path = line;
  if (!options.node.empty()) {
    const bool number = options.node.size() <= 5 && std::all_of(options.node.begin(), options.node.end(),
                                                                 [](char c) { return c >= '0' && c <= '9'; });
    if (!number) throw DoorFault{kAnyOtherFault, "/NODE=" + options.node + " is not a node number"};
    static constexpr std::string_view kNodeToken = "%NODE%";
    for (std::size_t at = UpperCase(path).find(kNodeToken); at != std::string::npos;
         at = UpperCase(path).find(kNodeToken, at + options.node.size())) {
      path.replace(at, kNodeToken.size(), options.node);
    }
  }
  return ReplaceEnvironmentTokens(environment, path);
}

std::optional<DropFileKind> ReadConfigurationFile(Door& door, const std::string& path) {
  DoorSession& session = door.session;
  const std::vector<std::string> lines = TextLines(dropfile::ReadDropFileBytes(path));
  if (lines.size() < 4) throw DoorFault{kInputPastEnd, "configuration file " + path + " has fewer than four lines"};

  // The path keeps the case the sysop wrote: this file system, unlike DOS, has case.
  session.dropFilePath = DropFilePathFromLine(door, Trim(lines[0]));
  session.bbsName = Trim(lines[1]);
  session.sysopFirstName = Trim(lines[2]);
  session.sysopLastName = Trim(lines[3]);
  session.sysopFullName = session.sysopFirstName + " " + session.sysopLastName;

  std::optional<DropFileKind> kind = DropFileKindForPath(session.dropFilePath);
  if (kind == DropFileKind::GtuserBbs) {
    if (lines.size() >= 5) session.comPort = AtLeastOne(lines[4]);
    if (lines.size() >= 6) session.nodeNumber = AtLeastOne(lines[5]);
  }
  return kind;
}

}  // namespace lintrove
