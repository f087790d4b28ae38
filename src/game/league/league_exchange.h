// One exchange, as the BBS's event scheduler runs it: import every complete
// packet in the inbound (refused ones moved to "bad" beside it with one line
// in VELMORATHANE.LOG), bring this board's own snapshot up to date, store the
// state, remove the imported packets, and write the outgoing ones (a member's
// snapshot for the hub; on the hub every board's newest for each member).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/league/league_config.h"
#include "game/league/league_store.h"
#include "platform/clock.h"

namespace velmorathane::league {

struct ExchangeTime {
  std::int64_t unixSeconds = 0;
  std::string utcText;  // "YYYY-MM-DD HH:MM UTC"
  platform::LocalTime local;  // for the log
};

struct ExchangeReport {
  int imported = 0;   // packets whose content is stored
  int refused = 0;    // moved to bad
  int newer = 0;      // snapshots that replaced an older one
  int exported = 0;   // packets written
  std::vector<std::string> refusals;  // "NAME: reason"
};

// Names of league packets: FROM-TO-<16 hex digits>.VLP, in any case. Anything
// else in an inbound (a mailer's partial file, our own temporaries) is not one.
bool IsPacketName(const std::string& fileName);

// Runs one exchange for the installation (LEAGUE.CFG, LEAGUE.DAT and
// VELMORATHANE.LOG there) whose player file is in dataDir (joined directly).
// Throws platform::FileError or std::runtime_error when it cannot run.
ExchangeReport RunExchange(const std::string& installation, const std::string& dataDir, const ExchangeTime& now);

// The hub begins the next season: LEAGUE.CFG's season goes up by one and the
// old season goes to the hall. Returns the new season.
std::int64_t BeginNextSeason(const std::string& installation);

// The state as this board now knows it (none stored yet: a fresh one).
State LoadInstallationState(const std::string& installation);

// The UTC time text the exchange and the standings use.
std::string UtcText(std::int64_t unixSeconds);

}  // namespace velmorathane::league
