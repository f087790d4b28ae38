// The shared test helpers themselves: presets, the rendered caller screen, TempDir.
#include "support/door_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using testsupport::Attr;
using testsupport::DoorFixture;
using testsupport::RenderScreen;
using testsupport::TempDir;

TEST(DoorFixture, RemotePresetOpensTheFakeLine) {
  DoorFixture f;
  f.PresetRemoteAnsi();
  EXPECT_TRUE(f.fake.line.IsOpen());
  EXPECT_TRUE(f.door.serial.open);
  EXPECT_FALSE(f.door.serial.carrierWatch);
  EXPECT_EQ(f.session.localMode, 0);
  EXPECT_EQ(f.session.ansiMode, -1);
  EXPECT_EQ(f.session.colourMode, -1);
  EXPECT_EQ(f.session.crlf, "\r\n");
  EXPECT_EQ(f.session.escChar, "\x1b");
  EXPECT_EQ(f.session.spaceChar, " ");
}

TEST(DoorFixture, LocalPresetLeavesTheLineClosed) {
  DoorFixture f;
  f.PresetLocal();
  EXPECT_FALSE(f.fake.line.IsOpen());
  EXPECT_FALSE(f.door.serial.open);
  EXPECT_NE(f.session.localMode, 0);
}

TEST(DoorFixture, RendersColouredTextAtPositions) {
  platform::ScreenModel screen = RenderScreen("\x1b[3;5H\x1b[1;33;44mHi");
  EXPECT_EQ(screen.Text(3, 5, 2), "Hi");
  EXPECT_EQ(screen.At(3, 5).attr, Attr(14, 1));
  EXPECT_EQ(screen.At(3, 7).ch, ' ');
}

TEST(TempDir, IsUniqueAndRemovedWithItsFiles) {
  std::filesystem::path kept;
  {
    TempDir a;
    TempDir b;
    EXPECT_NE(a.path(), b.path());
    a.Write("SUB.DAT", std::string("x\0y", 3));
    EXPECT_EQ(a.Read("SUB.DAT"), std::string("x\0y", 3));
    kept = a.path();
    ASSERT_TRUE(std::filesystem::is_directory(kept));
  }
  EXPECT_FALSE(std::filesystem::exists(kept));
}

}  // namespace
