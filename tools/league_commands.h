// velmorathane-admin league ...: setting up a league (new, add, join), the
// exchange the BBS's scheduler runs, the standings as this board knows them,
// and a new season; and the doctor's look at an installation's league.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace admin {

// args begins with "league"; returns the exit status.
int RunLeagueCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

struct LeagueFinding {
  std::string label;    // a line the doctor shows ("" for none)
  std::string value;
  std::string problem;  // "" when none
  std::string fix;
};
// What the doctor reports of the league in the installation folder; nothing
// when it has no LEAGUE.CFG.
std::vector<LeagueFinding> CheckLeague(const std::string& installation);

}  // namespace admin
