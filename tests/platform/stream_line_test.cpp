// The line's own rules over a scripted backend that records every write:
// gathering (an update leaves in one write when the door waits, in few when it
// is large), telnet answers leaving at once, a bounded purge, DEL read as
// backspace only where the caller's side erases with DEL, and a lost line.
#include "platform/stream_line.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace platform {
namespace {

// The test owns the script, and the backend and line hold references to it. It must be declared
// before the line, because the line's destructor still calls Close, which can add to writes.
struct Script {
  std::deque<std::string> arriving;  // one Receive takes the front
  bool endless = false;              // Receive always has a chunk
  bool endAfterArriving = false;     // the peer closes once arriving is taken
  bool erasesWithDel = false;
  std::vector<std::string> writes;
  int receives = 0;
};

class ScriptedBackend : public LineBackend {
 public:
  explicit ScriptedBackend(Script& script) : script_(script) {}
  bool Open(const LineOpenRequest&) override { return true; }
  void Close() override {}
  // The result tells an idle line from a lost one. With nothing in arriving it appends no bytes
  // and returns true, meaning nothing has come yet; it returns false only when endAfterArriving is
  // set and the last chunk has been taken. The endless flag is looked at first, so it hides
  // whatever is in arriving.
  bool Receive(std::string& bytes) override {
    ++script_.receives;
    if (script_.endless) {
      bytes.append(kReceiveChunk, 'k');
      return true;
    }
    if (!script_.arriving.empty()) {
      bytes += script_.arriving.front();
      script_.arriving.pop_front();
      return true;
    }
    return !script_.endAfterArriving;
  }
  bool Transmit(std::string_view bytes, std::int64_t) override {
    // Each call becomes one element, so the tests can check where one write ends and the next
    // begins, not just the bytes. The view is copied because it need not outlive the call.
    script_.writes.emplace_back(bytes);
    return true;
  }
  bool ErasesWithDel() const override { return script_.erasesWithDel; }

 private:
  Script& script_;
};

class ScriptedLine : public StreamLine {
 public:
  explicit ScriptedLine(Script& script) : script_(script) {}
  // Closing has to happen here and not be left to the base destructor: by then this part of the
  // object is gone, and virtual calls made while closing would no longer reach these overrides.
  ~ScriptedLine() override { Close(); }

 protected:
  std::unique_ptr<LineBackend> MakeBackend(const LineOpenRequest&) override {
    return std::make_unique<ScriptedBackend>(script_);
  }
  bool TerminationRequested() override { return false; }

 private:
  Script& script_;
};

LineOpenRequest Socket(bool telnet = false) {
  LineOpenRequest request = RequestFor(LineKind::InheritedSocket);
  request.telnet = telnet;
  return request;
}

// Reads until the line reports nothing waiting, so it suits a script that runs dry; with endless
// set it would not come back.
std::string Drain(Line& line) {
  std::string got;
  while (line.CharsWaiting()) got += static_cast<char>(line.ReadChar());
  return got;
}

TEST(StreamLineGathering, AnUpdateInManySendsLeavesInOneWriteWhenFlushed) {
  Script script;
  ScriptedLine line(script);
  ASSERT_TRUE(line.Open(Socket()));
  std::string update;
  for (int row = 1; row <= 20; ++row) {
    // Twenty rows of two sends each make forty sends, and the first piece is ESC[1;1Hrow 1. The
    // single expected write therefore shows both gathering and order.
    const std::string piece = "\x1b[" + std::to_string(row) + ";1H" + "row " + std::to_string(row);
    ASSERT_TRUE(line.Send(piece));
    ASSERT_TRUE(line.Send("\r\n"));
    update += piece + "\r\n";
  }
  EXPECT_TRUE(script.writes.empty()) << "written before the door waited";
  line.Flush();
  EXPECT_EQ(script.writes, std::vector<std::string>{update});
  line.Flush();
  EXPECT_EQ(script.writes.size(), 1u) << "an empty flush wrote";
}

TEST(StreamLineGathering, ALargeUpdateLeavesInWritesOfAFullBuffer) {
  struct Case {
    const char* what;
    std::size_t pieceBytes;
    std::size_t totalBytes;
  };
  // Both cases send 20000 bytes: the first as 200 sends of 100 bytes, the second as one send that
  // does not fit the buffer.
  const Case cases[] = {{"small pieces", 100, 20000}, {"one piece larger than the buffer", 20000, 20000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Script script;
    ScriptedLine line(script);
    ASSERT_TRUE(line.Open(Socket()));
    std::string sent;
    while (sent.size() < c.totalBytes) {
      // The letter depends on the offset, so swapped or repeated pieces show up in the final
      // comparison: offset 0 gives 'a', 100 gives 'w' (100 % 26 = 22) and 200 gives 's'.
      const std::string piece(c.pieceBytes, static_cast<char>('a' + sent.size() % 26));
      ASSERT_TRUE(line.Send(piece));
      sent += piece;
    }
    line.Flush();
    std::string written;
    for (std::size_t i = 0; i < script.writes.size(); ++i) {
      // Only the last write may be short, since it carries whatever was left when Flush was
      // called.
      if (i + 1 < script.writes.size()) {
        EXPECT_GE(script.writes[i].size(), StreamLine::kGatherBytes);
      }
      written += script.writes[i];
    }
    EXPECT_EQ(written, sent);
    // Follows from the check above: if each write but the last holds at least kGatherBytes, there
    // can be no more than total / kGatherBytes full ones and one remainder.
    EXPECT_LE(script.writes.size(), c.totalBytes / StreamLine::kGatherBytes + 1);
  }
}

TEST(StreamLineGathering, CloseWritesOutWhatWasGathered) {
  Script script;
  ScriptedLine line(script);
  ASSERT_TRUE(line.Open(Socket()));
  ASSERT_TRUE(line.Send("farewell"));
  // No Flush comes before this, so Close itself has to write out the text. The destructor closes a
  // second time, after the check.
  line.Close();
  EXPECT_EQ(script.writes, std::vector<std::string>{"farewell"});
}

// A negotiation the peer starts is answered at once, after what the door had
// gathered and in the same write.
TEST(StreamLineGathering, ATelnetAnswerLeavesAtOnceBehindWhatWasGathered) {
  Script script;
  ScriptedLine line(script);
  ASSERT_TRUE(line.Open(Socket(/*telnet=*/true)));
  // Opening with telnet on writes the offer straight away, which is why the answer is looked for
  // at index 1 below.
  ASSERT_EQ(script.writes.size(), 1u) << "no telnet offer";
  ASSERT_TRUE(line.Send("menu"));
  // IAC DO 0x18 asks for an option the door refuses, so IAC WONT 0x18 is owed. The literal is
  // split because 'a' is a hex digit and would otherwise be read as part of the \x18 escape.
  script.arriving.push_back("\xff\xfd\x18" "a");
  EXPECT_EQ(Drain(line), "a");
  ASSERT_EQ(script.writes.size(), 2u);
  EXPECT_EQ(script.writes[1], "menu\xff\xfc\x18");
}

TEST(StreamLineLoss, AClosedPeerIsALostCarrierAndNothingGatheredIsWrittenToIt) {
  Script script;
  script.arriving.push_back("x");
  script.endAfterArriving = true;
  ScriptedLine line(script);
  ASSERT_TRUE(line.Open(Socket()));
  // The byte that came before the close still reaches the door; the carrier counts as gone once
  // the reads have met the end.
  EXPECT_EQ(Drain(line), "x");
  EXPECT_TRUE(line.CarrierGone());
  EXPECT_FALSE(line.Send("anyone?"));
  line.Flush();
  EXPECT_TRUE(script.writes.empty());
}

TEST(StreamLinePurge, APurgeDropsWhatIsHeldAndStopsAtItsBoundOnAFlood) {
  Script script;
  script.arriving = {"typed ahead", "more"};
  ScriptedLine line(script);
  ASSERT_TRUE(line.Open(Socket()));
  // CharsWaiting can be true only if a chunk has already been taken from the backend, so the purge
  // has to drop bytes the line holds as well as any still in the script.
  ASSERT_TRUE(line.CharsWaiting());
  line.PurgeInput();
  EXPECT_FALSE(line.CharsWaiting());
  script.endless = true;
  // Starts the count afresh, so that the reads made by the open and the first purge are left out
  // of the exact figure below.
  script.receives = 0;
  line.PurgeInput();  // returns although the caller never stops sending
  EXPECT_EQ(script.receives, StreamLine::kPurgeReads);
}

TEST(StreamLineInput, DelReadsAsBackspaceOnlyWhereTheCallersSideErasesWithDel) {
  for (bool erasesWithDel : {false, true}) {
    SCOPED_TRACE(erasesWithDel);
    Script script;
    script.erasesWithDel = erasesWithDel;
    // Holds both erase codes. 0x08 comes through unchanged in either mode, while 0x7f turns into
    // 0x08 only when the backend says its side erases with DEL.
    script.arriving.push_back("ab\x7f" "c\x08");
    ScriptedLine line(script);
    ASSERT_TRUE(line.Open(Socket()));
    EXPECT_EQ(Drain(line), erasesWithDel ? "ab\x08" "c\x08" : "ab\x7f" "c\x08");
  }
}

}  // namespace
}  // namespace platform
