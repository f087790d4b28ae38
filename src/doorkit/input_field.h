// Input: every key from the caller's line or the sysop's keyboard passes through
// InputField, whose waiting loop is also the session's watchdog (time limit,
// inactivity, status refresh, carrier, sysop keys).
//
// Where the code is:
//   input_field.cpp      InputField, KeyCode, ClearInput, SecondsOfDay, CheckTimeLimits
//   time_accounting.cpp  AccountTime
#pragma once

#include <cstdint>
#include <string>

#include "doorkit/door.h"

namespace lintrove {

// Reads a field; the result is left in session.inputText ("-1" on the call's
// time-out, escChar when the sysop pressed ESC in chat).
void InputField(Door& door, std::int16_t maxLength, std::int32_t timeoutSeconds, std::int16_t echoForeground,
                std::int16_t echoBackground, std::int16_t autoReturn, const std::string& prompt,
                std::int16_t promptForeground, std::int16_t promptBackground, std::int16_t row, std::int16_t column,
                std::int16_t echo);

// session.lastKeyCode = the key text's first two characters as a little-endian word.
void KeyCode(Door& door, const std::string& key);

// which = 1: the line only; 2: the local keyboard only; anything else: both.
void ClearInput(Door& door, std::int16_t which);

// Seconds since midnight of the clock.
std::int32_t SecondsOfDay(Door& door);

// The watchdog step of every pass: inactivity, time limit, cursor, line refresh.
void CheckTimeLimits(Door& door, std::int32_t& lastActivity);

// Recomputes nowMinute, minutesInDoor, minutesUsed and minutesLeft.
void AccountTime(Door& door);

}  // namespace lintrove
