// Loading the wanted question from the question file.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "game/game.h"
#include "game/question_record.h"

namespace velmorathane {

// The first whole record of a question-file image whose number field, trimmed,
// is the decimal text of number and whose answer is not blank; none otherwise.
std::optional<QuestionRecord> FindQuestion(std::string_view fileBytes, int number);

// Resets the try and the rewards (try 1, 1000 gold, 300 experience) and loads
// the question numbered wantedNumber: questionCount += 1 and the two texts are
// unscrambled into currentQuestion and currentAnswer. A number without a usable
// record draws the next number of the order instead. Returns false, changing
// neither the count nor the texts, when no number of the order has one (the
// file holds no question at all). An absent file is created empty.
bool LoadQuestion(Game& game);

// What is wrong with a question file in which LoadQuestion found nothing to
// ask, in words for the sysop's log: empty, blank, or no usable record.
std::string QuestionFileFault(std::string_view fileBytes);

}  // namespace velmorathane
