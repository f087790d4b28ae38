// Reading and writing LEAGUE.CFG: one "word value" a line, # for comments.
#include "game/league/league_config.h"

#include <filesystem>
#include <stdexcept>

#include "doorkit/text_utils.h"
#include "game/league/league_packet.h"
#include "game/league/league_types.h"

namespace velmorathane::league {
namespace {

bool Digits(std::string_view text) {
  return !text.empty() && text.size() <= 5 && text.find_first_not_of("0123456789") == std::string_view::npos;
}

std::string Key(std::string_view hex, const std::string& where) {
  const auto key = HexBytes(hex);
  if (!key || key->size() != kKeyBytes) throw std::runtime_error(where + ": a key is 64 hex digits");
  return *key;
}

// "word rest of line"
std::pair<std::string_view, std::string_view> Split(std::string_view line) {
  const std::size_t space = line.find(' ');
  if (space == std::string_view::npos) return {line, {}};
  return {line.substr(0, space), line.substr(space + 1)};
}

}  // namespace

bool ValidAddress(std::string_view a) {
  const std::size_t at = a.find('@');
  if (at != std::string_view::npos) {
    const std::string_view domain = a.substr(at + 1);
    if (domain.empty() || domain.size() > 16 ||
        domain.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789") !=
            std::string_view::npos) {
      return false;
    }
    a = a.substr(0, at);
  }
  const std::size_t colon = a.find(':');
  const std::size_t slash = a.find('/');
  if (colon == std::string_view::npos || slash == std::string_view::npos || slash < colon) return false;
  std::string_view node = a.substr(slash + 1);
  const std::size_t dot = node.find('.');
  if (dot != std::string_view::npos) {
    if (!Digits(node.substr(dot + 1))) return false;
    node = node.substr(0, dot);
  }
  return Digits(a.substr(0, colon)) && Digits(a.substr(colon + 1, slash - colon - 1)) && Digits(node);
}

std::string BadFolderFor(const std::string& inbound) {
  std::filesystem::path in(inbound);
  if (!in.has_filename()) in = in.parent_path();
  return (in.parent_path() / "bad").string();
}

Config ParseConfig(std::string_view text) {
  Config c;
  bool haveRole = false;
  int number = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::string where = std::string(kConfigName) + " line " + std::to_string(number);
    if (line.empty() || line[0] == '#') continue;
    const auto [word, value] = Split(line);
    if (word == "league") {
      if (!ValidLeagueName(value)) throw std::runtime_error(where + ": a league name is 1-40 printable characters");
      c.league = std::string(value);
    } else if (word == "role") {
      if (value != "hub" && value != "member") throw std::runtime_error(where + ": the role is hub or member");
      c.role = value == "hub" ? Role::Hub : Role::Member;
      haveRole = true;
    } else if (word == "tag") {
      if (!ValidTag(value)) throw std::runtime_error(where + ": a tag is 1-8 of A-Z and 0-9");
      c.tag = std::string(value);
    } else if (word == "address") {
      if (!ValidAddress(value)) throw std::runtime_error(where + ": an address is zone:net/node[.point][@domain]");
      c.address = std::string(value);
    } else if (word == "season") {
      const auto season = lintrove::WholeNumber(value);
      if (!season || *season < 1 || *season > 1000000000) throw std::runtime_error(where + ": a season is 1 or more");
      c.season = *season;
    } else if (word == "inbound") {
      c.inbound = std::string(value);
    } else if (word == "outbound") {
      c.outbound = std::string(value);
    } else if (word == "key") {
      c.key = Key(value, where);
    } else if (word == "hub") {
      const auto [tag, address] = Split(value);
      if (!ValidTag(tag) || !ValidAddress(address)) throw std::runtime_error(where + ": hub TAG ADDRESS");
      c.hubTag = std::string(tag);
      c.hubAddress = std::string(address);
    } else if (word == "member") {
      const auto [tag, rest] = Split(value);
      const auto [address, rest2] = Split(rest);
      const auto [key, outbox] = Split(rest2);
      if (!ValidTag(tag) || !ValidAddress(address) || outbox.empty()) {
        throw std::runtime_error(where + ": member TAG ADDRESS KEY OUTBOX");
      }
      for (const MemberLink& m : c.members) {
        if (m.tag == tag) throw std::runtime_error(where + ": the tag " + std::string(tag) + " is taken");
      }
      if (c.members.size() + 1 == kMaxMembers) throw std::runtime_error(where + ": the league is full");
      c.members.push_back({std::string(tag), std::string(address), Key(key, where), std::string(outbox)});
    } else {
      throw std::runtime_error(where + ": unknown word \"" + lintrove::CleanName(word) + "\"");
    }
  }
  const std::string file = kConfigName;
  if (c.league.empty() || !haveRole || c.tag.empty() || c.inbound.empty()) {
    throw std::runtime_error(file + ": league, role, tag and inbound are needed");
  }
  if (c.role == Role::Member && (c.hubTag.empty() || c.key.empty() || c.outbound.empty())) {
    throw std::runtime_error(file + ": a member needs hub, key and outbound");
  }
  for (const MemberLink& m : c.members) {
    if (m.tag == c.tag) throw std::runtime_error(file + ": the hub's own tag " + c.tag + " is also a member's");
  }
  return c;
}

std::string FormatConfig(const Config& c) {
  std::string out = "# Velmorathane league. Keep this file private: it holds the league's keys.\n";
  out += "league " + c.league + "\n";
  out += std::string("role ") + (c.role == Role::Hub ? "hub" : "member") + "\n";
  out += "tag " + c.tag + "\n";
  if (!c.address.empty()) out += "address " + c.address + "\n";
  out += "inbound " + c.inbound + "\n";
  if (c.role == Role::Hub) {
    out += "season " + std::to_string(c.season) + "\n";
    for (const MemberLink& m : c.members) {
      out += "member " + m.tag + " " + m.address + " " + HexText(m.key) + " " + m.outbox + "\n";
    }
  } else {
    out += "hub " + c.hubTag + " " + c.hubAddress + "\n";
    out += "key " + HexText(c.key) + "\n";
    out += "outbound " + c.outbound + "\n";
  }
  return out;
}

}  // namespace velmorathane::league
