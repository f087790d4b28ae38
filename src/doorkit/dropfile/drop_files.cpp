// The table of drop-file formats: the kind, the test on the path's end, the
// reader and the writer; and the traps at this module's boundary.
#include "doorkit/dropfile/drop_files.h"

#include "doorkit/dropfile/drop_file_formats.h"
#include "doorkit/session_end.h"
#include "doorkit/session_over.h"
#include "doorkit/text_utils.h"
#include "platform/files.h"

namespace lintrove {
namespace dropfile {
namespace {

// The kind number between CallinfoBbs and DorinfoDef that no format uses.
constexpr std::int16_t kUnassignedKind = 5;

template <const char* kName>
bool EndsWith(std::string_view path) {
  return EndsWithIgnoringCase(path, kName);
}

constexpr char kPcboardSysName[] = "PCBOARD.SYS";
constexpr char kUsersSysName[] = "USERS.SYS";
constexpr char kDoorSysName[] = "DOOR.SYS";
constexpr char kCallinfoName[] = "CALLINFO.BBS";
constexpr char kSfdoorsName[] = "SFDOORS.DAT";
constexpr char kUserinfoName[] = "USERINFO.DAT";
constexpr char kGtuserName[] = "GTUSER.BBS";
constexpr char kTribbsName[] = "TRIBBS.SYS";
constexpr char kDoor32Name[] = "DOOR32.SYS";

bool IsDorinfo(std::string_view path) {
  return ContainsIgnoringCase(path.size() > 12 ? path.substr(path.size() - 12) : path, "DORINFO");
}

template <std::string (*kRender)(const DoorSession&)>
void WriteLines(Door& door) {
  WriteLineFile(door.session.dropFilePath, kRender(door.session));
}

void WritePcboardSysKind(Door& door) {
  WritePcboardUserRecord(door);
  WritePcboardSys(door);
}

void WriteUsersSysKind(Door& door) {
  WritePcboardUserRecord(door);
  WritePcboardSys(door);
  WriteUsersSys(door);
}

// In the start-up's order: the first test that matches chooses the format.
constexpr Format kFormats[] = {
    {DropFileKind::PcboardSys, kPcboardSysName, EndsWith<kPcboardSysName>, ReadPcboardSys, WritePcboardSysKind},
    {DropFileKind::UsersSys, kUsersSysName, EndsWith<kUsersSysName>, ReadUsersSys, WriteUsersSysKind},
    {DropFileKind::DoorSys, kDoorSysName, EndsWith<kDoorSysName>, ReadDoorSys, WriteLines<RenderDoorSys>},
    {DropFileKind::CallinfoBbs, kCallinfoName, EndsWith<kCallinfoName>, ReadCallinfoBbs,
     WriteLines<RenderCallinfoBbs>},
    {DropFileKind::DorinfoDef, "DORINFO1.DEF", IsDorinfo, ReadDorinfoDef, WriteLines<RenderDorinfoDef>},
    {DropFileKind::SfdoorsDat, kSfdoorsName, EndsWith<kSfdoorsName>, ReadSfdoorsDat, WriteLines<RenderSfdoorsDat>},
    {DropFileKind::UserinfoDat, kUserinfoName, EndsWith<kUserinfoName>, ReadUserinfoDat,
     WriteLines<RenderUserinfoDat>},
    {DropFileKind::GtuserBbs, kGtuserName, EndsWith<kGtuserName>, ReadGtuserBbs, nullptr},
    {DropFileKind::TribbsSys, kTribbsName, EndsWith<kTribbsName>, ReadTribbsSys, WriteLines<RenderTribbsSys>},
    // The BBS never reads it back: it is left as it was.
    {DropFileKind::Door32Sys, kDoor32Name, EndsWith<kDoor32Name>, ReadDoor32Sys, nullptr},
};

const Format* FormatFor(DropFileKind kind) {
  for (const Format& format : kFormats) {
    if (format.kind == kind) return &format;
  }
  return nullptr;
}

}  // namespace

std::span<const Format> Formats() { return kFormats; }

void WriteLineFile(const std::string& path, std::string_view bytes) { platform::ReplaceFile(path, bytes); }

}  // namespace dropfile

std::optional<DropFileKind> DropFileKindForPath(std::string_view path) {
  for (const dropfile::Format& format : dropfile::kFormats) {
    if (format.matches(path)) return format.kind;
  }
  return std::nullopt;
}

void ReadDropFileUntrapped(Door& door, DropFileKind kind) {
  const dropfile::Format* format = dropfile::FormatFor(kind);
  if (format != nullptr) format->read(door, door.session.dropFilePath);
}

void ReadDropFile(Door& door, DropFileKind kind) {
  const dropfile::Format* format = dropfile::FormatFor(kind);
  if (format == nullptr) return;
  try {
    format->read(door, door.session.dropFilePath);
  } catch (const SessionOver&) {
    throw;
  } catch (...) {
    ReportCurrentException(door, 0);
  }
}

WriteOutcome WriteDropFile(Door& door) {
  DropFileKind kind = door.session.dropFileKind;
  if (static_cast<std::int16_t>(kind) == dropfile::kUnassignedKind) return WriteOutcome::NothingToWrite;
  const dropfile::Format* format = dropfile::FormatFor(kind);
  if (format == nullptr) return WriteOutcome::NoWriter;
  if (format->write == nullptr) return WriteOutcome::NothingToWrite;
  try {
    format->write(door);
  } catch (const SessionOver&) {
    throw;
  } catch (...) {
    ReportCurrentException(door, 0);
  }
  return WriteOutcome::Written;
}

}  // namespace lintrove
