// A play: up to ten questions with three tries each, the rewards, the all-ten
// bonus, "QUIT", the crown and the end of the day.
#pragma once

#include <string>

#include "game/game.h"

namespace velmorathane {

// The play's loop, entered with the first question loaded and its hint built.
// Returns when the play ends at the end of the day or on the crown (the caller
// goes back to the main menu); "QUIT" leaves the door and does not return.
void AskQuestion(Game& game);

// Judges one answer: pays the current try's reward and the all-ten bonus and
// checks the rank on a right answer; on a wrong one lowers the offer and
// uncovers letters, and after the third wrong try gives the King his share.
// Sets answeredRight and turnsUsedUp.
void JudgeAnswer(Game& game, const std::string& answerTyped);

}  // namespace velmorathane
