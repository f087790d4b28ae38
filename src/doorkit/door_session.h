// The one session record of the door: who the caller is, the time, the line and
// terminal switches, the paths, the drop file's lines and record images kept for
// writing back, and the cursor and echo state of the output routine.
// Switches are -1 for true and 0 for false unless a field says otherwise.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lintrove {

enum class DropFileKind : std::int16_t {
  None = 0,
  PcboardSys = 1,
  UsersSys = 2,
  DoorSys = 3,
  CallinfoBbs = 4,
  // 5 is not assigned: no reader produces it, and nothing is written for it.
  DorinfoDef = 6,
  SfdoorsDat = 7,
  UserinfoDat = 8,
  GtuserBbs = 9,
  TribbsSys = 10,
  Door32Sys = 11,
};

constexpr std::int16_t kTrue = -1;
constexpr std::int16_t kFalse = 0;

struct DoorSession {
  // Caller identity and account.
  std::string userFullName;
  std::string userFirstName;
  std::string userLastName;
  std::string userAlias;
  // The name the game knows the caller by: the real name, or with /ALIAS the
  // alias where the drop file has one. The drop file's own fields stay as read.
  std::string playerName;
  std::string userCity;
  std::string homePhone;
  std::string dataPhone;
  std::string userPassword;  // only ever written back into the drop file
  std::string birthDate;
  std::int32_t securityLevel = 0;
  std::int16_t userRecordNumber = 0;
  std::int16_t timesOn = 0;
  std::string lastCallDate;
  std::string lastScanDate;
  std::string expirationDate;
  std::string expertMode;
  std::string defaultProtocol;
  std::string conferenceNumber;
  std::int16_t pageLength = 0;
  std::string userComment;
  std::int32_t uploads = 0;
  std::int32_t downloads = 0;
  std::int32_t downloadKToday = 0;
  std::int32_t downloadKLimit = 0;
  std::int32_t uploadKTotal = 0;
  std::int32_t downloadKTotal = 0;
  std::int32_t filesToday = 0;
  std::int32_t filesLimit = 0;
  std::int32_t bytesAllowed = 0;
  std::int16_t doorsOpened = 0;
  std::int16_t timeCredits = 0;
  std::int16_t defaultColour = 0;

  // Time (minutes unless stated).
  std::int16_t minutesLeftAtStart = 0;
  std::int16_t minutesLeft = 0;
  std::int16_t minutesUsed = 0;
  std::int16_t timeAdjustment = 0;
  std::int16_t dailyTimeLimit = 0;
  std::int16_t minutesUsedToday = 0;
  std::string logonTimeText;
  std::int32_t logonSecond = 0;
  std::int16_t logonMinute = 0;
  std::int16_t doorStartMinute = 0;
  // The monotonic clock's milliseconds at the door's start; -1 when not taken
  // (then only the wall clock counts).
  std::int64_t doorStartMs = -1;
  std::int16_t nowMinute = 0;
  std::int16_t minutesInDoor = 0;
  std::int32_t lastActivity = 0;     // second of the day
  std::int16_t keyboardTimeout = 0;  // seconds; below 60 means 300

  // Line, terminal and switches.
  std::string connectSpeed;
  std::string portSpeed;
  std::int16_t comPort = 0;
  std::string comPortText;
  std::int16_t dataBits = 0;
  std::int16_t nodeNumber = 0;
  std::int16_t localMode = 0;  // non-zero = true
  std::int16_t localDisplay = kTrue;
  std::int16_t ansiMode = 0;
  std::int16_t colourMode = 0;
  std::string graphicsText;
  std::int16_t errorCorrecting = 0;  // non-zero = true
  std::int16_t printerOn = 0;
  std::int16_t pageBell = 0;
  std::int16_t callerAlarm = 0;
  std::string sysopNextFlag;  // " ", "N" or "X"
  DropFileKind dropFileKind = DropFileKind::None;
  std::int16_t useFossil = 0;  // 1 = the handed-over line
  std::int16_t irqNumber = 0;
  std::int16_t fossilStatus = 0;
  std::int16_t chatActive = 0;  // 1 during the sysop chat
  std::int16_t lastKeyCode = 0;
  std::int16_t noNewlineAfterInput = 0;  // 1 = one-shot

  // Configuration and files.
  std::string commandLine;
  std::string dropFilePath;
  std::string bbsName;
  std::string sysopFirstName;
  std::string sysopLastName;
  std::string sysopFullName;
  std::string doorName;
  std::string doorVersion;
  std::string pcboardDatPath;
  std::string usersFilePath;
  std::int16_t usersSysVersion = 0;
  // 1-based: dropFileLines[0] is unused so that line n is dropFileLines[n].
  std::vector<std::string> dropFileLines;
  std::string pcboardSysImage;   // 128 bytes as read
  std::string usersRecordImage;  // 400 bytes as read
  std::string usersSysImage;     // 258 or 285 bytes as read

  // Display and input state.
  std::int16_t cursorRow = 1;
  std::int16_t cursorCol = 1;
  std::int16_t rawEcho = 0;
  std::string inputText;
  std::string escChar;
  std::string crlf;
  std::string spaceChar;
};

// The name the game knows the caller by (the real name unless start-up chose another).
inline const std::string& PlayerNameOf(const DoorSession& session) {
  return session.playerName.empty() ? session.userFullName : session.playerName;
}

}  // namespace lintrove
