// HintController: starting and cancelling searches, showing answers, marks on the board, the automatic warning.
#include "app/hint/hint_controller.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>
#include <tuple>

#include <fmt/format.h>

#include "app/game_queries.h"
#include "app/game_scene.h"
#include "framework/main_game_manager.h"
#include "map/hero_reference.h"
#include "map/map_manager.h"
#include "map/player.h"
#include "map/player_motor.h"
#include "platform/field_visitor.h"
#include "platform/render/render_components.h"
#include "platform/scene.h"
#include "platform/tile_map.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"
#include "state/game_config_data_manager.h"
#include "state/game_process_manager.h"
#include "state/game_run_time_data.h"
#include "state/save_json.h"
#include "state/setting_manager.h"
#include "ui/main_ui.h"

namespace {

using stairwise::hint::HintAnswer;
using stairwise::hint::HintVerdict;

// The answer in a few characters, under the hint button's caption.
std::string ShortText(HintVerdict verdict) {
  switch (verdict) {
    case HintVerdict::Winnable:
      return "还能通关";
    case HintVerdict::Lost:
      return "无法通关";
    case HintVerdict::NotFound:
      return "未找到路线";
    // Finish stores this empty text in shownAnswer_, so the line under the button goes blank after
    // either verdict.
    case HintVerdict::Cancelled:
    case HintVerdict::Failed:
      return "";
  }
  return "";
}

// The dots of the progress ring, "Dot0" … "Dot11" below "HintCancel_Btn".
constexpr int kRingDots = 12;
// A change is checked once it has stood this long (game seconds), so that a run of quick moves
// starts one check, not one a move.
constexpr float kWarningDelay = 0.3f;

const platform::Color kDotLit{0.98f, 0.83f, 0.35f, 1.0f};
const platform::Color kDotDim{0.35f, 0.38f, 0.5f, 1.0f};
const platform::Color kGlow{1.0f, 0.85f, 0.2f, 0.45f};
const platform::Color kStep{1.0f, 0.92f, 0.55f, 0.8f};

}  // namespace

void HintController::DescribeFields(platform::FieldVisitor& visitor) {
  visitor.Field("hintSeconds", hintSeconds);
  visitor.Field("warningSeconds", warningSeconds);
}

// A search still out is dropped before the mode changes, so its answer cannot reach the newly
// armed game.
void HintController::Arm(std::optional<std::string> modsFolder) {
  DropSearch();
  mode_ = Mode::Live;
  switchedOff_ = false;
  modsFolder_ = std::move(modsFolder);
}

void HintController::Script(std::optional<std::string> modsFolder) {
  // A second call while Scripted also ends here, so the mods folder given first stays in use.
  if (mode_ != Mode::Off || switchedOff_) return;
  mode_ = Mode::Scripted;
  modsFolder_ = std::move(modsFolder);
}

void HintController::Disarm() {
  DropSearch();
  mode_ = Mode::Off;
  switchedOff_ = true;
}

// The search is moved to retiring_ instead of being destroyed, because its destructor joins the
// worker and would hold up the frame. Afterwards Searching() is false. searchIsWarning_ keeps its
// value, which CancelHint still reads.
void HintController::DropSearch() {
  if (search_ != nullptr) {
    search_->Cancel();
    retiring_.push_back(std::move(search_));
  }
  asked_ = false;
}

void HintController::Start() {
  std::vector<platform::Button*> buttons;
  Object().CollectComponents(buttons);
  for (platform::Button* button : buttons) {
    // Buttons are told apart by their object's name, so a renamed one is left without its handler.
    const std::string& name = button->Object().Name();
    if (name == "Hint_Btn") KeepConnection(button->onClick.Connect([this] { AskForHint(); }));
    if (name == "HintCancel_Btn") KeepConnection(button->onClick.Connect([this] { CancelHint(); }));
    if (name == "HintUndo_Btn") KeepConnection(button->onClick.Connect([this] { UndoToWin(); }));
  }
  ShowButtons();
}

// Gathers on the calling thread what the worker will need, since the worker reads the request and
// not the live managers.
stairwise::hint::HintRequest HintController::Snapshot(double seconds) {
  const GameRunTimeData& data = GetManager<GameRunTimeData>();
  stairwise::hint::HintRequest request;
  request.modsFolder = modsFolder_;
  request.modName = GetManager<GameConfigDataManager>().currentModName;
  request.saveJson = data.GenerateSaveDataJson(false);
  request.undoHistory = data.autoSaveList;
  request.undoCursor = data.autoSaveCount;
  request.random = GetScene().Runtime().Random().Save();
  request.seconds = seconds;
  // The save slots, newest first (slot 0 is the automatic one).
  constexpr std::int32_t kMostSlots = 50;
  std::vector<std::tuple<std::string, std::int32_t, std::string>> slots;
  for (std::int32_t slot = 0; slot < kMostSlots; ++slot) {
    SaveSlotRead read = data.ReadSlot(GameRunTimeData::SaveSlotKey(request.modName, slot));
    if (read.state != SaveSlotState::Saved) continue;
    // The photo is taken out before the record is written back to JSON, so the search's text does
    // not carry it.
    read.record.photo.reset();
    slots.emplace_back(read.record.saveDate.value_or(""), slot, state::WriteSaveJson(read.record));
  }
  // Dates are compared as text, so "newest first" rests on a format whose text order is its time
  // order. A slot without a date counts as "" and sorts last.
  std::sort(slots.begin(), slots.end(), [](const auto& a, const auto& b) { return std::get<0>(a) > std::get<0>(b); });
  for (auto& [date, slot, text] : slots) request.saveSlots.emplace_back(slot, std::move(text));
  return request;
}

void HintController::AskForHint() {
  if (mode_ == Mode::Off) return;
  // A second press during a hint neither restarts nor counts it. A running warning does give way,
  // because StartSearch drops it.
  if (Searching() && !searchIsWarning_) return;
  StartSearch(false);
  // Counted when the search starts, not when it answers, so a cancelled hint counts too.
  ++GetManager<GameRunTimeData>().hintsUsed;
}

// Clears what belonged to the previous search before starting the next, so old marks and offers
// cannot be taken for the new answer's. When Scripted it only sets asked_, and WaitForAnswer takes
// the snapshot later.
void HintController::StartSearch(bool warning) {
  DropSearch();
  ClearMarks();
  offeredUndo_ = 0;
  offeredSlot_ = -1;
  searchIsWarning_ = warning;
  if (mode_ == Mode::Live) {
    search_ = std::make_unique<stairwise::hint::HintSearch>(Snapshot(warning ? warningSeconds : hintSeconds));
  } else {
    asked_ = true;
  }
  // WatchForWarning compares against this state. A hint the player asked for therefore also serves
  // as the check of it, and no warning follows until something changes.
  checkedState_ = StateNow();
  ShowButtons();
}

void HintController::CancelHint() {
  if (!Searching()) return;
  DropSearch();
  // A cancelled warning goes unmentioned, as the player never saw it running. checkedState_ stays
  // as it was, so the same state is not checked again by itself.
  if (!searchIsWarning_) {
    if (MainUI* screen = MainUI::FindIn(GetScene().Runtime())) screen->Log("提示已取消");
  }
  ShowButtons();
}

// Undo steps take precedence over the slot: with offeredUndo_ at 3, Undo runs three times and no
// save is loaded. With 0 and -1 nothing was offered and only the marks and buttons are refreshed.
void HintController::UndoToWin() {
  GameRunTimeData& data = GetManager<GameRunTimeData>();
  for (std::int32_t step = 0; step < offeredUndo_; ++step) data.Undo();
  if (offeredUndo_ == 0 && offeredSlot_ >= 0) {
    // The slot is read again because it may have changed since the snapshot. If it no longer holds
    // a save, nothing is loaded.
    SaveSlotRead read =
        data.ReadSlot(GameRunTimeData::SaveSlotKey(GetManager<GameConfigDataManager>().currentModName, offeredSlot_));
    if (read.state == SaveSlotState::Saved) {
      data.CleanAutoList();
      GetManager<GameProcessManager>().LoadGame(std::move(read.record));
    }
  }
  offeredUndo_ = 0;
  offeredSlot_ = -1;
  ClearMarks();
  // The state as it stands after these calls counts as checked, so a change they have already made
  // starts no warning.
  checkedState_ = StateNow();
  ShowButtons();
}

std::optional<HintAnswer> HintController::TakeReadyAnswer() {
  if (search_ == nullptr) return std::nullopt;
  // The search stays out until its answer is given: a recorder writes it down first.
  return search_->TakeAnswer();
}

// Also accepts an answer when only asked_ is set, which is how a replay's recorded answer gets in.
// The search is dropped before Finish, whose ShowButtons would otherwise still find it and keep
// the cancel button up.
bool HintController::GiveAnswer(HintAnswer answer) {
  if (!Searching()) return false;
  DropSearch();
  Finish(std::move(answer));
  return true;
}

std::optional<HintAnswer> HintController::WaitForAnswer() {
  if (!Searching()) return std::nullopt;
  // The answer of a search started now, from the state of now, and waited for.
  if (search_ == nullptr) {
    // StartSearch has set searchIsWarning_, which picks the time here: by default 3 seconds for a
    // warning and 10 for a hint.
    search_ = std::make_unique<stairwise::hint::HintSearch>(Snapshot(searchIsWarning_ ? warningSeconds : hintSeconds));
  }
  using namespace std::chrono_literals;
  while (!search_->Done()) std::this_thread::sleep_for(1ms);
  // search_ stays set, so Searching() remains true until the caller hands the answer to
  // GiveAnswer.
  return TakeReadyAnswer();
}

void HintController::OnDisable() {
  // Back at the start menu: an answer or an offer would be about a game that is gone.
  DropSearch();
  ClearMarks();
  offeredUndo_ = 0;
  offeredSlot_ = -1;
  shownAnswer_.clear();
  // The next game's first state is no move of the player's, whatever this one's last was.
  screenShown_ = false;
  // pendingState_ and its timer are reset together, so a change half waited for in this game gives
  // the next one no head start.
  pendingState_.clear();
  pendingFor_ = 0.0f;
}

// OnDisable resets the offers and the shown answer without touching the buttons, so they are
// brought into line here.
void HintController::OnEnable() { ShowButtons(); }

void HintController::Update(float deltaTime) {
  // Runs before the mode check so that searches dropped by Disarm are freed as well. Done ones
  // have at most their thread's clean-up left, so the join in their destructor is short.
  std::erase_if(retiring_, [](const auto& search) { return search->Done(); });
  if (mode_ == Mode::Off) return;
  if (Searching()) {
    // A scripted search that has only been asked for has no progress to report, so its ring stays
    // dark.
    ShowProgress(search_ != nullptr ? search_->Progress() : 0.0);
    if (mode_ == Mode::Live && !answersBetweenFrames_) {
      if (std::optional<HintAnswer> answer = TakeReadyAnswer()) GiveAnswer(std::move(*answer));
    }
    // A move made meanwhile makes a warning's answer about a state that is gone.
    if (Searching() && searchIsWarning_ && Settled() && StateNow() != checkedState_) StartSearch(true);
    return;
  }
  WatchForWarning(deltaTime);
}

bool HintController::GameScreenShown() {
  MainUI* screen = MainUI::FindIn(GetScene().Runtime());
  return screen != nullptr && screen->GamingPanel && screen->GamingPanel->ActiveInHierarchy();
}

// Compares three things: checkedState_ is the state last searched, pendingState_ a newer one, and
// pendingFor_ how long that one has stood. With frames of 0.125 s the timer reads 0.125, 0.25,
// then 0.375, and the third frame passes 0.3 and starts the check.
void HintController::WatchForWarning(float deltaTime) {
  // With the setting off the fields below are not kept up, so a change made meanwhile can still be
  // noticed once it is on again.
  if (!GetManager<SettingManager>().GetSettingBool(kWarningSetting, true)) return;
  const bool shown = GameScreenShown();
  // The state a game starts in is no move of the player's.
  if (shown && !screenShown_) checkedState_ = StateNow();
  screenShown_ = shown;
  if (!shown || !Settled()) {
    // The delay counts only settled time in one stretch: a walk, fade or open panel starts it
    // over.
    pendingFor_ = 0.0f;
    return;
  }
  const std::string now = StateNow();
  // The text under the button holds for shownFor_ only, so it goes as soon as a settled frame
  // shows another state.
  if (!shownAnswer_.empty() && now != shownFor_) {
    shownAnswer_.clear();
    ShowButtons();
  }
  // A change that was taken back, such as by an undo, ends up here and needs no new check.
  if (now == checkedState_) return;
  if (now != pendingState_) {
    pendingState_ = now;
    pendingFor_ = 0.0f;
    // The marks were drawn for the earlier state, and their path may no longer hold.
    if (!markedCells_.empty()) ClearMarks();
  }
  pendingFor_ += deltaTime;
  // StartSearch sets checkedState_ to the present state, which keeps this from firing again next
  // frame.
  if (pendingFor_ >= kWarningDelay) StartSearch(true);
}

// Brings an answer to the player. A warning that is not Lost only raises the count: toast, offers,
// shown text and lastAnswer_ stay as they were.
void HintController::Finish(HintAnswer answer) {
  MainUI* screen = MainUI::FindIn(GetScene().Runtime());
  const bool warning = searchIsWarning_;
  searchIsWarning_ = false;
  if (warning) ++checksAnswered_;
  // The automatic check speaks only when it proves the run lost.
  if (!warning || answer.verdict == HintVerdict::Lost) {
    if (screen != nullptr) screen->Notify(stairwise::hint::AnswerText(answer));
    if (answer.verdict == HintVerdict::Winnable) ShowNextMove(answer);
    if (answer.verdict == HintVerdict::Lost) {
      // A loss with no way back brings 0 and -1 here, which keeps the undo button hidden.
      offeredUndo_ = answer.undoSteps;
      offeredSlot_ = answer.loadSlot;
    }
    shownAnswer_ = ShortText(answer.verdict);
    shownFor_ = StateNow();
    // The answer is moved from here, so reads of it must come before this line.
    lastAnswer_ = std::move(answer);
  }
  ShowButtons();
}

void HintController::ShowNextMove(const HintAnswer& answer) {
  ClearMarks();
  // A dialogue answer has no cell; the old marks are gone by now and no new ones are drawn.
  if (!answer.nextCell) return;
  MapManager& map = GetManager<MapManager>();
  const model::PlayerAttributes& hero = GetManager<GameRunTimeData>().playerAttributes;
  // The target goes in first because index 0 gets the large glow below. The path loop skips it so
  // that it is not marked twice, and without a path it stands alone.
  markedCells_.push_back(*answer.nextCell);
  if (std::optional<MapManager::Path> path = map.GetANormalPath(hero.cellPos, *answer.nextCell)) {
    for (const platform::Vector2Int cell : *path) {
      if (cell != *answer.nextCell) markedCells_.push_back(cell);
    }
  }
  for (std::size_t i = 0; i < markedCells_.size(); ++i) {
    platform::SceneObject& mark = map.Object().CreateChild(i == 0 ? "HintTarget" : "HintStep");
    auto* quad = mark.AddComponent<platform::QuadRenderer>();
    quad->color = i == 0 ? kGlow : kStep;
    // A cell's size, the path's steps a third of it.
    const platform::Vector2 cell = map.tilemap ? map.tilemap->cellSize : platform::Vector2{0.32f, 0.32f};
    const float share = i == 0 ? 1.0f : 0.3f;
    // With a cell of 0.32 the target is 0.32 wide and a step 0.096.
    quad->size = {cell.x * share, cell.y * share};
    quad->sortingOrder = 50;
    mark.SetWorldPosition(map.CellToWorldPos(markedCells_[i]));
    marks_.emplace_back(&mark);
  }
}

void HintController::ClearMarks() {
  for (const platform::Handle<platform::SceneObject>& mark : marks_) {
    // A mark may already have gone, and its handle then yields null.
    if (platform::SceneObject* object = mark.Get()) GetScene().Destroy(*object);
  }
  marks_.clear();
  markedCells_.clear();
}

void HintController::ShowProgress(double progress) {
  platform::SceneObject* ring = Object().FindDescendant("HintCancel_Btn");
  if (ring == nullptr) return;
  // Rounded up, so the first dot lights soon after the start: 0 lights none, 0.01 gives 0.12 and
  // lights one, 0.5 lights six, 1.0 all twelve.
  const int lit = static_cast<int>(std::ceil(progress * kRingDots));
  for (int dot = 0; dot < kRingDots; ++dot) {
    platform::SceneObject* object = ring->FindDescendant(fmt::format("Dot{}", dot));
    if (auto* image = object != nullptr ? object->GetComponent<platform::Image>() : nullptr)
      image->color = dot < lit ? kDotLit : kDotDim;
  }
}

// Works out the buttons from the fields alone, so it must be called after a change to the search,
// the offers or shownAnswer_.
void HintController::ShowButtons() {
  // A warning thinks silently: the hint button stays.
  const bool thinking = Searching() && !searchIsWarning_;
  if (platform::SceneObject* hint = Object().FindDescendant("Hint_Btn")) hint->SetActive(!thinking);
  if (platform::SceneObject* cancel = Object().FindDescendant("HintCancel_Btn")) cancel->SetActive(thinking);
  if (platform::SceneObject* undo = Object().FindDescendant("HintUndo_Btn")) {
    undo->SetActive((offeredUndo_ > 0 || offeredSlot_ >= 0) && !thinking);
    // The label follows UndoToWin's precedence: steps when there are some, otherwise the slot.
    if (auto* label = undo->GetComponentInChildren<platform::Text>(true))
      label->text =
          offeredUndo_ > 0 ? fmt::format("撤销 {} 步", offeredUndo_) : "读取" + stairwise::hint::SlotName(offeredSlot_);
  }
  if (platform::SceneObject* hint = Object().FindDescendant("Hint_Btn")) {
    if (auto* line = hint->FindDescendant("Answer"); line != nullptr) {
      if (auto* label = line->GetComponent<platform::Text>()) label->text = shownAnswer_;
    }
  }
}

bool HintController::Settled() {
  platform::Runtime& runtime = GetScene().Runtime();
  if (stairwise::GameScene::InputIsHeld(runtime)) return false;
  MainUI* screen = MainUI::FindIn(runtime);
  if (screen != nullptr && screen->fadeCanvasGroup && screen->fadeCanvasGroup->alpha > 0.0f) return false;
  if (screen != nullptr && screen->OpenPanel() != nullptr) return false;
  if (stairwise::ShownDialogPanel(GetScene()) != nullptr) return false;
  Player* hero = HeroReference::In(runtime).Get();
  PlayerMotor* motor = hero != nullptr ? hero->playerMotor.Get() : nullptr;
  // Without a hero or motor there is no walk to wait for, so the floor counts as settled.
  return motor == nullptr || (!motor->isMoving && !motor->IsStepping());
}

// Texts are compared only for equality. The hero's cell is left out, so walking alone starts no
// check. Flags enter by their count, not by which are set.
std::string HintController::StateNow() {
  const GameRunTimeData& data = GetManager<GameRunTimeData>();
  const model::PlayerAttributes& hero = data.playerAttributes;
  std::string state =
      fmt::format("{} {} {} {} {} {} {} {} {} {} {} {} {}", hero.hp, hero.atk, hero.def, hero.coin, hero.exp,
                  hero.level, hero.yellowKey, hero.blueKey, hero.redKey, hero.layer, hero.buyTime,
                  data.vkPlayerFlags.Count(), GetManager<GameConfigDataManager>().currentModName);
  if (const MapManager* map = TryGetManager<MapManager>(); map != nullptr && map->currentMapData) {
    // The comma keeps neighbouring cells apart: 1 and 23 give ",1,23", while 12 and 3 give
    // ",12,3".
    for (const std::int32_t cell : *map->currentMapData) state += fmt::format(",{}", cell);
  }
  return state;
}
