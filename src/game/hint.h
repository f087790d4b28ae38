// The hint line: the answer's shape with its letters masked, and the letters a
// wrong answer uncovers.
#pragma once

#include <string>
#include <string_view>

#include "game/game.h"

namespace velmorathane {

// One character per character of the trimmed answer: "#" for a digit, the
// blank, "-", "," and "'" as themselves, "*" for anything else.
std::string MaskedAnswer(std::string_view answer);

// The new hint after a wrong answer: the answer's own character where the typed
// one matches it in place (regardless of case), else the hint's, else a blank.
// An empty (or all-blank) typed answer leaves the hint as it is.
std::string UncoveredHint(std::string_view answer, std::string_view hint, std::string_view typed);

// hintLine := MaskedAnswer(currentAnswer).
void BuildHint(Game& game);
// hintLine := UncoveredHint(currentAnswer, hintLine, answerTyped).
void RevealHint(Game& game, const std::string& answerTyped);

}  // namespace velmorathane
