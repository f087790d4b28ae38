// The league commands of the admin tool.
#include "league_commands.h"

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <map>
#include <stdexcept>

#include "doorkit/text_utils.h"
#include "game/league/league_config.h"
#include "game/league/league_exchange.h"
#include "game/league/league_packet.h"
#include "game/league/league_store.h"
#include "failure_text.h"
#include "installation.h"
#include "platform/files.h"
#include "platform/hmac.h"

namespace admin {
namespace {
namespace fs = std::filesystem;
namespace lg = velmorathane::league;

const std::map<std::string, std::string> kLeagueHelp = {
    {"new",
     "usage: velmorathane-admin league new DIR --name NAME --tag TAG --address ADDRESS --inbound FOLDER [--force]\n"
     "Makes this installation the hub of a new league NAME (1-40 characters) in season 1: writes\n"
     "DIR/LEAGUE.CFG (owner-only) with this board's TAG (1-8 of A-Z 0-9, shown beside its players),\n"
     "its FTN ADDRESS (zone:net/node) and the FOLDER where the mailer puts what members send.\n"},
    {"add",
     "usage: velmorathane-admin league add DIR --tag TAG --address ADDRESS --outbox FOLDER\n"
     "On the hub: adds the member board TAG at ADDRESS with a new key; FOLDER is the mailer's file\n"
     "box for that member. Prints the command its sysop runs to join (it holds the member's key:\n"
     "hand it over privately).\n"},
    {"join",
     "usage: velmorathane-admin league join DIR --name NAME --hub TAG ADDRESS --tag TAG --key KEY\n"
     "                                       --outbound FOLDER --inbound FOLDER [--season N] [--address ADDRESS]\n"
     "On a member: writes DIR/LEAGUE.CFG (owner-only) from the lines the hub's sysop gave you.\n"
     "--outbound is the mailer's file box for the hub, --inbound where the mailer puts what it sends.\n"},
    {"exchange",
     "usage: velmorathane-admin league exchange DIR\n"
     "Imports every league packet in the inbound, sends this board's standings (on the hub: every\n"
     "board's to each member) and writes LEAGUE.ANS and LEAGUE.ASC. Run it from the BBS's event\n"
     "scheduler, before and after the mailer's poll. Refused packets go to \"bad\" beside the inbound.\n"},
    {"standings",
     "usage: velmorathane-admin league standings DIR\n"
     "Prints the league table as this board now knows it: the High King, then one line a player\n"
     "(place, name, tag, level, gold, experience), then the hall of seasons.\n"},
    {"season",
     "usage: velmorathane-admin league season DIR\n"
     "On the hub: ends the season (its High King and top three go to the hall of seasons) and begins\n"
     "the next; the hub's packets carry it to the members. Local games are not reset.\n"},
};

struct Parsed {
  std::vector<std::string> positional;
  std::map<std::string, std::vector<std::string>> options;
  bool help = false;
};

// --name takes one value, --hub two, --force none.
Parsed Parse(const std::vector<std::string>& args) {
  static const std::map<std::string, int> kArity = {
      {"--name", 1},    {"--tag", 1},     {"--address", 1}, {"--inbound", 1}, {"--outbound", 1},
      {"--outbox", 1},  {"--key", 1},     {"--season", 1},  {"--hub", 2},     {"--force", 0},
  };
  Parsed p;
  for (std::size_t i = 2; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") {
      p.help = true;
      continue;
    }
    if (a.rfind("--", 0) != 0) {
      p.positional.push_back(a);
      continue;
    }
    const auto arity = kArity.find(a);
    if (arity == kArity.end()) throw Usage("unknown option " + a);
    std::vector<std::string> values;
    for (int n = 0; n < arity->second; ++n) {
      if (++i >= args.size()) throw Usage(a + " needs " + std::to_string(arity->second) + " value(s)");
      values.push_back(args[i]);
    }
    p.options[a] = values;
  }
  return p;
}

std::string Need(const Parsed& p, const std::string& option, std::size_t index = 0) {
  const auto it = p.options.find(option);
  if (it == p.options.end()) throw Usage(option + " is needed");
  return it->second[index];
}

std::string Installation(const Parsed& p) {
  if (p.positional.size() != 1) throw Usage("expected the installation folder DIR");
  if (!platform::DirectoryExists(p.positional[0])) {
    throw platform::FileError(static_cast<int>(std::errc::no_such_file_or_directory), "cannot open the directory",
                              p.positional[0]);
  }
  return p.positional[0];
}

std::string ConfigPath(const std::string& dir) { return (fs::path(dir) / lg::kConfigName).string(); }

lg::Config ReadConfig(const std::string& dir) {
  return lg::ParseConfig(platform::ReadFile(platform::ResolveFileName(ConfigPath(dir))));
}

// The config is written only once it reads back as the same. The folders it
// names are made, since a mailer refuses to start without its boxes.
void WriteConfig(const std::string& dir, const lg::Config& config) {
  const std::string text = lg::FormatConfig(config);
  lg::ParseConfig(text);
  platform::ReplacePrivateFile(ConfigPath(dir), text);
  std::error_code ec;
  fs::create_directories(config.inbound, ec);
  if (!config.outbound.empty()) fs::create_directories(config.outbound, ec);
  for (const lg::MemberLink& m : config.members) fs::create_directories(m.outbox, ec);
}

void Check(bool ok, const std::string& why) {
  if (!ok) throw Usage(why);
}

std::string Absolute(const std::string& folder) {
  std::error_code ec;
  const fs::path path = fs::absolute(folder, ec);
  return ec ? folder : path.lexically_normal().string();
}

int New(const Parsed& p, std::ostream& out) {
  const std::string dir = Installation(p);
  if (platform::FileExists(ConfigPath(dir)) && p.options.count("--force") == 0) {
    throw std::runtime_error(ConfigPath(dir) + ": a league is already set up here (use --force to replace it)");
  }
  lg::Config c;
  c.role = lg::Role::Hub;
  c.league = Need(p, "--name");
  c.tag = Need(p, "--tag");
  c.address = Need(p, "--address");
  c.inbound = Absolute(Need(p, "--inbound"));
  Check(lg::ValidLeagueName(c.league), "a league name is 1-40 printable characters");
  Check(lg::ValidTag(c.tag), "a tag is 1-8 of A-Z and 0-9");
  Check(lg::ValidAddress(c.address), "an address is zone:net/node[.point][@domain]");
  WriteConfig(dir, c);
  out << "the league \"" << c.league << "\" begins in season 1 with " << c.tag << " as its hub\n";
  out << "add members with: velmorathane-admin league add " << dir << " --tag TAG --address ADDRESS --outbox FOLDER\n";
  return 0;
}

int Add(const Parsed& p, std::ostream& out) {
  const std::string dir = Installation(p);
  lg::Config c = ReadConfig(dir);
  if (c.role != lg::Role::Hub) throw std::runtime_error("members are added on the hub");
  lg::MemberLink m;
  m.tag = Need(p, "--tag");
  m.address = Need(p, "--address");
  m.outbox = Absolute(Need(p, "--outbox"));
  Check(lg::ValidTag(m.tag), "a tag is 1-8 of A-Z and 0-9");
  Check(lg::ValidAddress(m.address), "an address is zone:net/node[.point][@domain]");
  Check(m.tag != c.tag, "the tag " + m.tag + " is the hub's own");
  for (const lg::MemberLink& other : c.members) Check(other.tag != m.tag, "the tag " + m.tag + " is taken");
  m.key = platform::RandomBytes(lg::kKeyBytes);
  c.members.push_back(m);
  WriteConfig(dir, c);
  // The one place a key is shown: the member's sysop needs it, once.
  out << "added " << m.tag << " (" << m.address << "). Give its sysop this line privately; it holds the key:\n\n";
  out << "  velmorathane-admin league join DIR --name \"" << c.league << "\" --hub " << c.tag << " "
      << (c.address.empty() ? "ADDRESS" : c.address) << " --tag " << m.tag << " --key " << lg::HexText(m.key)
      << " --season " << c.season << " --address " << m.address << " --outbound FOLDER --inbound FOLDER\n\n";
  out << "(--outbound: its mailer's file box for the hub; --inbound: where its mailer puts what the hub sends)\n";
  return 0;
}

int Join(const Parsed& p, std::ostream& out) {
  const std::string dir = Installation(p);
  if (platform::FileExists(ConfigPath(dir)) && p.options.count("--force") == 0) {
    throw std::runtime_error(ConfigPath(dir) + ": a league is already set up here (use --force to replace it)");
  }
  lg::Config c;
  c.role = lg::Role::Member;
  c.league = Need(p, "--name");
  c.hubTag = Need(p, "--hub", 0);
  c.hubAddress = Need(p, "--hub", 1);
  c.tag = Need(p, "--tag");
  c.outbound = Absolute(Need(p, "--outbound"));
  c.inbound = Absolute(Need(p, "--inbound"));
  if (p.options.count("--address")) c.address = Need(p, "--address");
  if (p.options.count("--season")) {
    const auto season = lintrove::WholeNumber(Need(p, "--season"));
    Check(season && *season >= 1 && *season <= 1000000000, "a season is 1 or more");
    c.season = *season;
  }
  const auto key = lg::HexBytes(Need(p, "--key"));
  Check(key && key->size() == lg::kKeyBytes, "the key is the 64 hex digits the hub's sysop gave you");
  c.key = *key;
  Check(lg::ValidLeagueName(c.league), "a league name is 1-40 printable characters");
  Check(lg::ValidTag(c.tag) && lg::ValidTag(c.hubTag), "a tag is 1-8 of A-Z and 0-9");
  Check(lg::ValidAddress(c.hubAddress), "the hub's address is zone:net/node[.point][@domain]");
  Check(c.address.empty() || lg::ValidAddress(c.address), "an address is zone:net/node[.point][@domain]");
  Check(c.tag != c.hubTag, "the member's tag is the hub's");
  WriteConfig(dir, c);
  out << c.tag << " joined \"" << c.league << "\"; run velmorathane-admin league exchange " << dir
      << " from the BBS's event scheduler\n";
  return 0;
}

lg::ExchangeTime Now() {
  lg::ExchangeTime t;
  const std::time_t now = std::time(nullptr);
  t.unixSeconds = static_cast<std::int64_t>(now);
  t.utcText = lg::UtcText(t.unixSeconds);
  const std::tm local = *std::localtime(&now);
  t.local = {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, 0};
  return t;
}

int Exchange(const Parsed& p, std::ostream& out) {
  const std::string dir = Installation(p);
  const lg::ExchangeReport r = lg::RunExchange(dir, DataDirectoryOf(dir), Now());
  out << "imported " << r.imported << " packet(s) (" << r.newer << " newer snapshot(s)), refused " << r.refused
      << ", sent " << r.exported << "\n";
  for (const std::string& refusal : r.refusals) out << "  refused " << refusal << "\n";
  return 0;
}

std::string Column(const std::string& text, std::size_t width) { return lintrove::FitText(text, width) + "  "; }

int Standings(const Parsed& p, std::ostream& out) {
  const std::string dir = Installation(p);
  const lg::Config c = ReadConfig(dir);
  const lg::State state = lg::LoadInstallationState(dir);
  const lg::Standings t = lg::ComputeStandings(state);
  out << c.league << ", season " << state.season << "\n";
  if (t.hasHighKing) {
    out << "High King: " << t.highKing.player.name << " of " << t.highKing.tag << ", " << t.highKing.player.gold
        << " gold, " << t.highKing.player.experience << " experience\n";
  } else {
    out << "High King: none yet\n";
  }
  out << "last changed: " << (t.changed.empty() ? "never" : t.changed) << "\n";
  int place = 0;
  for (const lg::Entry& e : t.players) {
    char number[16];
    std::snprintf(number, sizeof number, "%3d. ", ++place);
    const std::string line = number + Column(e.player.name, 30) + Column(e.tag, 8) + Column(e.player.level, 10) +
                             Column(e.player.gold, 7) + e.player.experience;
    out << lintrove::TrimRight(line) << "\n";
  }
  for (const lg::HallEntry& h : state.hall) {
    out << "season " << h.season << ": High King "
        << (h.hasKing ? h.king.player.name + " of " + h.king.tag + ", " + h.king.player.gold + " gold" : "none");
    for (std::size_t i = 0; i < h.top.size(); ++i) {
      out << (i == 0 ? "; top: " : ", ") << h.top[i].player.name << " of " << h.top[i].tag;
    }
    out << "\n";
  }
  return 0;
}

int Season(const Parsed& p, std::ostream& out) {
  const std::string dir = Installation(p);
  out << "season " << lg::BeginNextSeason(dir) << " has begun; the next exchange carries it to the members\n";
  return 0;
}

bool Writable(const std::string& folder) {
  const fs::path probe = fs::path(folder) / ".velmorathane-doctor-probe";
  try {
    platform::ReplaceFile(probe.string(), "");
  } catch (const platform::FileError&) {
    return false;
  }
  std::error_code ec;
  fs::remove(probe, ec);
  return true;
}

void CheckFolder(std::vector<LeagueFinding>& found, const std::string& label, const std::string& folder,
                 const std::string& what) {
  if (!platform::DirectoryExists(folder)) {
    found.push_back({label, folder + " (missing)", "the league's " + what + " " + folder + " does not exist",
                     "create it and name the same folder in the mailer's configuration"});
  } else if (!Writable(folder)) {
    found.push_back({label, folder + " (not writable)", "the league's " + what + " " + folder + " is not writable",
                     "let the user the scheduler runs the exchange as write to it"});
  } else {
    found.push_back({label, folder, "", ""});
  }
}

}  // namespace

int RunLeagueCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  using Handler = int (*)(const Parsed&, std::ostream&);
  static const std::map<std::string, Handler> kCommands = {
      {"new", New}, {"add", Add}, {"join", Join}, {"exchange", Exchange}, {"standings", Standings}, {"season", Season},
  };
  try {
    const std::string name = args.size() > 1 ? args[1] : "";
    const auto it = kCommands.find(name);
    if (it == kCommands.end()) {
      if (name.empty() || name == "--help" || name == "-h") {
        out << "usage: velmorathane-admin league new|add|join|exchange|standings|season ... (each takes --help)\n";
        return name.empty() ? 2 : 0;
      }
      throw Usage("unknown command \"league " + lintrove::CleanName(name) + "\"");
    }
    const Parsed p = Parse(args);
    if (p.help) {
      out << kLeagueHelp.at(name);
      return 0;
    }
    return it->second(p, out);
  } catch (...) {
    return ReportFailure(std::current_exception(), err,
                         "velmorathane-admin league " + (args.size() > 1 ? args[1] : "") + " --help");
  }
}

std::vector<LeagueFinding> CheckLeague(const std::string& installation) {
  std::vector<LeagueFinding> found;
  const std::string path = platform::ResolveFileName(ConfigPath(installation));
  if (!platform::FileExists(path)) return found;
  lg::Config c;
  try {
    c = lg::ParseConfig(platform::ReadFile(path));
  } catch (const std::exception& e) {
    found.push_back({"league", "LEAGUE.CFG cannot be used", e.what(), "correct the line, or set it up again with league new or league join"});
    return found;
  }
  found.push_back({"league", c.league + ", " + (c.role == lg::Role::Hub ? "hub " : "member ") + c.tag, "", ""});
  if (!platform::HmacAvailable()) {
    found.push_back({"", "", "this build cannot sign league packets (no libsodium)", "use a release build of the door"});
  }
  if (platform::OthersMayRead(path)) {
    found.push_back({"", "", "LEAGUE.CFG holds keys and others may read it", "chmod 600 LEAGUE.CFG"});
  }
  CheckFolder(found, "  inbound", c.inbound, "inbound");
  if (c.role == lg::Role::Member) {
    CheckFolder(found, "  outbound", c.outbound, "outbound file box");
  } else {
    for (const lg::MemberLink& m : c.members) CheckFolder(found, "  to " + m.tag, m.outbox, "file box for " + m.tag);
    if (c.members.empty()) found.push_back({"", "", "the league has no members yet", "velmorathane-admin league add"});
  }
  try {
    const lg::State state = lg::LoadInstallationState(installation);
    found.push_back({"  season", std::to_string(state.season) + ", " + std::to_string(state.boards.size()) +
                                     " board(s) known",
                     "", ""});
  } catch (const std::exception& e) {
    found.push_back({"", "", e.what(), "remove LEAGUE.DAT: the next exchanges fill it again"});
  }
  return found;
}

}  // namespace admin
