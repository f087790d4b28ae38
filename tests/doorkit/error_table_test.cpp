// The error table's texts and the mapping of real failures onto its numbers.
#include "doorkit/error_table.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <new>
#include <stdexcept>
#include <vector>

#include "doorkit/session_over.h"
#include "platform/files.h"
#include "support/door_fixture.h"

namespace {

using lintrove::ErrorNumberFor;
using lintrove::ErrorNumberForErrno;
using lintrove::ErrorText;

TEST(ErrorTable, EveryNumberHasItsText) {
  struct Case {
    std::int16_t number;
    const char* text;
  };
  const Case cases[] = {
      {1, "NEXT without FOR"},       {2, "Syntax Error"},          {3, "RETURN without GOSUB"},
      {4, "Out of DATA"},            {5, "Illegal Function Call"}, {6, "Overflow"},
      {7, "Out of Memory"},          {9, "Subscript out of range"}, {10, "Duplicate Definition"},
      {11, "Division by Zero"},      {13, "Type Mismatch"},        {14, "Out of String Space"},
      {24, "Device Timeout"},        {26, "FOR without NEXT"},     {29, "WHILE without WEND"},
      {30, "WEND without WHILE"},    {50, "FIELD overflow"},       {52, "Bad File Number"},
      {53, "File not found"},        {54, "Bad File Mode"},        {55, "File already OPEN"},
      {57, "Device I/O Error"},      {58, "File Already Exists"},  {61, "Disk Full"},
      {62, "Input Past End"},        {63, "Bad record number"},    {64, "Bad file name"},
      {68, "Device unavailable"},    {70, "Permission denied"},    {75, "Path/File access error"},
      {76, "Path not found"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    EXPECT_EQ(ErrorText(c.number), c.text);
  }
}

TEST(ErrorTable, NumbersOutsideTheTableAreUndefined) {
  for (std::int16_t number : {std::int16_t{0}, std::int16_t{8}, std::int16_t{12}, std::int16_t{51},
                              std::int16_t{56}, std::int16_t{77}, std::int16_t{-53}, std::int16_t{32767},
                              std::int16_t{-32768}}) {
    SCOPED_TRACE(number);
    EXPECT_EQ(ErrorText(number), "Undefined error");
  }
}

TEST(ErrorTable, ErrnoValuesMapOntoTheNumbersThatNameThem) {
  struct Case {
    int error;
    std::int16_t number;
  };
  std::vector<Case> cases = {
      {ENOENT, 53}, {ENOTDIR, 76},      {ENOSPC, 61}, {EACCES, 70}, {EPERM, 70},
      {EROFS, 70},  {ENAMETOOLONG, 64}, {EINVAL, 64}, {EIO, 57},    {EEXIST, 58}, {EBADF, 52},
      {ENXIO, 68},  {ETIMEDOUT, 24},    {ENOMEM, 7},  {EISDIR, 75}, {EMFILE, 75},
  };
#ifdef EDQUOT  // not every C library has a quota error
  cases.push_back({EDQUOT, 61});
#endif
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    EXPECT_EQ(ErrorNumberForErrno(c.error), c.number);
  }
}

// Real failures of the platform's file access, caught as the traps catch them.
class ErrorNumberForFiles : public ::testing::Test {
 protected:
  template <typename Call>
  std::int16_t NumberOfFailure(Call&& call) {
    try {
      call();
    } catch (...) {
      return ErrorNumberFor(std::current_exception());
    }
    ADD_FAILURE() << "the file operation did not fail";
    return -1;
  }

  testsupport::TempDir dir;
};

TEST_F(ErrorNumberForFiles, MissingFileInAnExistingDirectoryIsFileNotFound) {
  EXPECT_EQ(NumberOfFailure([&] { platform::ReadFile(dir.File("ABSENT.CFG")); }), 53);
}

TEST_F(ErrorNumberForFiles, MissingDirectoryIsPathNotFound) {
  EXPECT_EQ(NumberOfFailure([&] { platform::ReadFile(dir.File("NODIR/DOOR.SYS")); }), 76);
}

TEST_F(ErrorNumberForFiles, FileUsedAsADirectoryIsPathNotFound) {
  dir.Write("PLAIN.TXT", "x");
  EXPECT_EQ(NumberOfFailure([&] { platform::ReadFile(dir.File("PLAIN.TXT/DOOR.SYS")); }), 76);
}

TEST_F(ErrorNumberForFiles, MissingFileNamedWithoutADirectoryIsFileNotFound) {
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  const std::int16_t number = NumberOfFailure([] { platform::ReadFile("ABSENT.DAT"); });
  std::filesystem::current_path(previous);
  EXPECT_EQ(number, 53);
}

TEST_F(ErrorNumberForFiles, FullDiskIsDiskFull) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full to stand for a full disk";
  std::filesystem::create_symlink("/dev/full", dir.path() / "FULL.ERR");
  EXPECT_EQ(NumberOfFailure([&] { platform::AppendFile(dir.File("FULL.ERR"), "a line\r\n"); }), 61);
}

TEST_F(ErrorNumberForFiles, OverlongNameIsBadFileName) {
  EXPECT_EQ(NumberOfFailure([&] { platform::ReadFile(dir.File(std::string(300, 'N'))); }), 64);
}

TEST_F(ErrorNumberForFiles, DirectoryReadAsAFileIsPathFileAccessError) {
  std::filesystem::create_directory(dir.path() / "SUBDIR");
  EXPECT_EQ(NumberOfFailure([&] { platform::ReadFile(dir.File("SUBDIR")); }), 75);
}

TEST_F(ErrorNumberForFiles, FileSystemLibraryFailuresAreMappedTheSameWay) {
  EXPECT_EQ(NumberOfFailure([&] { std::filesystem::resize_file(dir.path() / "ABSENT.DAT", 0); }), 53);
  EXPECT_EQ(NumberOfFailure([&] { std::filesystem::resize_file(dir.path() / "NODIR" / "ABSENT.DAT", 0); }), 76);
}

TEST(ErrorNumberFor, KitFaultsKeepTheirNumberAndOtherFaultsHaveTheirOwn) {
  auto numberOf = [](auto fault) { return ErrorNumberFor(std::make_exception_ptr(fault)); };
  EXPECT_EQ(numberOf(lintrove::DoorFault{62, "past the end"}), 62);
  EXPECT_EQ(numberOf(lintrove::DoorFault{63, "record 0"}), 63);
  EXPECT_EQ(numberOf(std::bad_alloc()), 7);
  EXPECT_EQ(numberOf(std::runtime_error("anything")), 5);
  EXPECT_EQ(numberOf(42), 5);
  EXPECT_EQ(numberOf(std::system_error(EIO, std::generic_category(), "device")), 57);
  EXPECT_EQ(ErrorNumberFor(nullptr), 5);
}

}  // namespace
