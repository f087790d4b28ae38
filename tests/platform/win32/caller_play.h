// What a caller does in the whole-session tests on Windows: the title, the
// menu, the board, one answer judged; or a whole day of questions.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "remote_caller.h"

namespace win32test {

constexpr int kSessionWaitMs = 30000;

// The menu discards what was typed before it asks: a key waits for the cursor in the key box.
inline bool WaitForMenu(RemoteCaller& caller) {
  return caller.WaitForScreen(
      [](const platform::ScreenModel& s) {
        return s.RowText(17).find("Make your selection: [ ]") != std::string::npos && s.cursorRow() == 17 &&
               s.cursorCol() == 51;
      },
      kSessionWaitMs);
}

// The board asks question `number`, the cursor in the answer field.
inline bool WaitForQuestion(RemoteCaller& caller, int number) {
  return caller.WaitForScreen(
      [&](const platform::ScreenModel& s) {
        return s.RowText(4).find("Question: " + std::to_string(number) + " ") != std::string::npos &&
               s.RowText(18).find("Answer this correctly") != std::string::npos && s.cursorRow() == 12 &&
               s.cursorCol() == 17;
      },
      kSessionWaitMs);
}

// The title, the menu, the first question on the board.
inline void ReachTheBoard(RemoteCaller& caller, const std::string& enter) {
  ASSERT_TRUE(caller.WaitForText("Press (ENTER) to Continue", kSessionWaitMs)) << "no title\n" << caller.ScreenText();
  caller.Send(enter);
  ASSERT_TRUE(WaitForMenu(caller)) << "no menu\n" << caller.ScreenText();
  caller.Send("p");
  ASSERT_TRUE(WaitForQuestion(caller, 1)) << "no board\n" << caller.ScreenText();
}

inline void PlayOneQuestion(RemoteCaller& caller, const std::string& enter) {
  ReachTheBoard(caller, enter);
  caller.Send("THE ANSWER" + enter);
  ASSERT_TRUE(caller.WaitForText("Correct!", kSessionWaitMs)) << "answer not judged\n" << caller.ScreenText();
}

// The day's ten questions, each answered right (every answer in the door
// directory's question file is "THE ANSWER"), and the menu after the day.
inline void PlayADay(RemoteCaller& caller, const std::string& enter) {
  ReachTheBoard(caller, enter);
  for (int number = 1; number <= 10; ++number) {
    SCOPED_TRACE("question " + std::to_string(number));
    ASSERT_TRUE(WaitForQuestion(caller, number)) << caller.ScreenText();
    caller.Send("the answer" + enter);
  }
  ASSERT_TRUE(WaitForMenu(caller)) << "no menu after the day\n" << caller.ScreenText();
}

}  // namespace win32test
