// F8: the sysop ends the caller's session, with the farewell and the drop file
// written back as the sysop's other keys left it.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "doorkit/dropfile/drop_files.h"
#include "doorkit/input_field.h"
#include "doorkit/session_over.h"
#include "doorkit/sysop_console.h"
#include "doorkit/text_utils.h"
#include "support/door_fixture.h"

namespace {

using platform::ExtendedKey;
using testsupport::DoorFixture;
using testsupport::TempDir;
namespace scan = platform::scan;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

TEST(SysopEndKey, F8EndsTheSessionAndWritesTheDropFileBack) {
  const std::vector<std::string> doorSys = {
      "COM1:", "2400", "8", "1", "2400", "Y", "N", "N", "N", "ADA LOVELACE", "LONDON", "555-1815",
      "555-1852", "SECRET", "110", "7", "12/20/26", "3600", "60", "GR", "24", "N", "1,2,3", "0",
      "12/31/99", "42", "Z", "3", "12", "0", "9999", "12/10/15"};
  std::string file;
  for (const std::string& line : doorSys) file += line + "\r\n";

  TempDir dir;
  DoorFixture f;
  f.PresetRemoteAnsi();
  f.session.dropFilePath = dir.Write("DOOR.SYS", file);
  lintrove::ReadDropFile(f.door, lintrove::DropFileKind::DoorSys);
  f.session.doorName = "Velmorathane";
  f.session.bbsName = "Vellingrad BBS";
  f.session.doorStartMinute = 615;  // entered at 10:15, the fake clock's start
  f.session.logonMinute = 615;
  lintrove::UpdateStatusLine(f.door);

  f.fake.script.Sysop(ExtendedKey(scan::kUp), 1000)
      .Sysop(ExtendedKey(scan::kUp), 1000)
      .Sysop(ExtendedKey(scan::kRight), 1000)
      .Sysop(ExtendedKey(scan::kF3), 1000)
      .Sysop(ExtendedKey(scan::kF8), 1000);
  const std::int64_t startMs = f.fake.clock.nowMs();
  int exitCode = -1;
  try {
    lintrove::InputField(f.door, 1, 0, 15, 0, 1, "", 11, 0, 0, 0, 1);
    ADD_FAILURE() << "F8 returned to the field";
  } catch (const lintrove::SessionOver& over) {
    exitCode = over.exitCode;
  }
  EXPECT_EQ(exitCode, 0);
  // Ended by the key, not by the inactivity limit that would follow a key ignored.
  EXPECT_LT(f.fake.clock.nowMs() - startMs, 60 * 1000);
  EXPECT_EQ(f.Sent().find("Keyboard timeout"), std::string::npos);
  EXPECT_NE(f.Sent().find("Thank you for using"), std::string::npos);

  const std::vector<std::string> written = Lines(dir.Read("DOOR.SYS"));
  ASSERT_GE(written.size(), 32u);
  EXPECT_EQ(written[6], "Y");                      // line 7: the printer switched on by F3
  EXPECT_EQ(lintrove::Trim(written[14]), "111");  // line 15: one level up
  EXPECT_EQ(lintrove::Trim(written[18]), "70");   // line 19: 60 minutes and 10 more
  EXPECT_EQ(written[9], "ADA LOVELACE");
}

}  // namespace
