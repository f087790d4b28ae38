// Draws every game screen for a remote ANSI caller on the fake platform and
// writes the bytes the caller got, one .ans file per screen, into a directory.
// scripts/render-screens turns them into pictures.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "doorkit/display_text.h"
#include "game/game.h"
#include "game/king.h"
#include "game/screens/screens.h"
#include "support/door_fixture.h"

namespace {

struct Picture {
  const char* name;
  std::vector<const char*> keys;  // what the caller types at the prompts
  std::function<void(velmorathane::Game&)> draw;
};

// The Draw routines only draw: their callers clear the screen first.
std::function<void(velmorathane::Game&)> Cleared(void (*draw)(velmorathane::Game&)) {
  return [draw](velmorathane::Game& game) {
    lintrove::ClearScreen(game.door);
    draw(game);
  };
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s DIRECTORY\n", argv[0]);
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::filesystem::create_directories(dir);
  const std::vector<Picture> pictures = {
      {"title", {}, Cleared(velmorathane::DrawTitleArt)},
      {"menu", {}, Cleared(velmorathane::DrawMenuArt)},
      {"board", {}, Cleared(velmorathane::DrawGameBoard)},
      {"wizard", {}, Cleared(velmorathane::DrawWizard)},
      {"farewell", {}, Cleared(velmorathane::DrawFarewell)},
      {"instructions-1", {"E"}, velmorathane::ShowInstructions},
      {"instructions-2", {"\r", "E"}, velmorathane::ShowInstructions},
      {"instructions-3", {"\r", "\r", "\r"}, velmorathane::ShowInstructions},
      {"story", {"\r"}, velmorathane::ShowStory},
      // The wizard as the King screens use him, with their text over the panel.
      {"king-greeting", {"\r"},
       [](velmorathane::Game& game) {
         game.state.goldText = "40123";
         game.state.experienceText = "15250";
         velmorathane::ShowKingGreeting(game);
       }},
  };
  int failures = 0;
  for (const Picture& picture : pictures) {
    testsupport::DoorFixture fixture;
    fixture.PresetRemoteAnsi();
    for (const char* key : picture.keys) fixture.fake.script.Caller(key);
    velmorathane::Game game{fixture.door, {}};
    try {
      picture.draw(game);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "%s: %s\n", picture.name, e.what());
      ++failures;
      continue;
    }
    const std::filesystem::path file = dir / (std::string(picture.name) + ".ans");
    std::ofstream out(file, std::ios::binary);
    out << fixture.Sent();
    if (!out) {
      std::fprintf(stderr, "cannot write %s\n", file.c_str());
      ++failures;
    }
  }
  return failures == 0 ? 0 : 1;
}
