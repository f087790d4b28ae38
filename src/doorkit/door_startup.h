// Start-up: DOS version, command line, configuration file, the drop file, the
// first status line and the serial line; the ANSI query; what the kit does when
// the carrier is gone; and the large-letter banner of the error screens.
//
// Where the code is:
//   door_startup.cpp        DoorStartup, DetectGraphics, HandleCarrierLoss, ShowFossilMissing
//   command_line.cpp        ReadCommandLineSwitches, HasCommandLineSwitch, ApplyLocalSessionValues
//   configuration_file.cpp  ReadConfigurationFile, ReplaceEnvironmentTokens
//   banner.cpp              ShowBanner, ScreenAttribute
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "doorkit/door.h"

namespace lintrove {

void DoorStartup(Door& door);
void DetectGraphics(Door& door);
[[noreturn]] void HandleCarrierLoss(Door& door);

// The caller's line (fossil 1) is not usable: a cleared screen with the blinking
// "Fossil driver not initialized!" for five seconds. The session goes on.
void ShowFossilMissing(Door& door);

// Draws text on the local screen in 8x8 letters; every set dot is the fill
// character (219 when fill is "") in the attribute.
void ShowBanner(Door& door, const std::string& text, const std::string& fill, std::int16_t row, std::int16_t column,
                std::int16_t attribute);

// The pieces of DoorStartup, in the order it runs them.

// The command line split into the switches with a value or a way of running
// (/DROP=PATH, /NODE=n, /HOME=DIR, /ALIAS; the last of one kind wins) and the
// rest, its words in their order, which the kit reads as it always has.
struct SplitCommandLine {
  CommandLineOptions options;
  std::string rest;
};
SplitCommandLine TakeCommandLineOptions(std::string_view commandLine);

// irqNumber and useFossil from the whole command line ("/FD", "/" and an IRQ,
// "%IRQ%"); the switches are found without regard to case.
void ReadCommandLineSwitches(Door& door, const std::string& commandLine);

// Whether the command line carries a switch ("LOCAL", "/FD", "%IRQ%"). DOS gave
// the tail in upper case, so a switch was found anywhere in it, inside a path
// too (C:\LOCALBBS\). Here paths keep their case and use "/": the switch counts
// as a word of its own in any case, and inside a longer word only as it was
// written for DOS, in upper case, so /usr/local/bbs or /bbs/fdoors stays a path.
bool HasCommandLineSwitch(std::string_view commandLine, std::string_view name);
// The values of a session started with the "LOCAL" switch.
void ApplyLocalSessionValues(Door& door);
// Reads the configuration file into the session: the drop-file path with its
// environment tokens replaced, the BBS and sysop names and, for GTUSER.BBS,
// the port and node lines. The drop-file kind its path names, or nullopt when
// no reader recognises it. Throws FileError or DoorFault{62} (fewer than four lines).
std::optional<DropFileKind> ReadConfigurationFile(Door& door, const std::string& path);
// The drop file's path as the configuration's line 1 gives it, or /DROP= when
// given; a %NODE% in line 1 is replaced by /NODE=. Throws DoorFault{5} when
// /NODE= is not a number (it becomes part of a path).
std::string DropFilePathFromLine(Door& door, const std::string& line);
std::string DropFilePathFromLine(const CommandLineOptions& options, platform::Environment& environment,
                                 const std::string& line);
// The first occurrence of each of %PCBDRIVE%, %PCBDIR%, %PCBNODE% and %WCNODEID%
// (in this order, matched without regard to case) replaced by its variable.
std::string ReplaceEnvironmentTokens(Door& door, std::string path);
std::string ReplaceEnvironmentTokens(platform::Environment& environment, std::string path);

// background * 16 + (foreground AND 15), plus 128 when foreground is 16 or more.
std::int16_t ScreenAttribute(std::int16_t foreground, std::int16_t background);

}  // namespace lintrove
