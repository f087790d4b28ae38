// The game's state for the whole run: settings, the data-file paths, the current
// player, the reigning King's snapshot, the question order and the current
// question, the counters and flags, and the King's list and high-score tables.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "game/king_record.h"

namespace velmorathane {

// The five lines of SETUP.DAT; lines 2 and 5 are read and kept but nothing uses them.
struct GameSettings {
  std::string dataPath;
  std::string reservedLine2;
  std::string ansiBulletinPath;
  std::string asciiBulletinPath;
  std::string reservedLine5;
};

// Whether the current player took the crown in this play. Until the first right
// answer of the run nothing has been checked; a check without a crowning and a
// crowning are told apart from that (the King's list entry is refreshed only
// after a check without one).
enum class Crowning { NotChecked, NotCrowned, Crowned };

inline constexpr std::int16_t kQuestionOrderSize = 500;
inline constexpr std::int16_t kQuestionsPerDay = 10;

struct GameState {
  // Settings and the three data files (dataPath joined directly to the names).
  GameSettings settings;
  std::string questionFilePath;
  std::string playersFilePath;
  std::string kingsListFilePath;
  // The question file was not there when the run began (its first read creates it empty).
  bool questionFileWasAbsent = false;

  // Run and play control.
  std::int16_t questionsPerDay = kQuestionsPerDay;
  // Indices 1-500 are used; entry 0 is unused.
  std::vector<std::int16_t> questionOrder;
  std::int16_t orderPosition = 0;
  std::int16_t wantedNumber = 0;
  std::int16_t questionCount = 0;
  std::int16_t correctCount = 0;
  bool playedThisRun = false;
  bool playRequested = false;
  bool playedToday = false;
  std::int16_t savedColourMode = 0;

  // The current player. The texts are the fixed-width fields as read (or the
  // session's name for a new player), written back as they are; playerGold and
  // playerExperience are the working totals.
  std::string playerName;
  std::string levelTitle;
  std::string kingFlag;
  std::string lastPlayed;
  std::string goldText;
  std::string experienceText;
  float playerGold = 0.0F;
  float playerExperience = 0.0F;
  std::size_t playerRecordNumber = 0;  // 1-based; one past the last for a new player
  bool isNewPlayer = false;

  // The current question.
  std::string currentQuestion;  // 58 characters, padding included
  std::string currentAnswer;    // 58 characters, padding included; used trimmed
  std::string hintLine;
  std::int16_t tryNumber = 1;
  std::int16_t goldReward = 1000;
  std::int16_t experienceReward = 300;
  bool answeredRight = false;
  bool turnsUsedUp = false;
  Crowning becameKing = Crowning::NotChecked;

  // The reigning King as FindKing last found him in PLAYERS.DAT. The texts are
  // the fixed-width fields as read, trailing blanks included, written back into
  // his record as they are.
  bool kingExists = false;
  std::string kingName;
  std::string kingLevelTitle;
  std::string kingStoredFlag;
  std::string kingGoldText;
  std::string kingExperienceText;
  std::string kingLastPlayed;
  std::size_t kingRecordNumber = 0;  // 1-based
  // The King's share of this run's missed questions, paid when the play ends.
  float kingPendingGold = 0.0F;
  float kingPendingExperience = 0.0F;

  // The King's list while it is shown: every KINGSLST.DAT entry in file order,
  // each field as read. It grows with the file.
  std::vector<KingRecord> kingsList;

  // The high-score table: one 74-character line per ranked player, slot 0
  // unused, slots 1..highScoreCount filled. It grows with the player file.
  std::vector<std::string> highScoreLines;
  std::int32_t highScoreCount = 0;
  bool haveScores = false;
  // The table is being collected for the bulletins: no notice on the screen.
  bool collectingForBulletins = false;
};

}  // namespace velmorathane
