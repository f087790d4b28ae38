// Saving the local screen and replaying it to both screens after a shell or chat.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "doorkit/display_text.h"
#include "doorkit/sysop_console.h"
#include "support/door_fixture.h"

namespace {

using lintrove::ScreenBuffer;
using testsupport::Attr;
using testsupport::DoorFixture;
using testsupport::RenderScreen;

std::uint16_t CellAt(const ScreenBuffer& buffer, int row, int col) {
  return buffer[static_cast<std::size_t>((row - 1) * 80 + (col - 1))];
}

std::uint16_t MakeCell(std::uint8_t ch, std::uint8_t attr) { return static_cast<std::uint16_t>(ch | attr << 8); }

TEST(SaveScreen, CopiesEveryCellWithItsAttributeInTheHighByte) {
  DoorFixture f;
  f.LocalScreen().PutText(1, 1, "A", Attr(14, 1));
  f.LocalScreen().PutText(12, 40, "\xdb", Attr(3, 7, true));
  f.LocalScreen().PutText(25, 80, "z", Attr(0, 7));
  ScreenBuffer buffer{};
  lintrove::SaveScreen(f.door, buffer, 0, 1);

  EXPECT_EQ(CellAt(buffer, 1, 1), MakeCell('A', 0x1E));
  EXPECT_EQ(CellAt(buffer, 12, 40), MakeCell(0xDB, 0xF3));
  EXPECT_EQ(CellAt(buffer, 25, 80), MakeCell('z', 0x70));
  EXPECT_EQ(CellAt(buffer, 1, 2), MakeCell(' ', 0x07));
  EXPECT_EQ(CellAt(buffer, 24, 1), MakeCell(' ', 0x07));
}

// A remote ANSI caller with the local display on and the status line drawn.
class RestoreScreen : public ::testing::Test {
 protected:
  RestoreScreen() {
    f.PresetRemoteAnsi();
    f.session.nodeNumber = 1;
    f.session.connectSpeed = "2400";
    f.session.userFullName = "Ada Lovelace";
    f.session.minutesLeftAtStart = 60;
    f.session.doorStartMinute = 615;
    f.session.logonMinute = 615;
    lintrove::UpdateStatusLine(f.door);
  }

  // Replays the buffer and returns what the caller's terminal then shows.
  platform::ScreenModel Replay(const ScreenBuffer& buffer) {
    f.TakeSent();
    lintrove::RestoreScreen(f.door, buffer);
    return RenderScreen(f.TakeSent());
  }

  DoorFixture f;
};

// Screens built cell by cell, from one colour everywhere to a change at every cell.
TEST_F(RestoreScreen, ReplaysRows1To23ToBothScreensCellByCell) {
  struct Pattern {
    const char* name;
    std::function<std::uint16_t(int row, int col)> cell;
  };
  const Pattern patterns[] = {
      {"one colour", [](int, int col) { return MakeCell(static_cast<std::uint8_t>('a' + col % 26), 0x1E); }},
      {"a new colour at every cell",
       [](int row, int col) {
         return MakeCell(static_cast<std::uint8_t>(33 + (row * 7 + col) % 94),
                         static_cast<std::uint8_t>((row * 80 + col) % 256));
       }},
      {"a colour per row", [](int row, int) { return MakeCell('#', static_cast<std::uint8_t>(row * 11)); }},
      {"blinking stretches",
       [](int row, int col) {
         const bool blink = (col / 10) % 2 == 1;
         return MakeCell(static_cast<std::uint8_t>(0xB0 + (col + row) % 44),
                         static_cast<std::uint8_t>((blink ? 0x80 : 0) | (row % 8) << 4 | (col / 5) % 16));
       }},
      {"only the first cell differs",
       [](int row, int col) { return row == 1 && col == 1 ? MakeCell('X', 0x4F) : MakeCell('.', 0x02); }},
  };
  for (const Pattern& p : patterns) {
    SCOPED_TRACE(p.name);
    ScreenBuffer buffer{};
    for (int row = 1; row <= 25; ++row) {
      for (int col = 1; col <= 80; ++col) {
        buffer[static_cast<std::size_t>((row - 1) * 80 + (col - 1))] = p.cell(row, col);
      }
    }
    const platform::ScreenModel caller = Replay(buffer);
    int wrong = 0;
    for (int row = 1; row <= 23; ++row) {
      for (int col = 1; col <= 80; ++col) {
        const platform::Cell want{static_cast<std::uint8_t>(CellAt(buffer, row, col) & 0xFF),
                                  static_cast<std::uint8_t>(CellAt(buffer, row, col) >> 8)};
        if (caller.At(row, col) != want || f.LocalScreen().At(row, col) != want) ++wrong;
      }
    }
    EXPECT_EQ(wrong, 0);
    // Rows 24-25 are not replayed: the caller's stay blank, the local ones show the status line.
    EXPECT_EQ(caller.RowText(24), std::string(80, ' '));
    EXPECT_EQ(caller.RowText(25), std::string(80, ' '));
    EXPECT_EQ(f.LocalScreen().Text(25, 60, 9), "HOME=Help");
    // No line end after row 23: the kit's cursor stays on the last row.
    EXPECT_EQ(f.session.cursorRow, 23);
    EXPECT_EQ(caller.cursorRow(), 23);
  }
}

// What the caller had before a shell or chat is what the caller gets after it.
TEST_F(RestoreScreen, GivesTheCallerTheSameScreenAgain) {
  const std::int16_t foregrounds[] = {0, 4, 14, 7, 15, 13, 12, 11, 10, 8, 1, 2, 3, 5, 6, 9};
  for (std::int16_t row = 1; row <= 23; ++row) {
    for (std::int16_t piece = 0; piece < 8; ++piece) {
      const std::int16_t fg = foregrounds[(row + piece) % 16];
      const auto bg = static_cast<std::int16_t>((row * 3 + piece) % 8);
      const std::int16_t blink = (row + piece) % 5 == 0 ? 1 : 0;
      std::string text;
      for (int i = 0; i < 10; ++i) text += static_cast<char>(33 + (row * 13 + piece * 10 + i) % 94);
      lintrove::DisplayText(f.door, std::string_view(text), fg, bg, blink, 0, row,
                            static_cast<std::int16_t>(piece * 10 + 1), 0, 0, 0, 0);
    }
  }
  const platform::ScreenModel before = f.CallerScreen();
  ScreenBuffer buffer{};
  lintrove::SaveScreen(f.door, buffer, 0, 1);
  const platform::ScreenModel after = Replay(buffer);

  int differing = 0;
  for (int row = 1; row <= 23; ++row) {
    for (int col = 1; col <= 80; ++col) {
      if (after.At(row, col) != before.At(row, col)) ++differing;
    }
  }
  EXPECT_EQ(differing, 0);
  // The screen really holds many colours, blinking ones among them.
  EXPECT_NE(before.At(1, 1).attr, before.At(1, 11).attr);
  EXPECT_GE(before.At(4, 11).attr, 128);
}

}  // namespace
