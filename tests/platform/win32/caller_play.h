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
  ASSERT_TRUE(caller.WaitForText("Make your selection", kSessionWaitMs)) << "no menu\n" << caller.ScreenText();
  caller.Send("p");
  ASSERT_TRUE(caller.WaitForText("Question: 1 ", kSessionWaitMs)) << "no board\n" << caller.ScreenText();
  ASSERT_TRUE(caller.WaitForText("Answer this correctly", kSessionWaitMs)) << caller.ScreenText();
  caller.Send("THE ANSWER" + enter);
  ASSERT_TRUE(caller.WaitForText("Correct!", kSessionWaitMs)) << "answer not judged\n" << caller.ScreenText();
}

}  // namespace win32test
