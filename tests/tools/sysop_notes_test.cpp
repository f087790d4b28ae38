// The sysop's notes of both systems from their one text: every drop file the
// kit reads and every line switch named in both, each system's own lines only
// in its notes.
#include "sysop_notes.h"

#include <gtest/gtest.h>

#include <string>

#include "doorkit/dropfile/drop_files.h"

namespace {

using admin::NotesFor;

TEST(SysopNotes, BothNameEveryDropFileAndEveryLineSwitch) {
  for (NotesFor system : {NotesFor::Linux, NotesFor::Windows}) {
    const std::string notes = admin::SysopNotes(system);
    SCOPED_TRACE(admin::SysopNotesFileName(system));
    // The names come from the kit's own table, so a drop file format added there fails this test
    // until both notes name it.
    for (const lintrove::dropfile::Format& format : lintrove::dropfile::Formats()) {
      EXPECT_NE(notes.find(format.fileName), std::string::npos) << format.fileName;
    }
    for (const char* word : {"/FD", "/SOCKET=n", "/SOCKET alone", "/CONNECT=HOST:PORT", "/TELNET", "/UTF8",
                             "/DROP=PATH", "/NODE=n", "/HOME=DIR", "/ALIAS", "doctor", "maintenance"}) {
      EXPECT_NE(notes.find(word), std::string::npos) << word;
    }
  }
}

TEST(SysopNotes, EachSystemGetsItsOwnLinesAsADosTextFile) {
  // For Windows the shorter "/dev/ttyS" is looked for, so any serial device name of that kind is
  // caught, not just the spelling in the Linux notes.
  const struct {
    NotesFor system;
    const char* own;
    const char* other;
  } cases[] = {
      {NotesFor::Linux, "/dev/ttyS<n-1>", "velmorathane.exe"},
      {NotesFor::Windows, "velmorathane.exe", "/dev/ttyS"},
  };
  for (const auto& c : cases) {
    const std::string notes = admin::SysopNotes(c.system);
    SCOPED_TRACE(admin::SysopNotesFileName(c.system));
    EXPECT_NE(notes.find(c.own), std::string::npos);
    EXPECT_EQ(notes.find(c.other), std::string::npos);
    std::size_t lineStart = 0;
    for (std::size_t at = 0; at < notes.size(); ++at) {
      if (notes[at] != '\n') continue;
      // Makes sure the line has a byte before its LF, so that reading at - 1 below stays inside
      // the text and inside this line.
      ASSERT_GT(at, lineStart) << "an LF without its CR";
      EXPECT_EQ(notes[at - 1], '\r') << "an LF without its CR";
      // The length leaves out CR and LF: a line of 80 characters starting at 0 has its LF at 81,
      // and 81 - 1 - 0 is 80.
      EXPECT_LE(at - 1 - lineStart, 80u) << notes.substr(lineStart, at - lineStart);
      lineStart = at + 1;
    }
    // After a final LF, lineStart equals the size; any text behind it would leave it smaller.
    EXPECT_EQ(lineStart, notes.size()) << "the last line has no line end";
  }
}

}  // namespace
