#include "platform/filter_chain.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/telnet_filter.h"
#include "platform/utf8_filter.h"

namespace platform {
namespace {

// Wraps what it sends in its name's brackets, drops '?' from what arrives and
// answers it with its name, and opens with its name: enough to see which
// filters each kind of byte passes through.
class Tagging : public StreamFilter {
 public:
  explicit Tagging(char name) : name_(name) {}
  std::string Opening() override { return std::string(1, name_); }
  void Receive(std::string_view fromPeer, std::string& toDoor, std::string& toPeer) override {
    for (char c : fromPeer) {
      if (c == '?') toPeer += name_;
      else toDoor += c;
    }
  }
  void Send(std::string_view fromDoor, std::string& toPeer) override {
    toPeer += std::string("<") + name_ + std::string(fromDoor) + ">";
  }

 private:
  char name_;
};

FilterChain WireThenDoorSide() {
  FilterChain chain;
  chain.Add(std::make_unique<Tagging>('w'));  // next to the wire
  chain.Add(std::make_unique<Tagging>('d'));  // next to the door
  return chain;
}

TEST(FilterChain, DoorBytesPassEveryFilterAndAFiltersOwnBytesOnlyThoseNearerTheWire) {
  FilterChain chain = WireThenDoorSide();
  EXPECT_EQ(chain.Send("x"), "<w<dx>>");
  EXPECT_EQ(chain.Opening(), "w<wd>");
  std::string toDoor;
  std::string toWire;
  // The wire-side filter answers its '?'; the '?' it lets through reaches the
  // door-side filter, whose answer goes out through the wire-side one.
  chain.Receive("a??b", toDoor, toWire);
  EXPECT_EQ(toDoor, "ab");
  EXPECT_EQ(toWire, "ww");
}

TEST(FilterChain, WithoutFiltersBytesPassAsTheyAre) {
  FilterChain chain;
  EXPECT_EQ(chain.Opening(), "");
  EXPECT_EQ(chain.Send("\xff\r\n"), "\xff\r\n");
  std::string toDoor;
  std::string toWire;
  chain.Receive("\xff" "a", toDoor, toWire);
  EXPECT_EQ(toDoor, "\xff" "a");
  EXPECT_EQ(toWire, "");
}

TEST(FilterChain, TelnetUnderUtf8EscapesOnlyWhatReachesTheWire) {
  FilterChain chain;
  chain.Add(std::make_unique<TelnetFilter>());
  chain.Add(std::make_unique<Utf8Filter>());
  // CP437 0xFF (a non-breaking space) leaves as UTF-8, which holds no 0xFF to double.
  EXPECT_EQ(chain.Send("\xff"), "\xc2\xa0");
  std::string toDoor;
  std::string toWire;
  chain.Receive("\xc3\xa9", toDoor, toWire);  // é
  EXPECT_EQ(toDoor, "\x82");
}

}  // namespace
}  // namespace platform
