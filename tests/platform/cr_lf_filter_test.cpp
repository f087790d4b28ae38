// Synchronet's Standard I/O sends each CR as CR LF: the door reads one CR.
#include "platform/cr_lf_filter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {
namespace {

// The filter must remember a CR across reads: "y\r" then "\nn\r" then "\n" gives "y\rn\r". Only
// the LF directly after a CR goes, so a second one stays.
TEST(CrLfFilter, TheLfAfterACrIsDroppedWhereverTheStreamIsCut) {
  struct Case {
    const char* what;
    std::vector<std::string> pieces;
    std::string toDoor;
  };
  const Case cases[] = {
      {"an answer and Enter", {"Paris\r\n"}, "Paris\r"},
      {"CR and LF in two reads", {"y\r", "\nn\r", "\n"}, "y\rn\r"},
      {"a LF on its own stays", {"a\nb"}, "a\nb"},
      {"two LFs after a CR: the second stays", {"\r\n\n"}, "\r\n"},
      {"a CR alone", {"\r", "x"}, "\rx"},
      {"CR CR LF", {"\r\r\n"}, "\r\r"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // One filter serves all pieces of a case, but a new one starts each case so that no remembered
    // CR carries over.
    CrLfFilter filter;
    std::string toDoor;
    std::string toPeer;
    for (const std::string& piece : c.pieces) filter.Receive(piece, toDoor, toPeer);
    EXPECT_EQ(toDoor, c.toDoor);
    // Receiving must not produce any reply to the peer.
    EXPECT_EQ(toPeer, "");
  }
}

TEST(CrLfFilter, OutputPassesUnchanged) {
  CrLfFilter filter;
  std::string out;
  filter.Send("line\r\n\xff\x1b[0m", out);
  EXPECT_EQ(out, "line\r\n\xff\x1b[0m");
}

}  // namespace
}  // namespace platform
