// Three installations in a league on one disk: the hub HUB and the members
// ALPHA and BETA, each with its data folder, inbound and file boxes, and a
// mailer that carries what waits in the boxes to the inbounds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/league/league_exchange.h"
#include "support/door_fixture.h"

namespace velmorathane::testing {

class LeagueBoards {
 public:
  LeagueBoards();

  static const std::vector<std::string>& Boards();  // "hub", "alpha", "beta"
  std::string Dir(const std::string& board) const { return dir.File(board); }
  std::string Inbound(const std::string& board) const { return Dir(board) + "/in"; }
  std::string Bad(const std::string& board) const { return Dir(board) + "/bad"; }
  // Folders the mailer sends from: a member's box for the hub; the hub's box for a member.
  std::string Outbox(const std::string& board) const;
  std::string HubBoxFor(const std::string& member) const;
  std::string Key(const std::string& member) const;

  // PLAYERS.DAT of the board: (name, gold) pairs, the King marked by a leading '*'.
  void SetPlayers(const std::string& board, const std::vector<std::pair<std::string, int>>& players);

  // One exchange on the board, a minute after the last.
  league::ExchangeReport Exchange(const std::string& board);
  // The mailer: every complete file waiting in a box moves to its inbound.
  // Members left out are offline: their files stay where they are.
  void Carry(const std::vector<std::string>& offline = {});
  // Members export, the mailer carries, the hub exchanges, the mailer
  // carries, the members import.
  void Round(const std::vector<std::string>& offline = {});

  // The standings as the board shows them: High King, table and hall.
  std::string Table(const std::string& board) const;
  league::State State(const std::string& board) const { return league::LoadInstallationState(Dir(board)); }
  // The names of the files in a folder ("" for none).
  std::vector<std::string> Files(const std::string& folder) const;

  testsupport::TempDir dir;
  std::int64_t clock = 1800000000;
};

}  // namespace velmorathane::testing
