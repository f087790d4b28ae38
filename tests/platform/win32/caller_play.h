// What a caller does in the whole-session tests on Windows: the title, the
// menu, the board, one answer judged.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "remote_caller.h"

namespace win32test {

constexpr int kSessionWaitMs = 30000;

inline void PlayOneQuestion(RemoteCaller& caller, const std::string& enter) {
  ASSERT_TRUE(caller.WaitForText("Press (ENTER) to Continue", kSessionWaitMs)) << "no title\n" << caller.ScreenText();
  caller.Send(enter);
  // The menu discards what was typed before it asks: the key waits for the
  // cursor in the key box.
  ASSERT_TRUE(caller.WaitForScreen(
      [](const platform::ScreenModel& s) {
        return s.RowText(17).find("Make your selection: [ ]") != std::string::npos && s.cursorRow() == 17 &&
               s.cursorCol() == 51;
      },
      kSessionWaitMs))
      << "no menu\n" << caller.ScreenText();
  caller.Send("p");
  ASSERT_TRUE(caller.WaitForScreen(
      [](const platform::ScreenModel& s) {
        return s.RowText(4).find("Question: 1 ") != std::string::npos &&
               s.RowText(18).find("Answer this correctly") != std::string::npos && s.cursorRow() == 12 &&
               s.cursorCol() == 17;
      },
      kSessionWaitMs))
      << "no board\n" << caller.ScreenText();
  caller.Send("THE ANSWER" + enter);
  ASSERT_TRUE(caller.WaitForText("Correct!", kSessionWaitMs)) << "answer not judged\n" << caller.ScreenText();
}

}  // namespace win32test
