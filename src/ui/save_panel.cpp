// SavePanel and SaveItem: page controls, reading slots with their photos, and saving or loading on a tap.
#include "ui/save_panel.h"

#include <algorithm>
#include <memory>

#include <fmt/format.h>

#include "framework/extend_hierarchy.h"
#include "media/audio_manager.h"
#include "platform/base64.h"
#include "platform/field_visitor.h"
#include "platform/diagnostic_log.h"
#include "platform/png.h"
#include "platform/ui/ui_canvas.h"
#include "state/game_config_data_manager.h"
#include "state/game_process_manager.h"
#include "ui/main_ui.h"

namespace {

constexpr platform::Color kBlack{0.0f, 0.0f, 0.0f, 1.0f};
constexpr platform::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
// A photo that is there but cannot be shown: grey, apart from the black of no photo.
constexpr platform::Color kUnreadablePhoto{0.5f, 0.5f, 0.5f, 1.0f};
// The screen the panels were laid out for.
constexpr platform::Vector2Int kDesignScreen{540, 960};

void TellPlayer(platform::Runtime& runtime, const std::string& text) {
  if (MainUI* screen = MainUI::FindIn(runtime)) screen->Notify(text);
}

}  // namespace

// ---- SavePanel ---------------------------------------------------------------------------------

void SavePanel::OnCreate() {
  // The listeners hold a handle rather than this, so a tap that comes after the panel is gone
  // finds nothing and does nothing.
  const platform::Handle<SavePanel> self(this);
  if (platform::Button* next = next_Btn.Get()) {
    next->onClick.AddListener([self] {
      if (SavePanel* panel = self.Get()) panel->ShowPage(panel->pageIndex + 1);
    });
  }
  if (platform::Button* last = last_Btn.Get()) {
    last->onClick.AddListener([self] {
      if (SavePanel* panel = self.Get()) panel->ShowPage(panel->pageIndex - 1);
    });
  }
}

void SavePanel::OnEnable() {
  // The slots are read again at each opening, so games saved in the meantime appear. pageIndex is
  // not reset, so the panel opens on the page viewed last.
  ReflashPanel();
  SaveContentPage_OnValueSet(pageIndex);
  if (platform::Text* title = menuNameShow.Get()) title->text = currentMenuName == "Save" ? "保存游戏" : "加载游戏";
}

void SavePanel::ShowPage(std::int32_t value) {
  // Pages count from 0, and a step past either end stays on the end page: -1 becomes 0. The page
  // must be set before the refresh, because the items work out their slots from it.
  pageIndex = std::clamp(value, 0, kPageCount - 1);
  ReflashPanel();
  SaveContentPage_OnValueSet(pageIndex);
}

void SavePanel::ReflashPanel() {
  QFrame::Extend::ForeachChildren<SaveItem>(Object(), [](SaveItem& item) { item.ReflashItem(); });
}

void SavePanel::SaveContentPage_OnValueSet(std::int32_t value) {
  if (platform::Button* next = next_Btn.Get()) next->interactable = value != kPageCount - 1;
  if (platform::Button* last = last_Btn.Get()) last->interactable = value != 0;
  // Shown counting from 1, so page 0 reads as 1.
  if (platform::Text* page = pageShow.Get()) page->text = fmt::format("{}/{}", value + 1, kPageCount);
}

void SavePanel::DescribeFields(platform::FieldVisitor& visitor) {
  visitor.Field("next_Btn", next_Btn);
  visitor.Field("last_Btn", last_Btn);
  visitor.Field("pageShow", pageShow);
  visitor.Field("menuNameShow", menuNameShow);
  visitor.Field("pageIndex", pageIndex);
  visitor.Field("currentMenuName", currentMenuName);
}

// ---- SaveItem ----------------------------------------------------------------------------------

void SaveItem::FindParts() {
  // Every slot object is named "SaveItem", so scene paths cannot tell the slots' parts apart:
  // parts not set in the scene are the slot's children of the usual names.
  auto child = [this](const char* name) -> platform::SceneObject* { return Object().FindChild(name); };
  if (!savePhoto && child("Photo") != nullptr) savePhoto.Reset(child("Photo")->GetComponent<platform::RawImage>());
  if (!saveName && child("Name") != nullptr) saveName.Reset(child("Name")->GetComponent<platform::Text>());
  if (!date && child("Date") != nullptr) date.Reset(child("Date")->GetComponent<platform::Text>());
  if (!detail && child("Detail") != nullptr) detail.Reset(child("Detail")->GetComponent<platform::Text>());
  if (!button) button.Reset(Object().GetComponent<platform::Button>());
  for (platform::SceneObject* above = Object().Parent(); !savePanel && above != nullptr; above = above->Parent()) {
    savePanel.Reset(above->GetComponent<SavePanel>());
  }
}

void SaveItem::OnCreate() {
  FindParts();
  const platform::Handle<SaveItem> self(this);
  if (platform::Button* area = button.Get()) {
    area->onClick.AddListener([self] {
      if (SaveItem* item = self.Get()) item->OnClick();
    });
  }
}

std::int32_t SaveItem::PageIndex() const {
  if (index == 0) return 0;
  const SavePanel* panel = savePanel.Get();
  return index + (panel != nullptr ? panel->pageIndex : 0) * SavePanel::kSlotsPerPage;
}

std::string SaveItem::SlotKey() const {
  return GameRunTimeData::SaveSlotKey(GetManager<GameConfigDataManager>().currentModName, PageIndex());
}

void SaveItem::ReflashItem() {
  FindParts();
  const std::int32_t slot = PageIndex();
  SaveSlotRead read = GetManager<GameRunTimeData>().ReadSlot(SlotKey());
  if (read.state == SaveSlotState::Saved) {
    // A record that reads but cannot be the running game is as unreadable as one that does not read.
    if (std::string problem = GetManager<GameProcessManager>().SaveProblem(read.record); !problem.empty()) {
      platform::DiagnosticLog::ErrorFormat("save slot \"{}\" cannot be loaded: {}", SlotKey(), problem);
      read = SaveSlotRead{.state = SaveSlotState::Unreadable, .record = {}, .problem = std::move(problem)};
    }
  }
  slotState = read.state;
  saveData = read.record;
  ShowTexts(slot, read);
  // An empty slot shows no photo frame at all: "空" says it, not a black square.
  const bool framed = read.state != SaveSlotState::Empty;
  if (platform::SceneObject* back = Object().FindChild("PhotoBack")) back->SetActive(framed);
  if (platform::RawImage* photo = savePhoto.Get()) photo->Object().SetActive(framed);
  if (read.state != SaveSlotState::Saved) {
    ShowPhoto("");
    return;
  }
  ShowPhoto(saveData.photo.value_or(""));
}

platform::PictureLimit SaveItem::PhotoLimit() const {
  // The screen as it is now, and at least as it was designed: photos taken in a larger window
  // or at the design size still show after the window shrank.
  platform::PictureLimit limit{kDesignScreen.x, kDesignScreen.y};
  for (const platform::SceneObject* above = &Object(); above != nullptr; above = above->Parent()) {
    if (const auto* canvas = above->GetComponent<platform::Canvas>()) {
      limit.width = std::max({limit.width, canvas->pixelSize.x, static_cast<int>(canvas->referenceResolution.x)});
      limit.height = std::max({limit.height, canvas->pixelSize.y, static_cast<int>(canvas->referenceResolution.y)});
    }
  }
  return limit;
}

void SaveItem::ShowTexts(std::int32_t slot, const SaveSlotRead& read) {
  const GameConfigDataManager& content = GetManager<GameConfigDataManager>();
  if (platform::Text* name = saveName.Get())
    name->text = slot == 0 ? std::string("自动存档") : fmt::format("存档{}", slot);
  std::string when;
  std::string what;
  if (read.state == SaveSlotState::Saved) {
    const model::PlayerAttributes& hero = read.record.playerAttributes;
    const model::LayerModel* floor = content.LayerModelOf(hero.layer);
    const std::string floorName = floor != nullptr ? floor->layerName : fmt::format("第{}层", hero.layer);
    const std::optional<model::GlobalConfigModel>& global = content.globalConfigModel;
    const std::string& tower = global && !global->displayName.empty() ? global->displayName : content.currentModName;
    what = fmt::format("{} · {}  生命 {}", tower, floorName, std::max<std::int32_t>(0, hero.hp));
    when = read.record.saveDate.value_or("");
  } else {
    // An unreadable slot is shown as such and can be neither loaded nor shown as a game.
    when = read.state == SaveSlotState::Unreadable ? "存档无法读取" : "空";
  }
  if (platform::Text* line = detail.Get()) line->text = what;
  if (platform::Text* line = date.Get()) line->text = when;
}

void SaveItem::ShowPhoto(const std::string& base64Png) {
  platform::RawImage* photo = savePhoto.Get();
  if (photo == nullptr) return;
  // No photo: black, and nothing left from the slot this object showed on another page.
  photo->SetTexture(nullptr);
  photo->color = kBlack;
  if (base64Png.empty()) return;
  std::optional<std::vector<std::uint8_t>> bytes = platform::Base64Decode(base64Png);
  std::string problem = "not Base64 text";
  std::optional<platform::RgbImage> image = bytes ? platform::DecodePng(*bytes, PhotoLimit(), &problem) : std::nullopt;
  if (!image) {
    // A photo that cannot be shown is marked as such; the game in the slot stays loadable.
    platform::DiagnosticLog::ErrorFormat("save slot \"{}\": the photo cannot be shown: {}", SlotKey(), problem);
    photo->color = kUnreadablePhoto;
    return;
  }
  photo->SetTexture(std::make_shared<const platform::RgbImage>(std::move(*image)));
  photo->color = kWhite;
}

void SaveItem::OnClick() {
  const SavePanel* panel = savePanel.Get();
  // The mode lives in the panel, so without one a tap does nothing. A mode other than "Save" or
  // "Load" is ignored as well.
  if (panel == nullptr) return;
  if (panel->currentMenuName == "Save") {
    SaveHere();
  } else if (panel->currentMenuName == "Load") {
    LoadHere();
  }
}

void SaveItem::SaveHere() {
  AudioManager& audio = GetManager<AudioManager>();
  if (PageIndex() == 0) {
    audio.PlaySoundEffect(std::string("Audio/SE/error"), 1.0f);
    TellPlayer(GetScene().Runtime(), "自动存档无法覆盖");
    return;
  }
  GameRunTimeData& data = GetManager<GameRunTimeData>();
  data.Save(SlotKey(), data.GenerateSaveDataJson(true));
  ReflashItem();
  audio.PlaySoundEffect(std::string("Audio/SE/Save"), 1.0f);
  TellPlayer(GetScene().Runtime(), "保存成功");
}

void SaveItem::LoadHere() {
  if (slotState != SaveSlotState::Saved) return;
  if (!GetManager<GameProcessManager>().SaveProblem(saveData).empty()) return;  // the mod changed since the refresh
  GetManager<GameRunTimeData>().CleanAutoList();
  GetManager<GameProcessManager>().LoadGame(saveData);
  if (MainUI* screen = MainUI::FindIn(GetScene().Runtime())) screen->ClosePanel();
  GetManager<AudioManager>().PlaySoundEffect(std::string("Audio/SE/Load"), 1.0f);
  TellPlayer(GetScene().Runtime(), "读取成功");
}

void SaveItem::DescribeFields(platform::FieldVisitor& visitor) {
  visitor.Field("index", index);
  visitor.Field("savePhoto", savePhoto);
  visitor.Field("saveName", saveName);
  visitor.Field("date", date);
  visitor.Field("detail", detail);
  visitor.Field("button", button);
  visitor.Field("savePanel", savePanel);
}
