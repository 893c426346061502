// HintController: the main screen's hint button, its answers on the board and the automatic warning.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/hint/hint_search.h"
#include "framework/easy_behaviour.h"
#include "model/player_attributes.h"
#include "platform/handle.h"
#include "platform/scene_object.h"

// Beside the hint buttons below the game screen. "Hint_Btn" (the H key) searches from the live
// state in the background; while it thinks, "HintCancel_Btn" (Escape) shows a ring of dots filling
// up and cancels. The answer goes to the toast and the message log: "还能通关" with the next move glowing on the
// board and its path drawn, "这样下去无法通关" with "HintUndo_Btn" offering the undo back to a win,
// or "没有找到通关路线". With the setting "HintWarning" on (the default), every change of the hero
// or the floors (a door, a fight, a purchase, an answer) starts a short check that speaks only
// when it proves the run lost.
//
// An answer comes when a search ends, at no frame a script could name, and what it says depends
// on the time the search had. So an answer reaches the game like an input: the window's recorder
// takes it between frames (TakeReadyAnswer), writes it as a line ("hint answer lost undo 3") and
// hands it in (GiveAnswer) for the next frame; a replay hands in the recorded answer at the same
// frame instead of searching. In a script or replay (Scripted, the driver's mode) a search is only
// asked for: nothing runs until `hint wait` searches from the state of then (WaitForAnswer), or
// a recorded answer comes. Everything else — the count, the ring's button, when a check starts —
// runs as in the window, so a replayed game ends as its recording did.
class HintController : public QFrame::EasyBehaviour {
 public:
  static constexpr const char* kWarningSetting = "HintWarning";

  // Off: a solver's own game and the browser's (no threads there); Scripted: a driver's; Live:
  // the window's game, whose searches run on worker threads.
  enum class Mode { Off, Scripted, Live };

  // Live: searches run; `modsFolder` is the game's --mods folder, where the search finds the mod.
  void Arm(std::optional<std::string> modsFolder);
  // Scripted, unless already armed or switched off.
  void Script(std::optional<std::string> modsFolder);
  // Off for good: Script no longer switches it on (Arm does).
  void Disarm();
  Mode CurrentMode() const { return mode_; }
  // Live: answers wait for TakeReadyAnswer instead of reaching the game in the frame they come.
  void TakeAnswersBetweenFrames(bool between) { answersBetweenFrames_ = between; }

  void AskForHint();
  void CancelHint();
  // Undoes the steps the last "cannot be won" answer offered, or loads the save slot it offered.
  void UndoToWin();

  // A hint or check asked for and not yet answered.
  bool Searching() const { return search_ != nullptr || asked_; }
  // Live, between frames: the answer of the search out, once it has one and once only; nothing
  // before. The search stays out until the answer is given.
  std::optional<stairwise::hint::HintAnswer> TakeReadyAnswer();
  // The answer of the search out reaches the game; false, with nothing changed, when none is out.
  bool GiveAnswer(stairwise::hint::HintAnswer answer);
  // Waits for the search out to end (Scripted: searches from the state of now) and returns its
  // answer, which is not yet given; nothing when none is out.
  std::optional<stairwise::hint::HintAnswer> WaitForAnswer();

  // The cells marked on the board: the next move's first, then its path.
  const std::vector<platform::Vector2Int>& MarkedCells() const { return markedCells_; }
  // The answer shown last, for the headless driver and tests.
  const std::optional<stairwise::hint::HintAnswer>& LastAnswer() const { return lastAnswer_; }
  // How many automatic checks have answered, whatever they found.
  std::size_t ChecksAnswered() const { return checksAnswered_; }

  double hintSeconds = 10.0;
  double warningSeconds = 3.0;

  void DescribeFields(platform::FieldVisitor& visitor) override;

 protected:
  void Start() override;
  void Update(float deltaTime) override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  // The live state as a search request.
  stairwise::hint::HintRequest Snapshot(double seconds);
  void StartSearch(bool warning);
  // Drops the search out, whose answer is no longer wanted.
  void DropSearch();
  void Finish(stairwise::hint::HintAnswer answer);
  void ShowNextMove(const stairwise::hint::HintAnswer& answer);
  void ClearMarks();
  void ShowProgress(double progress);
  void ShowButtons();
  // Whether the floor waits for the player: no walk, fade, dialogue or panel in the way.
  bool Settled();
  bool GameScreenShown();
  // A fingerprint of what a move changes: the hero and the floor he stands on.
  std::string StateNow();
  void WatchForWarning(float deltaTime);

  Mode mode_ = Mode::Off;
  bool switchedOff_ = false;
  bool answersBetweenFrames_ = false;
  // Scripted: a search asked for, which runs only when waited for.
  bool asked_ = false;
  std::optional<std::string> modsFolder_;
  std::unique_ptr<stairwise::hint::HintSearch> search_;
  bool searchIsWarning_ = false;
  // Cancelled searches still finishing on their threads: dropped once done, never waited for.
  std::vector<std::unique_ptr<stairwise::hint::HintSearch>> retiring_;
  std::optional<stairwise::hint::HintAnswer> lastAnswer_;
  std::int32_t offeredUndo_ = 0;
  std::int32_t offeredSlot_ = -1;
  std::vector<platform::Vector2Int> markedCells_;
  std::vector<platform::Handle<platform::SceneObject>> marks_;
  std::string checkedState_;
  std::string pendingState_;
  float pendingFor_ = 0.0f;
  std::size_t checksAnswered_ = 0;
  bool screenShown_ = false;
  // The answer under the button's caption, and the state it was about.
  std::string shownAnswer_;
  std::string shownFor_;
};
