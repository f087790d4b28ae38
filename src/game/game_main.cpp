// The game's start-up in its fixed order, the main loop, leaving and the fault trap.
#include "game/game_main.h"

#include <string>

#include "doorkit/continue_prompts.h"
#include "doorkit/display_text.h"
#include "doorkit/door_startup.h"
#include "doorkit/error_table.h"
#include "doorkit/input_field.h"
#include "doorkit/session_end.h"
#include "doorkit/session_over.h"
#include "doorkit/sysop_log.h"
#include "doorkit/text_utils.h"
#include "game/bulletins.h"
#include "game/data_file.h"
#include "game/game_settings.h"
#include "game/hint.h"
#include "game/king.h"
#include "game/play_screen.h"
#include "game/player_file.h"
#include "game/question_file.h"
#include "game/question_order.h"
#include "game/question_session.h"
#include "game/screens/screens.h"
#include "platform/files.h"

namespace velmorathane {

namespace {

constexpr std::size_t kHighScoreSlots = 501;


void RefuseWithoutAnsi(Game& game) {
  lintrove::ClearScreen(game.door);
  WriteAt(game, "This door program requires ANSI.SYS compatibility.", 1, 1, 7, 0);
  WriteAt(game, "Returning you back to the BBS...", 2, 1, 7, 0);
  Pause(game, 3);
  lintrove::EndSession(game.door, "Y");
}

// The BBS says the caller has no colour: ask, and play in colour on "Y".
void AskAboutColour(Game& game) {
  lintrove::ClearScreen(game.door);
  WriteAt(game, "The program has detected that your board setting is", 1, 1, 7, 0);
  WriteAt(game, "for a non-ANSI mode.  This door uses ANSI graphics.", 2, 1, 7, 0);
  WriteAt(game, "Therefore, you must have an ANSI compatiable system.", 3, 1, 7, 0);
  WriteAt(game, "Does your system support ANSI graphics?", 4, 1, 7, 0);
  WriteAt(game, "[Y] - Yes.  This means you can play.", 6, 1, 7, 0);
  WriteAt(game, "[N] - No.   Quits back to the BBS.", 7, 1, 7, 0);
  WriteAt(game, "Make your selection:  [ ]", 9, 1, 7, 0);
  std::string key;
  do {
    lintrove::InputField(game.door, 1, 0, 7, 0, 1, "", 13, 0, 9, 24, 1);
    key = lintrove::UpperCase(game.door.session.inputText);
  } while (key != "Y" && key != "N");
  if (key == "N") {
    lintrove::ClearScreen(game.door);
    lintrove::EndSession(game.door, "Y");
  }
  game.door.session.colourMode = lintrove::kTrue;
}

// A question file without a single question: the caller is told and goes back
// to the menu; nothing is stored. The sysop's log says which file and why.
void RefuseWithoutQuestions(Game& game) {
  const GameState& s = game.state;
  const std::string fault = s.questionFileWasAbsent ? "the file was missing (it is created empty)"
                                                    : QuestionFileFault(ReadDataFile(s.questionFilePath));
  lintrove::NoteError(game.door, s.questionFilePath, "no question to ask", fault);
  lintrove::LogError(game.door, 0);
  WriteAt(game, "The wizard has no questions to ask today.", kMessageRow, kMessageColumn, kMessageColour, 0);
  WriteAt(game, "Please tell the sysop.", kMessageRow + 1, kMessageColumn, kMessageColour, 0);
  Pause(game, 3);
}

}  // namespace

void GameMain(lintrove::Door& door) {
  Game game{door, {}};
  door.session.doorName = "Velmorathane";
  door.session.doorVersion = "  Version 3.3";
  lintrove::DoorStartup(door);
  try {
    RunGame(game);
  } catch (const lintrove::SessionOver&) {
    throw;
  } catch (...) {
    GameErrorTrap(game, std::current_exception());
  }
}

void CreateTables(GameState& s) {
  s.kingsList.clear();
  s.highScoreLines.assign(kHighScoreSlots, std::string());
}

void ReadSettingsAndPaths(Game& game) {
  GameState& s = game.state;
  ReadSettings(game);
  const std::string dataPath = lintrove::Trim(s.settings.dataPath);
  s.questionFilePath = dataPath + "VQQUEST1.DAT";
  s.playersFilePath = dataPath + "PLAYERS.DAT";
  s.kingsListFilePath = dataPath + "KINGSLST.DAT";
}

void RunGame(Game& game) {
  GameState& s = game.state;
  lintrove::DoorSession& session = game.door.session;

  CreateTables(s);
  lintrove::DetectGraphics(game.door);
  if (!lintrove::IsOn(session.ansiMode, lintrove::On::NonZero)) RefuseWithoutAnsi(game);

  s.savedColourMode = session.colourMode;
  if (!lintrove::IsOn(session.colourMode, lintrove::On::NonZero)) AskAboutColour(game);

  ReadSettingsAndPaths(game);
  s.questionsPerDay = kQuestionsPerDay;
  s.questionOrder.assign(static_cast<std::size_t>(kQuestionOrderSize) + 1, 0);
  s.questionFileWasAbsent = !platform::FileExists(platform::ResolveFileName(s.questionFilePath));

  ShowTitle(game);
  MendKings(game);
  FindOrCreatePlayer(game);
  // From here on a failure is the game's, no longer the set-up's.
  game.door.run.started = true;

  s.orderPosition = 0;
  QuestionRandom random(static_cast<std::uint64_t>(lintrove::SecondsOfDay(game.door)));
  FillQuestionOrder(s.questionOrder);
  ShuffleQuestionOrder(s.questionOrder, random);

  s.correctCount = 0;
  s.playedThisRun = false;

  for (;;) {
    MainMenu(game);
    if (!s.playRequested) continue;
    if (lintrove::UpperCase(lintrove::Trim(s.kingFlag)) == "Y") {
      ShowKingGreeting(game);
      continue;
    }
    ShowGameBoard(game);
    FindKing(game);
    NextQuestionNumber(game);
    if (!LoadQuestion(game)) {
      RefuseWithoutQuestions(game);
      continue;
    }
    BuildHint(game);
    AskQuestion(game);
  }
}

void ShowTitle(Game& game) {
  lintrove::ClearScreen(game.door);
  DrawTitleArt(game);
  lintrove::PressEnter(game.door);
}

void ShowGameBoard(Game& game) {
  lintrove::ClearScreen(game.door);
  DrawGameBoard(game);
}

void QuitGame(Game& game) {
  lintrove::ClearScreen(game.door);
  DrawFarewell(game);
  lintrove::PressEnter(game.door);
  lintrove::ClearScreen(game.door);
  WriteBulletins(game);
  game.door.session.colourMode = game.state.savedColourMode;
  lintrove::EndSession(game.door, "Y");
}

void GameErrorTrap(Game& game, const std::exception_ptr& error) {
  game.door.session.colourMode = game.state.savedColourMode;
  lintrove::NoteException(game.door, error);
  lintrove::ReportErrorAndAbort(game.door, lintrove::ErrorNumberFor(error), 0);
}

}  // namespace velmorathane
