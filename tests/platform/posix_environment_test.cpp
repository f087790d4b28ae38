#include "platform/posix/posix_environment.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace platform::posix {
namespace {

TEST(PosixEnvironment, CommandTailJoinsTheArgumentsWithSingleBlanksKeepingCase) {
  struct Case {
    std::vector<const char*> argv;
    const char* tail;
  };
  const Case cases[] = {
      {{"velmorathane"}, ""},
      {{"velmorathane", "LOCAL"}, "LOCAL"},
      {{"velmorathane", "/home/bbs/Door.cfg", "/fd", "/3"}, "/home/bbs/Door.cfg /fd /3"},
      {{"velmorathane", "two  blanks", ""}, "two  blanks "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tail);
    PosixEnvironment environment(static_cast<int>(c.argv.size()), c.argv.data());
    EXPECT_EQ(environment.CommandTail(), c.tail);
    EXPECT_EQ(environment.DosMajorVersion(), 7);
  }
}

TEST(PosixEnvironment, GetReadsTheProcessEnvironment) {
  const char* argv[] = {"velmorathane"};
  PosixEnvironment environment(1, argv);
  ::setenv("VELMORATHANE_TEST_NODE", "Node 7", 1);
  ::unsetenv("VELMORATHANE_TEST_ABSENT");
  EXPECT_EQ(environment.Get("VELMORATHANE_TEST_NODE"), "Node 7");
  EXPECT_EQ(environment.Get("VELMORATHANE_TEST_ABSENT"), std::nullopt);
  ::unsetenv("VELMORATHANE_TEST_NODE");
}

}  // namespace
}  // namespace platform::posix
