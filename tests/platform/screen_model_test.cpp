#include "platform/screen_model.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(ScreenModel, PositionsAndColoursText) {
  ScreenModel screen;
  screen.Write("\x1b[5;10f\x1b[1;33;40mHello\x1b[0m");
  EXPECT_EQ(screen.Text(5, 10, 5), "Hello");
  EXPECT_EQ(screen.At(5, 10).attr, 0x0E);
  EXPECT_EQ(screen.cursorRow(), 5);
  EXPECT_EQ(screen.cursorCol(), 15);
}

TEST(ScreenModel, ScrollsInsideTheTextAreaOnly) {
  ScreenModel screen;
  screen.SetTextArea(1, 23);
  screen.PutText(24, 1, "status", 0x70);
  screen.Write("\x1b[1;1Htop\x1b[23;1Hbottom\r\n");
  EXPECT_EQ(screen.Text(22, 1, 6), "bottom");
  EXPECT_EQ(screen.Text(1, 1, 3), "   ");
  EXPECT_EQ(screen.Text(24, 1, 6), "status");
  EXPECT_EQ(screen.cursorRow(), 23);
}

TEST(ScreenModel, FullRowFollowedByLineEndLeavesNoEmptyRow) {
  ScreenModel screen;
  screen.Write(std::string(80, 'x') + "\r\ny");
  EXPECT_EQ(screen.At(2, 1).ch, 'y');
}

TEST(ScreenModel, ClearToEndOfRowUsesCurrentColour) {
  ScreenModel screen;
  screen.Write("abcdef\x1b[1;3H\x1b[1;37;44m\x1b[0K");
  EXPECT_EQ(screen.Text(1, 1, 3), "ab ");
  EXPECT_EQ(screen.At(1, 80).attr, 0x1F);
}

}  // namespace
}  // namespace platform
