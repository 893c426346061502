// InputRecorder: from the loop's taps, keys, wheel steps and drags to driver commands in the data folder's recordings.
#include "app/input_recorder.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <vector>

#include <fmt/format.h>

#include "app/game_scene.h"
#include "app/game_input.h"
#include "app/game_queries.h"
#include "app/hint/hint_answer_line.h"
#include "app/hint/hint_controller.h"
#include "dialogue/dialog_panel.h"
#include "dialogue/player_option_item.h"
#include "framework/main_game_manager.h"
#include "map/map_manager.h"
#include "model/const_game_data.h"
#include "platform/camera.h"
#include "platform/base64.h"
#include "platform/diagnostic_log.h"
#include "platform/key_value_store.h"
#include "platform/random_source.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/tap_router.h"
#include "platform/ui/ui_button.h"
#include "state/game_config_data_manager.h"
#include "state/game_run_time_data.h"
#include "state/save_json.h"
#include "state/setting_manager.h"
#include "ui/keyboard_shortcuts.h"
#include "ui/main_ui.h"
#include "ui/save_panel.h"

namespace stairwise {
namespace {

namespace fs = std::filesystem;

// How long the driver's `start` waits for the settled game screen (game time).
constexpr double kStartLimitSeconds = 30.0;
// The save panel's slots: the automatic slot 0 and five on each page.
constexpr std::int32_t kSaveSlots = SavePanel::kPageCount * 5 + 1;

// The tick count is reduced modulo 1000000007, so a default seed lies between 0 and 1000000006.
std::uint64_t SeedFromClock() {
  return static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()) % 1000000007ULL;
}

// Climbs from the object itself through its parents, so a tap that hits a label or picture inside
// a button still finds that button. An object with no enabled button on or above it gives nullptr.
platform::Button* NearestButton(platform::SceneObject* object) {
  for (; object != nullptr; object = object->Parent()) {
    if (platform::Button* button = object->GetEnabledComponent<platform::Button>()) return button;
  }
  return nullptr;
}

// Tells whether a text would break a script line, where spaces separate the words. Empty text
// counts too: it would leave no word at all.
bool HasSpace(const std::string& text) {
  return text.empty() ||
         std::any_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\t' || c == '\n'; });
}

}  // namespace

InputRecorder::InputRecorder(GameScene& game, fs::path folder, std::function<std::uint64_t()> pickSeed)
    : game_(game), folder_(std::move(folder)), pickSeed_(pickSeed ? std::move(pickSeed) : SeedFromClock) {
  if (MainUI* screen = MainUI::FindIn(game_.Runtime())) {
    startConnection_ = screen->onStartMod.Connect([this](const std::string& modName) { BeginGame(modName); });
    continueConnection_ =
        screen->onContinueMod.Connect([this](const std::string& modName) { BeginGame(modName, "continue"); });
  }
  if (auto* hint = game_.GetScene().FindFirstComponent<HintController>(true)) {
    hint_ = platform::Handle<HintController>(hint);
    hint->TakeAnswersBetweenFrames(true);
  }
}

InputRecorder::~InputRecorder() {
  if (HintController* hint = hint_.Get()) hint->TakeAnswersBetweenFrames(false);
  // The frames played after the last input (a walk or a fight it started, going on until the
  // window closed) belong to the game as it was left: without them its replay ends earlier.
  if (phase_ == Phase::Recording && file_ && pendingFrames_ > 0) {
    file_ << "frames " << pendingFrames_ << '\n';
    file_.flush();
  }
}

fs::path InputRecorder::ReplaysFolder(const std::optional<std::string>& dataFolder) {
  std::optional<fs::path> folder;
  if (dataFolder) folder = *dataFolder;
  return platform::StoreFilePath(folder).parent_path() / "replays";
}

void InputRecorder::BeginGame(const std::string& modName, const char* how) {
  // A mod that is not there leaves the menu as it was: there is no game to record.
  if (auto* config = QFrame::MainGameManager::TryGetIn<GameConfigDataManager>(game_.Runtime());
      config != nullptr && config->MissingModReason(modName)) {
    return;
  }
  const std::uint64_t seed = pickSeed_();
  game_.Runtime().Random().Seed(seed);
  OpenNewFile();
  phase_ = Phase::Starting;
  startedAt_ = game_.GetScene().Clock().Time();
  pendingFrames_ = 0;
  deferred_.clear();
  if (!file_) return;
  file_ << "seed " << seed << '\n';
  // The settings change battles (SkipBattle shortens the log), so the replay starts with them:
  // those stored now, which the game is about to load.
  if (auto* settings = QFrame::MainGameManager::TryGetIn<SettingManager>(game_.Runtime())) {
    settings->LoadSettings();
    for (const auto& [key, item] : settings->Settings()) {
      if (item.value && !HasSpace(key) && !HasSpace(*item.value))
        file_ << "setting " << key << ' ' << *item.value << '\n';
    }
  }
  // The sound choices last from game to game; a replay starts with both on.
  if (MainUI* screen = MainUI::FindIn(game_.Runtime());
      screen != nullptr && (!screen->SoundEffectsOn() || !screen->MusicOn())) {
    file_ << "audio " << (screen->SoundEffectsOn() ? "on" : "off") << ' ' << (screen->MusicOn() ? "on" : "off") << '\n';
  }
  WriteSaves(modName);
  file_ << how << ' ' << modName << '\n';
  file_.flush();
}

void InputRecorder::WriteSaves(const std::string& modName) {
  // A slot saved by an earlier game (or session) loads into this one, while the replay's store
  // starts empty: the mod's saves go into the recording, without their photos, which can be large.
  platform::KeyValueStore& store = game_.Runtime().Store();
  for (std::int32_t slot = 0; slot < kSaveSlots; ++slot) {
    const std::optional<platform::StoredValue> stored = store.Find(GameRunTimeData::SaveSlotKey(modName, slot));
    const std::string* text = stored ? std::get_if<std::string>(&*stored) : nullptr;
    if (text == nullptr || text->empty()) continue;
    std::string kept = *text;
    if (state::JsonReadResult<SaveDataModel> read = state::ReadSaveJson(*text)) {
      read.value->photo.reset();
      kept = state::WriteSaveJson(*read.value);
    }
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(kept.data());
    file_ << "saved " << modName << ' ' << slot << ' ' << platform::Base64Encode({bytes, kept.size()}) << '\n';
  }
}

void InputRecorder::OpenNewFile() {
  // Closing a stream that is not open sets its fail state; a successful open below clears it
  // again, so the later `!file_` tests speak for the new file.
  file_.close();
  std::error_code error;
  fs::create_directories(folder_, error);
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // `tm_year` counts from 1900 and `tm_mon` from 0, hence the additions. The zero padding gives
  // every part a fixed width, which the sorting in DropOldRecordings relies on.
  const std::string stamp = fmt::format("{:04}{:02}{:02}-{:02}{:02}{:02}", local.tm_year + 1900, local.tm_mon + 1,
                                        local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
  // Games started within the same second get 000, 001 and so on. If the existence check itself
  // fails it reports false, so the loop ends and the open below shows the problem.
  for (int sequence = 0;; ++sequence) {
    currentFile_ = folder_ / fmt::format("{}-{:03}.txt", stamp, sequence);
    if (!fs::exists(currentFile_, error)) break;
  }
  file_.open(currentFile_, std::ios::binary);
  if (!file_) {
    platform::DiagnosticLog::ErrorFormat("cannot write the recording {}", currentFile_.string());
    return;
  }
  // Runs after the open, so the new file is among those counted; when the open failed, no old
  // recording is given up.
  DropOldRecordings();
}

void InputRecorder::DropOldRecordings() {
  std::error_code error;
  std::vector<fs::path> recordings;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder_, error)) {
    if (entry.is_regular_file(error) && entry.path().extension() == ".txt") recordings.push_back(entry.path());
  }
  // The names start with the date and time, so name order is age order.
  std::sort(recordings.begin(), recordings.end());
  const std::size_t kept = static_cast<std::size_t>(kKeptRecordings);
  // Adding on the left avoids `size - kept`, which would wrap around for fewer than 20 files. With
  // 22 recordings, i takes 0 and 1, and the two oldest go.
  for (std::size_t i = 0; i + kept < recordings.size(); ++i) fs::remove(recordings[i], error);
}

void InputRecorder::Write(const std::string& command) {
  if (!file_) return;
  // Zero frames need no line: two commands with nothing run between them simply follow each other.
  if (pendingFrames_ > 0) file_ << "frames " << pendingFrames_ << '\n';
  file_ << command << '\n';
  file_.flush();
  pendingFrames_ = 0;
}

void InputRecorder::Tap(platform::Vector2 screenPoint) { Handle({GameInput::Kind::Tap, screenPoint, {}, 0.0f}); }

void InputRecorder::Key(const std::string& key) { Handle({GameInput::Kind::Key, {}, key, 0.0f}); }

void InputRecorder::Wheel(platform::Vector2 screenPoint, float steps) {
  Handle({GameInput::Kind::Scroll, screenPoint, {}, steps});
}

void InputRecorder::Drag(platform::Vector2 screenPoint, float amount) {
  Handle({GameInput::Kind::Drag, screenPoint, {}, amount});
}

void InputRecorder::Handle(const GameInput& input) {
  // Behind the fade that starts a game the cover takes what the player does; the replay's
  // `start` runs to the settled game screen, so nothing reaches the game before that.
  if (phase_ == Phase::Starting) return;
  if (MustWait(input)) {
    deferred_.push_back(input);
  } else {
    Run(input);
  }
}

bool InputRecorder::MustWait(const GameInput& input) const {
  // Once something waits, everything later waits behind it, which keeps the inputs in the order
  // they came.
  if (frameInputThisFrame_ || !deferred_.empty()) return true;
  // A drag moves the list at once: a tap posted before it must be routed over the list as it was.
  return input.kind == GameInput::Kind::Drag && game_.Taps().HasPending();
}

void InputRecorder::Run(const GameInput& input) {
  if (phase_ == Phase::Idle) {
    // In the menu one input a frame too: a tap that starts a game is the last its frame handles.
    HandToGame(game_.Taps(), input);
    if (input.kind != GameInput::Kind::Drag) frameInputThisFrame_ = true;
    return;
  }
  switch (input.kind) {
    case GameInput::Kind::Tap:
      RunTap(input.point);
      break;
    case GameInput::Kind::Key:
      RunKey(input.key);
      break;
    case GameInput::Kind::Scroll:
      RunWheel(input.point, input.amount);
      break;
    case GameInput::Kind::Drag:
      RunDrag(input.point, input.amount);
      break;
  }
}

void InputRecorder::RunTap(platform::Vector2 screenPoint) {
  bool caught = false;
  if (std::optional<std::string> command = UiCommand(screenPoint, caught)) {
    Write(*command);
    game_.Taps().PostTap(screenPoint);
    TakeThisFrame();
    return;
  }
  if (caught) {
    game_.Taps().PostTap(screenPoint);  // taken by the user interface without effect
    return;
  }
  const std::optional<platform::Vector2Int> cell = FloorCell(screenPoint);
  if (!cell) return;
  Write(fmt::format("tap {} {}", cell->x, cell->y));
  // The cell's centre, as the driver taps, so that the replay hits exactly what this tap hit.
  const platform::Camera* camera = platform::Camera::FindMain(game_.GetScene().Root());
  const platform::Vector3 centre =
      camera->WorldToScreenPoint(QFrame::MainGameManager::GetIn<MapManager>(game_.Runtime()).CellToWorldPos(*cell));
  game_.Taps().PostTap({centre.x, centre.y});
  TakeThisFrame();
}

void InputRecorder::RunKey(const std::string& key) {
  // Every key the driver's `key` takes is written; the game hears every key either way.
  const bool arrow = key == "up" || key == "down" || key == "left" || key == "right";
  const bool written = arrow || KeyboardShortcuts::IsShortcut(key);
  if (written) Write("key " + key);
  game_.Taps().PostKey(key);
  // A key that is not written does not claim the frame, so another input may still follow in it.
  if (written) TakeThisFrame();
}

void InputRecorder::RunWheel(platform::Vector2 screenPoint, float steps) {
  if (ScrollViewAt(game_.Taps(), screenPoint) == nullptr) return;  // nothing there to scroll
  Write(fmt::format("scroll {} {} {}", screenPoint.x, screenPoint.y, steps));
  game_.Taps().PostScroll(screenPoint, steps);
  TakeThisFrame();
}

void InputRecorder::RunDrag(platform::Vector2 screenPoint, float amount) {
  const platform::ScrollView* view = ScrollViewAt(game_.Taps(), screenPoint);
  if (view == nullptr) return;
  const float before = view->VerticalPosition();
  // Applied first, because only the moved position tells whether there is anything to write.
  // TakeThisFrame is not called: a drag runs no frame of its own.
  DragScrollView(game_.Taps(), screenPoint, amount);
  // A drag past the end of the list moves nothing, and its replay would move nothing either.
  if (view->VerticalPosition() != before) Write(fmt::format("drag {} {} {}", screenPoint.x, screenPoint.y, amount));
}

// Must follow Write, which sets the count to 0. Starting at −1 leaves out the frame the command
// runs itself: if three frames pass after a tap, the count reaches 2 and `frames 2` is written, so
// the replay also runs 1 + 2 = 3.
void InputRecorder::TakeThisFrame() {
  frameInputThisFrame_ = true;
  pendingFrames_ = -1;
}

std::optional<std::string> InputRecorder::UiCommand(platform::Vector2 screenPoint, bool& caught) {
  platform::SceneObject* hit = game_.Taps().HitTest(screenPoint);
  caught = hit != nullptr;
  platform::Button* button = caught ? NearestButton(hit) : nullptr;
  if (button == nullptr || !button->IsUsable()) return std::nullopt;
  platform::Scene& scene = game_.GetScene();
  if (DialogPanel* panel = ShownDialogPanel(scene)) {
    if (panel->nextBtn.Get() == button) return "next";
    const std::vector<PlayerOptionItem*> options = ShownOptions(*panel);
    for (std::size_t i = 0; i < options.size(); ++i) {
      if (options[i]->S_Button.Get() == button) return fmt::format("option {}", i);
    }
  }
  const std::string& name = button->Object().Name();
  if (HasSpace(name)) {
    platform::DiagnosticLog::ErrorFormat("the recording cannot name the button '{}'", name);
    return std::nullopt;
  }
  const std::vector<platform::Button*> buttons = ClickableButtons(scene, name);
  const auto found = std::find(buttons.begin(), buttons.end(), button);
  if (found == buttons.end()) return std::nullopt;
  const auto index = found - buttons.begin();
  return index == 0 ? "click " + name : fmt::format("click {} {}", name, index);
}

std::optional<platform::Vector2Int> InputRecorder::FloorCell(platform::Vector2 screenPoint) {
  const platform::Camera* camera = platform::Camera::FindMain(game_.GetScene().Root());
  MapManager* map = QFrame::MainGameManager::TryGetIn<MapManager>(game_.Runtime());
  if (camera == nullptr || map == nullptr) return std::nullopt;
  const platform::Vector2Int cell = map->WorldToCell(camera->ScreenToWorldPoint({screenPoint.x, screenPoint.y, 0.0f}));
  if (!map->IsValidCoordinate(cell)) return std::nullopt;
  return cell;
}

void InputRecorder::FrameDone() {
  frameInputThisFrame_ = false;
  if (phase_ == Phase::Starting) {
    // The replay's "start" runs until this holds; the recorded frames count from there.
    if (!GameScreenShown(game_) || !IsSettled(game_)) {
      if (game_.GetScene().Clock().Time() - startedAt_ <= kStartLimitSeconds) return;
      // The replay's start would give up too: this game is played unrecorded, not ignored.
      platform::DiagnosticLog::ErrorFormat("the game did not settle within {} s of its start; it is not recorded",
                                           kStartLimitSeconds);
      phase_ = Phase::Idle;
      file_.close();
      return;
    }
    phase_ = Phase::Recording;
    pendingFrames_ = 0;
  } else if (phase_ == Phase::Recording) {
    ++pendingFrames_;
    if (!GameScreenShown(game_)) {
      // Back at the start menu: this game's recording is complete; what waits reaches the menu.
      phase_ = Phase::Idle;
      file_.close();
    }
  }
  while (!deferred_.empty() && !frameInputThisFrame_ && phase_ != Phase::Starting) {
    const GameInput input = deferred_.front();
    if (input.kind == GameInput::Kind::Drag && game_.Taps().HasPending()) break;
    deferred_.pop_front();
    Run(input);
  }
  HandOnHintAnswer();
}

void InputRecorder::HandOnHintAnswer() {
  HintController* hint = hint_.Get();
  // While a game starts, the answer waits for the recording the replay's `start` leads to.
  if (hint == nullptr || frameInputThisFrame_ || !deferred_.empty() || phase_ == Phase::Starting) return;
  std::optional<hint::HintAnswer> answer = hint->TakeReadyAnswer();
  if (!answer) return;
  const bool recording = phase_ == Phase::Recording;
  if (recording) Write("hint answer " + hint::AnswerWords(*answer));
  hint->GiveAnswer(std::move(*answer));
  if (recording) TakeThisFrame();
}

}  // namespace stairwise
