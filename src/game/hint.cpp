// Building and uncovering the hint line.
#include "game/hint.h"

#include "doorkit/text_utils.h"

namespace velmorathane {

namespace {

char UpperChar(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

std::string MaskedAnswer(std::string_view answer) {
  const std::string trimmed = lintrove::Trim(answer);
  std::string hint;
  hint.reserve(trimmed.size());
  for (char c : trimmed) {
    if (c >= '0' && c <= '9') {
      hint += '#';
    } else if (c == ' ' || c == '-' || c == ',' || c == '\'') {
      hint += c;
    } else {
      hint += '*';
    }
  }
  return hint;
}

std::string UncoveredHint(std::string_view answer, std::string_view hint, std::string_view typed) {
  const std::string t = lintrove::Trim(typed);
  if (t.empty()) return std::string(hint);
  const std::string a = lintrove::Trim(answer);
  const std::string h = lintrove::Trim(hint);
  std::string result;
  result.reserve(a.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (i < t.size() && UpperChar(a[i]) == UpperChar(t[i])) {
      result += a[i];
    } else if (a[i] != ' ') {
      result += i < h.size() ? h[i] : '*';
    } else {
      result += ' ';
    }
  }
  return result;
}

void BuildHint(Game& game) { game.state.hintLine = MaskedAnswer(game.state.currentAnswer); }

void RevealHint(Game& game, const std::string& answerTyped) {
  game.state.hintLine = UncoveredHint(game.state.currentAnswer, game.state.hintLine, answerTyped);
}

}  // namespace velmorathane
