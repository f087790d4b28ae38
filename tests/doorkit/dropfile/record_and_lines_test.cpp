// The pieces the formats are built from: byte records by named offsets, record
// files read and written in place, lines, numbers and the port and logon rules.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "doorkit/dropfile/line_file.h"
#include "doorkit/dropfile/record_bytes.h"
#include "doorkit/session_over.h"
#include "support/door_fixture.h"

namespace {

using lintrove::DoorFault;
using namespace lintrove::dropfile;

std::int16_t FaultNumber(const std::function<void()>& call) {
  try {
    call();
  } catch (const DoorFault& fault) {
    return fault.number;
  }
  return 0;
}

TEST(RecordBytes, SixteenBitFieldsAreLittleEndianTwosComplement) {
  const std::pair<std::string, int> cases[] = {
      {std::string("\x00\x00", 2), 0},         {std::string("\x01\x00", 2), 1},
      {std::string("\x00\x01", 2), 256},       {std::string("\xff\x7f", 2), 32767},
      {std::string("\x00\x80", 2), -32768},    {std::string("\xff\xff", 2), -1},
  };
  for (const auto& [bytes, value] : cases) {
    SCOPED_TRACE(value);
    std::string record = "ab" + bytes + "cd";
    EXPECT_EQ(RecordReader(record).Int16(2), value);
    std::string written(6, '.');
    RecordWriter(written).PutInt16(2, value);
    EXPECT_EQ(written, ".." + bytes + "..");
  }
  std::string wide(2, '\0');
  RecordWriter(wide).PutInt16(0, 70000);  // low 16 bits of 0x11170
  EXPECT_EQ(wide, std::string("\x70\x11", 2));
}

TEST(RecordBytes, TextFieldsArePaddedOrCut) {
  std::string record = "0123456789";
  RecordWriter writer(record);
  writer.PutText({2, 4}, "ab");
  EXPECT_EQ(record, "01ab  6789");
  writer.PutText({2, 4}, "abcdefgh");
  EXPECT_EQ(record, "01abcd6789");
  writer.PutText({0, 3}, "x", '\0');
  EXPECT_EQ(record, std::string("x\0\0bcd6789", 10));
  EXPECT_EQ(RecordReader(record).Text({3, 3}), "bcd");
  EXPECT_EQ(ZerosToBlanks(std::string("a\0b\0", 4)), "a b ");
}

TEST(RecordBytes, OneByteNumbersOnlyTakeZeroTo255) {
  std::string record(1, '\0');
  RecordWriter writer(record);
  for (int value : {0, 1, 127, 128, 255}) {
    SCOPED_TRACE(value);
    writer.PutByte(0, value);
    EXPECT_EQ(RecordReader(record).Byte(0), value);
  }
  for (int value : {-1, 256, 70000}) {
    SCOPED_TRACE(value);
    EXPECT_EQ(FaultNumber([&] { writer.PutByte(0, value); }), 5);
    EXPECT_EQ(RecordReader(record).Byte(0), 255) << "the byte is left as it was";
  }
}

TEST(RecordBytes, FieldsPastTheEndAreInputPastEnd) {
  std::string record(10, ' ');
  EXPECT_EQ(FaultNumber([&] { RecordReader(record).Text({8, 3}); }), 62);
  EXPECT_EQ(FaultNumber([&] { RecordReader(record).Int16(9); }), 62);
  EXPECT_EQ(FaultNumber([&] { RecordReader(record).Byte(10); }), 62);
  EXPECT_EQ(FaultNumber([&] { RecordWriter(record).PutInt16(9, 1); }), 62);
  EXPECT_EQ(FaultNumber([&] { RecordWriter(record).PutText({static_cast<std::size_t>(-1), 2}, "x"); }), 62);
  EXPECT_EQ(record, std::string(10, ' '));
}

class RecordFile : public ::testing::Test {
 protected:
  testsupport::TempDir dir;
  std::string path = dir.Write("RECORDS", "AAAABBBBCCCCtail");
};

TEST_F(RecordFile, ReadsOneRecord) {
  EXPECT_EQ(ReadRecord(path, 4, 1), "AAAA");
  EXPECT_EQ(ReadRecord(path, 4, 3), "CCCC");
  EXPECT_EQ(ReadRecord(path, 4, 4), "tail");
  const std::pair<std::int64_t, int> bad[] = {{0, 63}, {-1, 63}, {5, 62}};
  for (const auto& [number, fault] : bad) {
    SCOPED_TRACE(number);
    EXPECT_EQ(FaultNumber([&] { ReadRecord(path, 4, number); }), fault);
  }
  EXPECT_EQ(FaultNumber([&] { ReadRecord(path, 5, 4); }), 62) << "a record cut short by the end of the file";
}

TEST_F(RecordFile, WritesOneRecordInPlaceAndNothingElse) {
  WriteRecord(path, 4, 2, "bbbb");
  EXPECT_EQ(dir.Read("RECORDS"), "AAAAbbbbCCCCtail");
  const std::pair<std::int64_t, int> bad[] = {{0, 63}, {-2, 63}, {5, 62}};
  for (const auto& [number, fault] : bad) {
    SCOPED_TRACE(number);
    EXPECT_EQ(FaultNumber([&] { WriteRecord(path, 4, number, "zzzz"); }), fault);
  }
  EXPECT_EQ(FaultNumber([&] { WriteRecord(path, 4, 1, "zz"); }), 5) << "an image of the wrong length";
  EXPECT_EQ(dir.Read("RECORDS"), "AAAAbbbbCCCCtail") << "no failed write touched the file";
}

TEST(SplitLines, LineEndsOfEveryKind) {
  using Lines = std::vector<std::string>;
  const std::pair<std::string, Lines> cases[] = {
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\nb\n", {"a", "b"}},
      {"a\r\nb\nc", {"a", "b", "c"}},
      {"a\rb\r", {"a", "b"}},
      {"a\r\n\r\nc\r\n", {"a", "", "c"}},
      {"a\n\rb", {"a", "", "b"}},
      {"a\r\nb\x1a" "c\r\n", {"a", "b"}},
      {"", {}},
      {"\r\n", {""}},
      {"1\n2\n3\n4\n5\n", {"1", "2", "3"}},
  };
  for (const auto& [bytes, lines] : cases) {
    SCOPED_TRACE(::testing::PrintToString(bytes));
    EXPECT_EQ(SplitLines(bytes, 3), lines);
  }
}

// A line longer than any format's is kept up to the cap; the lines after it
// are read as usual.
TEST(SplitLines, ALineOverTheCapIsCutAndTheNextLinesFollow) {
  const std::string longLine(lintrove::dropfile::kDropFileLineLimit + 10, 'M');
  EXPECT_EQ(SplitLines("a\r\n" + longLine + "\r\nc\r\n", 3),
            (std::vector<std::string>{"a", longLine.substr(0, lintrove::dropfile::kDropFileLineLimit), "c"}));
  EXPECT_EQ(SplitLines(longLine, 3), (std::vector<std::string>{longLine.substr(0, lintrove::dropfile::kDropFileLineLimit)}));
}

// A line written back holds at most what a BBS reads as one line.
TEST(LineWriter, LinesAreCutAtTheLongestLineABbsReads) {
  const struct {
    std::size_t length;
    std::size_t written;
  } cases[] = {{0, 0}, {30, 30}, {255, 255}, {256, 255}, {1 << 20, 255}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    LineWriter out;
    out.Add(std::string(c.length, 'N')).AddNumber(7);
    EXPECT_EQ(out.bytes(), std::string(c.written, 'N') + "\r\n7\r\n");
    EXPECT_EQ(out.count(), 2U);
  }
}

TEST(Number, RoundsHalfToEvenAndStaysInItsWidth) {
  const std::pair<const char*, int> cases16[] = {
      {"12", 12},   {"  12", 12},  {"12abc", 12},  {"abc", 0},      {"", 0},       {"2.5", 2},
      {"3.5", 4},   {"-2.5", -2},  {"0.49", 0},    {"-7", -7},      {"1E3", 1000}, {"99999", 32767},
      {"-99999", -32768}, {"COM1:", 0},
  };
  for (const auto& [text, value] : cases16) {
    SCOPED_TRACE(text);
    EXPECT_EQ(Number16(text), value);
  }
  EXPECT_EQ(Number32("99999"), 99999);
  EXPECT_EQ(Number32("1E12"), 2147483647);
}

TEST(PortRule, PortsOneToFifteenOnly) {
  struct Case {
    const char* text;
    int port;
    bool inRange;
  };
  const Case cases[] = {{"COM1:", 1, true},  {"COM15:", 15, true}, {"COM4", 4, true},   {"COM16:", 0, false},
                        {"COM0:", 0, false}, {"COM", 0, false},    {"", 0, false},      {"COM-1", 0, false},
                        {"COMX:", 0, false}, {"COM 2", 2, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    lintrove::DoorSession session;
    session.connectSpeed = "2400";
    session.comPortText = c.text;
    EXPECT_EQ(ApplyPortRule(session), c.inRange);
    EXPECT_EQ(session.comPort, c.port);
    EXPECT_EQ(session.connectSpeed, c.inRange ? "2400" : "LOCAL");
    EXPECT_EQ(session.localMode, c.inRange ? 0 : 1);
  }
}

TEST(LogonTimeRule, HoursFromTheFirstTwoMinutesFromTheLastTwo) {
  const std::pair<const char*, int> cases[] = {
      {"10:15", 615}, {"00:00", 0}, {"23:59", 1439}, {"9:05", 545}, {"", 0}, {"7", 427}, {"ab:cd", 0}};
  for (const auto& [text, minute] : cases) {
    SCOPED_TRACE(text);
    lintrove::DoorSession session;
    session.logonTimeText = text;
    ApplyLogonTimeRule(session);
    EXPECT_EQ(session.logonMinute, minute);
  }
}

TEST(LineWriter, EveryLineEndsWithCrLfAndNothingFollows) {
  LineWriter out;
  out.Add("a").AddNumber(-3).Add("").AddNumber(0);
  EXPECT_EQ(out.bytes(), "a\r\n-3\r\n\r\n0\r\n");
  EXPECT_EQ(out.count(), 4u);
}

TEST(PathPieces, TailsAndNames) {
  EXPECT_EQ(ReplaceTail("/bbs/USERS.SYS", 9, "PCBOARD.SYS"), "/bbs/PCBOARD.SYS");
  EXPECT_EQ(ReplaceTail("/bbs/PCBOARD.SYS", 3, "DAT"), "/bbs/PCBOARD.DAT");
  EXPECT_EQ(ReplaceTail("AB", 9, "PCBOARD.SYS"), "PCBOARD.SYS");
  EXPECT_EQ(FileNamePart("/bbs/node1/DORINFO1.DEF"), "DORINFO1.DEF");
  EXPECT_EQ(FileNamePart("DORINFO1.DEF"), "DORINFO1.DEF");
  EXPECT_EQ(Mid("12/31/95", 4, 2), "31");
  EXPECT_EQ(Mid("12", 4, 2), "");
  EXPECT_EQ(Right("5", 2), "5");
}

}  // namespace
