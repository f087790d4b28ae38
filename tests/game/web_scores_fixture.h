// A data directory whose fifteen places hold hostile names: markup split over
// three places so that, unescaped, it would make one script; an image with an
// error handler; the characters HTML and JSON must escape; CP437 letters. A
// sixteenth player must not appear.
#pragma once

#include <string>
#include <vector>

#include "king_test_fixture.h"

namespace webtest {

struct Player {
  std::string name;  // CP437, as stored
  std::string gold;
  std::string experience;
  std::string level;
  std::string date;
};

// The King first, then the players from the richest down.
inline const std::vector<Player>& Roster() {
  static const std::vector<Player> roster = {
      {"Arthur \x9c Co", "99000", "25000", "Lord", "12-19-2026"},
      {"<script>/*", "90000", "20000", "Lord", "12-18-2026"},
      {"*/document.title='PWNED'/*", "80000", "19000", "Lord", "12-17-2026"},
      {"*/</script>", "70000", "18000", "Lord", "12-16-2026"},
      {"<img src=x onerror=alert(1)>", "60000", "17000", "Lord", "12-15-2026"},
      {"Tom & \"Jerry\" O'Neil \\ x", "50000", "16000", "Lord", "12-14-2026"},
      {"\x8eGIR M\x81\xe1IG", "40000", "15000", "Lord", "12-13-2026"},
      {"</td></tr></table>", "30000", "14000", "Knight", "12-12-2026"},
      {"Percival", "20000", "13000", "Knight", "12-11-2026"},
      {"Lady Elaine", "10000", "12000", "Myrmidon", "12-10-2026"},
      {"Gareth", "9000", "11000", "Myrmidon", "12-09-2026"},
      {"Kay", "8000", "10000", "Swordsman", "12-08-2026"},
      {"Bors", "7000", "9000", "Warrior", "12-07-2026"},
      {"Tristan", "6000", "8000", "Squire", "12-06-2026"},
      {"Galahad", "5000", "7000", "Peasant", "01-02-2027"},
      {"Mordred", "10", "20", "Peasant", "01-01-2027"},  // place 16
  };
  return roster;
}

// PLAYERS.DAT for the roster, the King in the middle of the file, and a
// King's list of two reigns (the second open).
inline void WriteRoster(kingtest::GameFixture& f) {
  std::string players;
  const std::vector<Player>& r = Roster();
  for (std::size_t i = r.size(); i-- > 0;) {
    players += kingtest::PlayerBytes(r[i].name, r[i].gold, r[i].experience, r[i].level, i == 0 ? "Y" : "N", r[i].date);
  }
  f.WritePlayers(players);
  f.WriteKingsList(kingtest::EntryBytes("Old King Cole", "40000", "9000", "12", "11-01-2026") +
                   kingtest::EntryBytes(r[0].name, "99000", "25000", "C", "11-13-2026"));
}

}  // namespace webtest
