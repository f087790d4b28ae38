// The sysop's notes that go with an installation: SYSOP.TXT for Linux and
// WINDOWS.TXT for Windows, written from one text so that the two never drift
// apart; only the lines that differ between the systems are chosen per system.
#pragma once

#include <string>

namespace admin {

enum class NotesFor { Linux, Windows };

// The notes as a DOS text file (every line ended by CR LF).
std::string SysopNotes(NotesFor system);

// The file name the notes go under in an installation.
inline const char* SysopNotesFileName(NotesFor system) {
  return system == NotesFor::Windows ? "WINDOWS.TXT" : "SYSOP.TXT";
}

}  // namespace admin
