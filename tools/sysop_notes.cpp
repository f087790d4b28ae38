// The notes' one text. A line marked for one system is left out of the other's
// notes; every other line is the same in both.
#include "sysop_notes.h"

#include <string_view>

namespace admin {
namespace {

// 'B' both, 'L' Linux only, 'W' Windows only.
struct NotesLine {
  // SysopNotes compares this letter exactly. Any value but these three, a small 'b' for instance,
  // compiles but drops the line from both systems' notes without an error.
  char system;
  // Holds one line without its line end, which SysopNotes adds; a "\n" in here would break the
  // line a second time. The view copies nothing: it points at a string literal, which lives as
  // long as the program, so a row must not be built from a temporary string.
  std::string_view text;
};

// The order of the rows is the order of the lines in the notes. An 'L' row and its 'W' twin stand
// next to each other, and a sentence may run through them, so the shared rows before and after
// must read on from either one: the SETUP.DAT entry starts on a 'B' row, goes on in one 'L' or one
// 'W' row, and ends on 'B' rows. A row may also have no twin, as the two on closing the console
// window show. Backslashes are doubled for the compiler, so "\\\\.\\COMn" reads \\.\COMn in the
// notes.
constexpr NotesLine kNotes[] = {
    {'L', "Velmorathane - how to hook the door into your BBS"},
    {'L', "=================================================="},
    {'W', "Velmorathane on Windows - how to hook the door into your BBS"},
    {'W', "============================================================"},
    {'B', ""},
    {'B', "This directory is a ready installation:"},
    {'L', "  velmorathane  the door; velmorathane-admin looks after it (--help)."},
    {'W', "  velmorathane.exe  the door; velmorathane-admin.exe looks after it (--help)."},
    {'B', "  SETUP.DAT     the game's settings; line 1 is the data directory (it must end"},
    {'L', "                in \"/\"), lines 3 and 4 name where the high-score bulletins"},
    {'W', "                in \"\\\"), lines 3 and 4 name where the high-score bulletins"},
    {'B', "                HIGH15.ANS and HIGH15.ASC are copied at the end of each call"},
    {'B', "                (blank: no copy)."},
    {'B', "  data          VQQUEST1.DAT (the questions), PLAYERS.DAT and KINGSLST.DAT"},
    {'B', "                (created by the game)."},
    {'B', "  DOOR.CFG      an example door configuration: edit its lines 1 to 4."},
    {'B', "  install       ready entries for Synchronet, ENiGMA, WWIV, Mystic, Magicka"},
    {'B', "                (in the release archive)."},
    {'B', ""},
    {'B', "The door configuration file has these lines:"},
    {'B', "  1  the path of the drop file the BBS writes: DOOR32.SYS, DOOR.SYS,"},
    {'B', "     DORINFO1.DEF (any DORINFOx.DEF), CALLINFO.BBS, PCBOARD.SYS, USERS.SYS,"},
    {'B', "     SFDOORS.DAT, USERINFO.DAT, GTUSER.BBS or TRIBBS.SYS; %NODE% is replaced"},
    {'B', "     by /NODE=n, and %PCBNODE%, %PCBDIR%, %PCBDRIVE% and %WCNODEID% by those"},
    {'B', "     environment variables. /DROP=PATH on the command line replaces line 1."},
    {'B', "  2  the BBS name"},
    {'B', "  3  the sysop's first name"},
    {'B', "  4  the sysop's last name"},
    {'B', "  5, 6  (GTUSER.BBS only) the port and node number"},
    {'B', ""},
    {'B', "Have the BBS run the door for one caller per node, the program and DOOR.CFG"},
    {'B', "given with their full paths (most BBS packages run a door from their own"},
    {'B', "folder). Tell the door where the caller is:"},
    {'B', ""},
    {'L', "  /path/to/door/velmorathane /path/to/door/DOOR.CFG /DROP=... /FD"},
    {'W', "C:\\doors\\velmorathane\\velmorathane.exe C:\\doors\\velmorathane\\DOOR.CFG /DROP=..."},
    {'B', ""},
    {'B', "  /FD           the caller is on standard input and output (a BBS's"},
    {'L', "                Standard I/O, stdio mode, a pseudo-terminal)"},
    {'W', "                Standard I/O, pipes)"},
    {'B', "  /SOCKET=n     the caller is on the socket the BBS handed over as n"},
    {'B', "                (Synchronet's %H, WWIV's %H); /SOCKET alone takes the"},
    {'B', "                socket DOOR32.SYS line 2 names"},
    {'B', "  /CONNECT=HOST:PORT  the door connects to a BBS that listens for it"},
    {'L', "  /CONNECT=PATH       (ENiGMA's {srvPort}, WWIV's %Z), or to its Unix socket"},
    {'W', "                      (ENiGMA's {srvPort}, WWIV's %Z)"},
    {'B', "  /TELNET       the socket carries the caller's raw telnet (a DOOR32.SYS"},
    {'B', "                naming WWIV, Mystic, EleBBS or Magicka says so itself)"},
    {'B', "  /UTF8         the caller's terminal speaks UTF-8, not code page 437"},
    {'B', ""},
    {'B', "Without one of these a DOOR32.SYS names the caller's socket on its line 2,"},
    {'B', "and DOOR.SYS's COM0:STDIO or COM0:SOCKETn names the line; any other drop"},
    {'L', "file names a serial port: COMn is /dev/ttyS<n-1>, or the device named by"},
    {'L', "the environment variable VELMORATHANE_PORT<n> (VELMORATHANE_PORT1=/dev/ttyUSB0)."},
    {'W', "file names a serial port: COMn is \\\\.\\COMn, or the device named by the"},
    {'W', "environment variable VELMORATHANE_PORT<n>."},
    {'B', "A serial port without carrier when the door starts ends the call at once,"},
    {'B', "and the log says a BBS that hands callers over on standard I/O needs /FD."},
    {'B', ""},
    {'B', "One configuration serves every node: pass the node's drop file from the BBS's"},
    {'B', "door entry with /DROP=PATH, or write line 1 as .../node%NODE%/DOOR.SYS and"},
    {'B', "pass /NODE=n. The door runs in this directory when it is started elsewhere"},
    {'B', "(it looks in the start folder, DOOR.CFG's folder, then its own); /HOME=DIR"},
    {'B', "names it outright. /ALIAS names players by the caller's alias: never run one"},
    {'B', "data directory both with and without it."},
    {'B', ""},
    {'L', "Before the first call, run: velmorathane-admin doctor DOOR.CFG /FD"},
    {'W', "Before the first call, run: velmorathane-admin.exe doctor DOOR.CFG /DROP=..."},
    {'B', "(with the options the BBS will pass; it names every problem it finds)."},
    {'L', "To try the door at the console without a BBS: velmorathane LOCAL"},
    {'W', "To try the door at the console without a BBS: velmorathane.exe LOCAL"},
    {'B', ""},
    {'B', "Sysop keys while a caller plays: Up/Down add or take 5 minutes, Left/Right"},
    {'B', "change the security level, Home shows the help line, F5 opens a shell, F8"},
    {'B', "ends the call, F9 blanks the local screen, F10 chats with the caller."},
    {'W', "Closing the console window, logging off or shutting down count as a lost"},
    {'W', "carrier: the drop file is written back."},
    {'B', ""},
    {'B', "Every session and every error (with the file and the reason) is logged in"},
    {'B', "VELMORATHANE.LOG in this directory; LNTROV.ERR keeps one short line per error."},
    {'B', "velmorathane-admin manages the questions, the players and the King's list;"},
    {'B', "velmorathane-admin maintenance DIR, run by the BBS's event scheduler, writes"},
    {'B', "the bulletins anew, clears stale temporary files and rotates the log."},
};

}  // namespace

// The system is an argument and not a compile-time choice, so one build can produce either text,
// and both can be compared side by side.
std::string SysopNotes(NotesFor system) {
  // Every value other than NotesFor::Windows selects the Linux rows, so a further system added to
  // the enum would get those until it has a letter of its own here.
  const char own = system == NotesFor::Windows ? 'W' : 'L';
  std::string text;
  for (const NotesLine& line : kNotes) {
    // A row is skipped only when both tests hold. With own 'W', an 'L' row differs from 'B' and
    // from 'W' and is left out, a 'W' row fails the second test and stays, and a 'B' row fails the
    // first and stays for either system.
    if (line.system != 'B' && line.system != own) continue;
    // The text is appended as it stands and never used as a format string, so %NODE% and %H in the
    // rows need no doubled percent sign.
    text.append(line.text);
    // Each kept row ends in CR LF on both systems, the last one too, and an empty row becomes a
    // blank line. The text must be written out in binary mode on Windows: a text-mode stream there
    // turns "\n" into "\r\n" again and would leave "\r\r\n".
    text += "\r\n";
  }
  return text;
}

}  // namespace admin
