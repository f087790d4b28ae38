// Each drop-file format's reader and writer. A reader fills the session from the
// file at the path it is given; a writer renders the session back into the
// format's bytes (Render...) and puts them on disk. These throw FileError and
// DoorFault as they meet them; ReadDropFile and WriteDropFile are the traps.
//
// Where the code is: one file per format, named after it (callinfo_bbs.cpp,
// door_sys.cpp, dorinfo_def.cpp, sfdoors_dat.cpp, userinfo_dat.cpp,
// gtuser_bbs.cpp, tribbs_sys.cpp, pcboard_sys.cpp, users_sys.cpp);
// pcboard_user_file.cpp has PCBOARD.DAT and the user record, pcboard_day.cpp
// PcboardDayNumber, and drop_files.cpp WriteLineFile.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "doorkit/door.h"
#include "platform/clock.h"

namespace lintrove::dropfile {

// Location numbers the error report shows for a missing drop file.
constexpr std::int16_t kCallinfoLocation = 20;
constexpr std::int16_t kDoorSysLocation = 30;
constexpr std::int16_t kDorinfoLocation = 40;
constexpr std::int16_t kGtuserLocation = 45;
constexpr std::int16_t kPcboardSysLocation = 50;
constexpr std::int16_t kDoor32SysLocation = 32;
constexpr std::int16_t kTribbsLocation = 73;
constexpr std::int16_t kUserinfoLocation = 75;
constexpr std::int16_t kSfdoorsLocation = 120;

void ReadCallinfoBbs(Door& door, const std::string& path);
std::string RenderCallinfoBbs(const DoorSession& session);

void ReadDoorSys(Door& door, const std::string& path);
std::string RenderDoorSys(const DoorSession& session);

void ReadDorinfoDef(Door& door, const std::string& path);
std::string RenderDorinfoDef(const DoorSession& session);

void ReadSfdoorsDat(Door& door, const std::string& path);
std::string RenderSfdoorsDat(const DoorSession& session);

// The DOOR.SYS of the same directory first, then USERINFO.DAT itself.
void ReadUserinfoDat(Door& door, const std::string& path);
std::string RenderUserinfoDat(const DoorSession& session);
// The DOOR.SYS path beside a USERINFO.DAT.
std::string DoorSysBesideUserinfo(const std::string& path);

void ReadGtuserBbs(Door& door, const std::string& path);
// The security code of GTUSER.BBS: "z".."a" 1-26, "Z".."A" 27-52, "9".."0" 53-62, else 63.
std::int32_t GtuserSecurityLevel(char code);

// DOOR32.SYS, read only. Door32SysProblem: why the lines as split are not a
// DOOR32.SYS (too few lines, a comm type or handle that is no number), or
// nullopt. Door32Minutes: line 9 as minutes (WWIV, named on line 4, writes
// seconds), held within 0 and the kit's limit.
void ReadDoor32Sys(Door& door, const std::string& path);
std::optional<std::string> Door32SysProblem(const std::vector<std::string>& lines);
std::int16_t Door32Minutes(std::string_view timeLeft, std::string_view bbsId);

void ReadTribbsSys(Door& door, const std::string& path);
std::string RenderTribbsSys(const DoorSession& session);

// Writes a rendered line file over the drop file atomically.
void WriteLineFile(const std::string& path, std::string_view bytes);

// PCBoard: PCBOARD.SYS (kind 1) and USERS.SYS (kind 2), both with PCBOARD.DAT
// and the caller's record of the PCBoard user file.
constexpr std::size_t kPcboardSysLength = 128;
constexpr std::size_t kUserRecordLength = 400;
constexpr std::size_t kUsersSysShortLength = 258;
constexpr std::size_t kUsersSysLongLength = 285;
constexpr std::int16_t kUsersSysLongVersion = 1500;

void ReadPcboardSys(Door& door, const std::string& path);
void ReadUsersSys(Door& door, const std::string& path);
// usersFilePath and the sysop-next mark from PCBOARD.DAT (path by PCBDAT or the drop file).
void ReadPcboardDat(Door& door);
// The caller's record of the user file; allFields false reads only the dates.
void ReadPcboardUserRecord(Door& door, bool allFields);

// The record images with the session's values put in.
std::string UpdatedUserRecord(const DoorSession& session);
std::string UpdatedPcboardSys(const DoorSession& session);
std::string UpdatedUsersSys(const DoorSession& session, const platform::LocalTime& now);

// The PCBOARD.SYS path for kinds 1 and 2.
std::string PcboardSysPathFor(const DoorSession& session);

void WritePcboardUserRecord(Door& door);
void WritePcboardSys(Door& door);
void WriteUsersSys(Door& door);

// The PCBoard day number of a YYMMDD date (years taken as 19YY), in 16 bits.
std::int16_t PcboardDayNumber(std::string_view yymmdd);

}  // namespace lintrove::dropfile
