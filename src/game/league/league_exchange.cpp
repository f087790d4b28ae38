// The exchange: import, own snapshot, store, clean up, export.
#include "game/league/league_exchange.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "doorkit/sysop_log.h"
#include "doorkit/text_utils.h"
#include "game/league/league_packet.h"
#include "game/league/league_screen.h"
#include "platform/files.h"

namespace velmorathane::league {
namespace {
namespace fs = std::filesystem;

constexpr std::size_t kSequenceDigits = 16;

std::string Join(const std::string& folder, const std::string& name) { return (fs::path(folder) / name).string(); }

std::string PacketName(const std::string& from, const std::string& to, std::uint64_t number) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string hex(kSequenceDigits, '0');
  for (std::size_t i = 0; i < kSequenceDigits; ++i) hex[kSequenceDigits - 1 - i] = kDigits[(number >> (4 * i)) & 15];
  return from + "-" + to + "-" + hex + ".VLP";
}

std::string Stamp(const platform::LocalTime& t) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year % 10000, t.month % 100, t.day % 100,
                t.hour % 100, t.minute % 100, t.second % 100);
  return text;
}

Config LoadConfig(const std::string& installation) {
  return ParseConfig(platform::ReadFile(platform::ResolveFileName(Join(installation, kConfigName))));
}

class Exchange {
 public:
  Exchange(const std::string& installation, const std::string& dataDir, const ExchangeTime& now)
      : installation_(installation), dataDir_(dataDir), now_(now), config_(LoadConfig(installation)),
        statePath_(Join(installation, kStateName)), state_(LoadState(statePath_)) {
    if (config_.role == Role::Hub) {
      for (const MemberLink& m : config_.members) keys_.push_back({m.tag, m.key});
      if (state_.season > config_.season) {
        throw std::runtime_error(std::string(kConfigName) + "'s season is older than " + kStateName + "'s");
      }
      if (config_.season > state_.season) CloseSeason(state_, config_.season);
    } else {
      keys_.push_back({config_.hubTag, config_.key});
      if (config_.season > state_.season) CloseSeason(state_, config_.season);
    }
  }

  ExchangeReport Run() {
    Import();
    RefreshOwnSnapshot();
    state_.exported = std::max<std::uint64_t>(state_.exported + 1, static_cast<std::uint64_t>(now_.unixSeconds));
    StoreState(statePath_, state_);
    // Only now that their content is stored may the packets go.
    for (const std::string& path : stored_) {
      std::error_code ec;
      fs::remove(path, ec);
    }
    Export();
    WriteLeagueBulletins(dataDir_, state_);
    return report_;
  }

 private:
  void Import() {
    const std::string inbound = config_.inbound;
    std::error_code ec;
    if (!fs::is_directory(inbound, ec)) {
      throw platform::FileError(static_cast<int>(std::errc::no_such_file_or_directory), "cannot open the inbound",
                                inbound);
    }
    std::vector<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(inbound, ec)) {
      const std::string name = e.path().filename().string();
      if (e.is_regular_file(ec) && IsPacketName(name)) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) ImportOne(name, Join(inbound, name));
  }

  void ImportOne(const std::string& name, const std::string& path) {
    std::int64_t size = 0;
    try {
      size = platform::FileSize(path);
    } catch (const platform::FileError&) {
      return;  // gone meanwhile
    }
    if (size > static_cast<std::int64_t>(kMaxPacketBytes)) return Refuse(name, path, "oversized");
    std::string bytes;
    try {
      bytes = platform::ReadFile(path);
    } catch (const platform::FileError&) {
      return;
    }
    PacketReading reading = ReadPacket(bytes, keys_);
    if (!reading.accepted) return Refuse(name, path, reading.refusal);
    const Packet& p = reading.packet;
    if (p.league != config_.league) return Refuse(name, path, "another league");
    std::string why = config_.role == Role::Hub ? CheckFromMember(p, reading.signer) : CheckFromHub(p);
    if (!why.empty()) return Refuse(name, path, why);
    if (config_.role == Role::Member) {
      if (p.season > state_.season) {
        state_.boards.clear();
        state_.season = p.season;
      }
      state_.hall = p.hall;
    }
    for (const Snapshot& s : p.boards) {
      if (config_.role == Role::Member && s.tag == config_.tag) continue;  // our own is ours to say
      if (MergeSnapshot(state_, s)) ++report_.newer;
    }
    stored_.push_back(path);
    ++report_.imported;
  }

  std::string CheckFromMember(const Packet& p, std::size_t signer) const {
    const bool known = std::any_of(config_.members.begin(), config_.members.end(),
                                   [&](const MemberLink& m) { return m.tag == p.from; });
    if (!known) return "unknown tag " + p.from;
    if (keys_[signer].tag != p.from) return "from " + p.from + " but signed with the key of " + keys_[signer].tag;
    if (p.to != config_.tag) return "addressed to " + p.to + ", not to this hub";
    if (p.season < state_.season) return "older season " + std::to_string(p.season);
    if (p.season > state_.season) return "season " + std::to_string(p.season) + ", which the hub has not begun";
    if (p.boards.size() != 1 || p.boards[0].tag != p.from || !p.hall.empty()) {
      return "malformed: a member sends its own snapshot alone";
    }
    return {};
  }

  std::string CheckFromHub(const Packet& p) const {
    if (p.from != config_.hubTag) return "unknown tag " + p.from;
    if (p.to != config_.tag) return "addressed to " + p.to + ", not to this board";
    if (p.season < state_.season) return "older season " + std::to_string(p.season);
    return {};
  }

  void Refuse(const std::string& name, const std::string& path, const std::string& why) {
    const std::string bad = BadFolderFor(config_.inbound);
    std::error_code ec;
    fs::create_directories(bad, ec);
    std::string where = Join(bad, name);
    try {
      platform::RenameFile(path, where);
    } catch (const platform::FileError&) {
      // A packet that cannot be moved is removed, so it is not refused again each round.
      fs::remove(path, ec);
      where = "(removed: bad cannot be written)";
    }
    ++report_.refused;
    report_.refusals.push_back(name + ": " + why);
    try {
      lintrove::AppendSysopLog(Join(installation_, lintrove::kSysopLogName),
                               Stamp(now_.local) + " LEAGUE refused packet=\"" + name + "\" reason=\"" +
                                   lintrove::CleanName(why) + "\" moved=\"" + where + "\"");
    } catch (const platform::FileError&) {
      // The exchange goes on without its log, as a session does.
    }
  }

  void RefreshOwnSnapshot() {
    const std::string players = platform::ResolveFileName(dataDir_ + "PLAYERS.DAT");
    Snapshot local = LocalSnapshot(players);
    local.tag = config_.tag;
    const auto own = std::find_if(state_.boards.begin(), state_.boards.end(),
                                  [&](const Snapshot& s) { return s.tag == config_.tag; });
    if (own != state_.boards.end() && SameStandings(*own, local)) return;
    state_.ownSequence =
        std::max<std::uint64_t>(state_.ownSequence + 1, static_cast<std::uint64_t>(now_.unixSeconds));
    local.sequence = state_.ownSequence;
    local.changed = now_.utcText;
    if (own != state_.boards.end()) {
      *own = local;
    } else {
      MergeSnapshot(state_, local);
    }
  }

  void Export() {
    if (config_.role == Role::Member) {
      Packet p{config_.league, state_.season, config_.tag, config_.hubTag, {}, {}};
      for (const Snapshot& s : state_.boards) {
        if (s.tag == config_.tag) p.boards.push_back(s);
      }
      Send(config_.outbound, p, config_.key);
      return;
    }
    for (const MemberLink& m : config_.members) {
      Packet p{config_.league, state_.season, config_.tag, m.tag, state_.boards, state_.hall};
      Send(m.outbox, p, m.key);
    }
  }

  // Written under a temporary name beginning with a dot (which mailers do not
  // send) and renamed when complete; an older packet of ours for the same
  // recipient still waiting there is removed, so an outbox never grows.
  void Send(const std::string& folder, const Packet& p, const std::string& key) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    const std::string prefix = p.from + "-" + p.to + "-";
    const std::string name = PacketName(p.from, p.to, state_.exported);
    for (const fs::directory_entry& e : fs::directory_iterator(folder, ec)) {
      const std::string old = e.path().filename().string();
      if (old != name && IsPacketName(old) && lintrove::UpperCase(old).rfind(prefix, 0) == 0) fs::remove(e.path(), ec);
    }
    platform::ReplaceFile(Join(folder, name), WritePacket(p, key));
    ++report_.exported;
  }

  std::string installation_;
  std::string dataDir_;
  ExchangeTime now_;
  Config config_;
  std::string statePath_;
  State state_;
  std::vector<SigningKey> keys_;
  std::vector<std::string> stored_;
  ExchangeReport report_;
};

}  // namespace

bool IsPacketName(const std::string& fileName) {
  const std::string name = lintrove::UpperCase(fileName);
  if (name.size() < 4 || name.substr(name.size() - 4) != ".VLP") return false;
  const std::string stem = name.substr(0, name.size() - 4);
  const std::size_t first = stem.find('-');
  const std::size_t second = first == std::string::npos ? first : stem.find('-', first + 1);
  if (second == std::string::npos) return false;
  const std::string digits = stem.substr(second + 1);
  return ValidTag(stem.substr(0, first)) && ValidTag(stem.substr(first + 1, second - first - 1)) &&
         digits.size() == kSequenceDigits && digits.find_first_not_of("0123456789ABCDEF") == std::string::npos;
}

ExchangeReport RunExchange(const std::string& installation, const std::string& dataDir, const ExchangeTime& now) {
  return Exchange(installation, dataDir, now).Run();
}

std::int64_t BeginNextSeason(const std::string& installation) {
  Config config = LoadConfig(installation);
  if (config.role != Role::Hub) throw std::runtime_error("only the hub begins a season");
  const std::string statePath = Join(installation, kStateName);
  State state = LoadState(statePath);
  if (state.season < config.season) CloseSeason(state, config.season);  // an earlier roll cut short
  ++config.season;
  // LEAGUE.CFG first: should the state not follow, the next exchange closes
  // the season from it.
  platform::ReplacePrivateFile(Join(installation, kConfigName), FormatConfig(config));
  CloseSeason(state, config.season);
  StoreState(statePath, state);
  return config.season;
}

State LoadInstallationState(const std::string& installation) { return LoadState(Join(installation, kStateName)); }

std::string UtcText(std::int64_t unixSeconds) {
  // Days since 1970-01-01 to a civil date (the proleptic Gregorian calendar).
  std::int64_t days = unixSeconds / 86400;
  std::int64_t seconds = unixSeconds % 86400;
  if (seconds < 0) {
    seconds += 86400;
    --days;
  }
  days += 719468;
  const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const std::int64_t dayOfEra = days - era * 146097;
  const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const std::int64_t mp = (5 * dayOfYear + 2) / 153;
  const std::int64_t day = dayOfYear - (153 * mp + 2) / 5 + 1;
  const std::int64_t month = mp < 10 ? mp + 3 : mp - 9;
  const std::int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d UTC", static_cast<int>(year % 10000),
                static_cast<int>(month), static_cast<int>(day), static_cast<int>(seconds / 3600),
                static_cast<int>(seconds % 3600 / 60));
  return text;
}

}  // namespace velmorathane::league
