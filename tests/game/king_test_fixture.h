// A game on the fake platform with its data directory in a temporary directory,
// and helpers that spell out PLAYERS.DAT and KINGSLST.DAT records field by field.
#pragma once

#include <string>

#include "game/game.h"
#include "support/door_fixture.h"

namespace kingtest {

// A field padded with blanks to its width (texts in the tests always fit).
inline std::string Pad(const std::string& text, std::size_t width) {
  std::string out = text;
  out.resize(width, ' ');
  return out;
}

// How many times part occurs in text, overlapping occurrences included.
inline std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// One 65-byte PLAYERS.DAT record.
inline std::string PlayerBytes(const std::string& name, const std::string& gold, const std::string& experience,
                               const std::string& level, const std::string& flag, const std::string& date) {
  return Pad(name, 30) + Pad(gold, 7) + Pad(experience, 7) + Pad(level, 10) + Pad(flag, 1) + Pad(date, 10);
}

// One 57-byte KINGSLST.DAT entry.
inline std::string EntryBytes(const std::string& name, const std::string& gold, const std::string& experience,
                              const std::string& days, const std::string& date) {
  return Pad(name, 30) + Pad(gold, 7) + Pad(experience, 7) + Pad(days, 3) + Pad(date, 10);
}

class GameFixture {
 public:
  GameFixture() : game{door.door, velmorathane::GameState{}} {
    door.PresetLocal();
    velmorathane::GameState& s = game.state;
    s.settings.dataPath = dir.path().string() + "/";
    s.playersFilePath = s.settings.dataPath + "PLAYERS.DAT";
    s.kingsListFilePath = s.settings.dataPath + "KINGSLST.DAT";
    s.questionFilePath = s.settings.dataPath + "VQQUEST1.DAT";
  }

  void WritePlayers(const std::string& bytes) { dir.Write("PLAYERS.DAT", bytes); }
  void WriteKingsList(const std::string& bytes) { dir.Write("KINGSLST.DAT", bytes); }
  std::string Players() const { return dir.Read("PLAYERS.DAT"); }
  std::string KingsList() const { return dir.Read("KINGSLST.DAT"); }

  // Today on the virtual clock, at the fake clock's own time of day (10:15).
  void SetToday(int month, int day, int year) {
    door.fake.clock.Set(platform::LocalTime{year, month, day, 10, 15, 0, 0});
  }

  testsupport::TempDir dir;
  testsupport::DoorFixture door;
  velmorathane::Game game;
};

}  // namespace kingtest
