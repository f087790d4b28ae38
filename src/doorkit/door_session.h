// The one session record of the door: who the caller is, the time, the line and
// terminal switches, the paths, the drop file's lines and record images kept for
// writing back, and the cursor and echo state of the output routine.
//
// Switches. Each on/off field is an int16 whose value for "on" comes from the
// DOS original, and some are written back as they are, so the values stay:
//   -1 (kTrue) / 0  localDisplay, printerOn, pageBell, callerAlarm (PCBOARD.SYS
//                   keeps them as "-1" and " 0"), ansiMode, colourMode;
//                   errorCorrecting from CALLINFO.BBS and TRIBBS.SYS
//   1 / 0           localMode, useFossil (the caller's line), chatActive,
//                   noNewlineAfterInput (one-shot), rawEcho; errorCorrecting
//                   from DOOR.SYS, USERINFO.DAT, SFDOORS.DAT and PCBOARD.SYS
// A switch is read only through IsOn(value, reading). The reading is On::MinusOne
// for the -1 switches and On::One for the 1 switches; On::NonZero where the
// rules take any non-zero value (the "not local" and "local display off" tests,
// ansiMode and colourMode refused or asked for when 0, the status line's
// error-correction mark, the chat key, the raw echo). A value of the other
// convention (1 in a -1 switch) is therefore off for some tests and on for
// others, exactly as in the rules; the readers never store one.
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

// How a test reads a switch (see the top of this file).
enum class On { MinusOne, One, NonZero };
constexpr bool IsOn(std::int16_t value, On reading = On::MinusOne) {
  switch (reading) {
    case On::MinusOne:
      return value == kTrue;
    case On::One:
      return value == 1;
    case On::NonZero:
      break;
  }
  return value != 0;
}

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
  std::int16_t localMode = 0;
  std::int16_t localDisplay = kTrue;
  std::int16_t ansiMode = 0;
  std::int16_t colourMode = 0;
  std::string graphicsText;
  std::int16_t errorCorrecting = 0;
  std::int16_t printerOn = 0;
  std::int16_t pageBell = 0;
  std::int16_t callerAlarm = 0;
  std::string sysopNextFlag;  // " ", "N" or "X"
  DropFileKind dropFileKind = DropFileKind::None;
  std::int16_t useFossil = 0;  // on: the caller's line (fossil 1)
  std::int16_t irqNumber = 0;
  std::int16_t fossilStatus = 0;
  std::int16_t chatActive = 0;  // on during the sysop chat
  std::int16_t lastKeyCode = 0;
  std::int16_t noNewlineAfterInput = 0;  // one-shot: the next input field ends without a new line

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
