// The virtual-terminal frames, played into a screen model as a console would show them.
#include "platform/win32/vt_frame.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/utf8_filter.h"

namespace platform::win32 {
namespace {

// What a console shows after the frames, read back as code page 437 cells.
class Console {
 public:
  Console() { shown_.SetTextArea(1, ScreenModel::kRows); }
  void Play(const std::string& utf8) {
    std::string cp437;
    std::string ignored;
    decoder_.Receive(utf8, cp437, ignored);
    shown_.Write(cp437);
  }
  const ScreenModel& shown() const { return shown_; }

 private:
  Utf8Filter decoder_;
  ScreenModel shown_;
};

void ExpectSameCells(const ScreenModel& a, const ScreenModel& b) {
  for (int row = 1; row <= ScreenModel::kRows; ++row) {
    for (int col = 1; col <= ScreenModel::kCols; ++col) {
      ASSERT_EQ(a.At(row, col), b.At(row, col)) << "row " << row << " column " << col;
    }
  }
}

TEST(VtFrame, AConsolePlayingTheFramesShowsTheModel) {
  ScreenModel model;
  VtFrame frame;
  Console console;
  // Every attribute once, and the code page's printable characters (its
  // control bytes would act on the model that reads the frames back).
  for (int i = 0; i < 256; ++i) {
    int ch = 32 + i % 224;
    if (ch == 127) ch = '?';
    model.PutText(1 + i / 80, 1 + i % 80, std::string(1, static_cast<char>(ch)), static_cast<std::uint8_t>(i));
  }
  model.PutText(25, 1, std::string(80, '\xdb'), 0x1E);  // the last row, to the last column
  model.SetCursor(12, 40);
  console.Play(frame.Render(model));
  ExpectSameCells(console.shown(), model);
  EXPECT_EQ(console.shown().cursorRow(), 12);
  EXPECT_EQ(console.shown().cursorCol(), 40);

  // A change draws only what changed, and the console still matches.
  model.PutText(10, 5, "Hello", 0x4F);
  const std::string change = frame.Render(model);
  EXPECT_LT(change.size(), 80u);
  console.Play(change);
  ExpectSameCells(console.shown(), model);
}

TEST(VtFrame, AnUnchangedScreenSendsNoCellsAndInvalidateRedrawsAll) {
  ScreenModel model;
  model.PutText(3, 3, "abc", 0x07);
  VtFrame frame;
  const std::string first = frame.Render(model);
  const std::string again = frame.Render(model);
  EXPECT_EQ(again.find("abc"), std::string::npos);
  EXPECT_EQ(again.find("\x1b[2J"), std::string::npos);
  frame.Invalidate();
  const std::string redraw = frame.Render(model);
  EXPECT_NE(redraw.find("\x1b[2J"), std::string::npos);
  EXPECT_EQ(redraw.size(), first.size());
}

TEST(VtFrame, CursorVisibilityFollowsTheModel) {
  ScreenModel model;
  VtFrame frame;
  model.SetCursorVisible(false);
  const std::string hidden = frame.Render(model);
  EXPECT_EQ(hidden.find("\x1b[?25h"), std::string::npos);
  model.SetCursorVisible(true);
  const std::string shown = frame.Render(model);
  EXPECT_NE(shown.rfind("\x1b[?25h"), std::string::npos);
}

}  // namespace
}  // namespace platform::win32
