// BattleManager: one floating damage number: where it appears, how it flies, how it looks and sounds.
#include <algorithm>
#include <string>

#include "battle/battle_manager.h"
#include "battle/battle_panel.h"
#include "framework/extend_grid.h"
#include "framework/input_manager.h"
#include "map/map_manager.h"
#include "media/audio_manager.h"
#include "platform/camera.h"
#include "platform/diagnostic_log.h"
#include "platform/physics_body.h"
#include "platform/random_source.h"
#include "platform/render/render_components.h"
#include "platform/scene.h"
#include "platform/scene_object.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"
#include "state/game_run_time_data.h"
#include "state/timer_manager.h"

namespace {

// The hero's facing toward the left (direction code 1).
constexpr int kTowardLeft = 1;

const platform::Canvas* OutermostCanvas(const platform::SceneObject& object) {
  const platform::Canvas* found = nullptr;
  for (const platform::SceneObject* at = &object; at != nullptr; at = at->Parent()) {
    if (const auto* canvas = at->GetComponent<platform::Canvas>()) found = canvas;
  }
  return found;
}

// Where in the world an object shows: a user-interface object lies where its rectangle is on
// screen, which its transform does not tell, so the point under its centre is taken through
// the main camera, in the world plane z = 0 of the floor.
platform::Vector3 ShownWorldPosition(const platform::SceneObject& object) {
  const platform::Canvas* canvas = OutermostCanvas(object);
  const platform::Camera* camera = platform::Camera::FindMain(object.GetScene().Root());
  if (canvas == nullptr || camera == nullptr) return object.WorldPosition();
  const platform::Vector2 centre = canvas->BoundsOf(object).Center();
  return camera->ScreenToWorldPoint({centre.x, centre.y, -camera->Position().z});
}

// The share of the font size a line of the damage font takes, at least: the glyphs' ascent and
// descent go past the nominal size.
constexpr float kLineHeightShare = 1.3f;

// The screen extent of a number's text around its position: its estimated width and its line
// height, with the outline around both, in screen points.
platform::Vector2 ShownTextSize(const platform::Text& label, const platform::Camera& camera) {
  const platform::Vector3 at = label.Object().WorldPosition();
  const float screenPerWorld =
      std::abs(camera.WorldToScreenPoint(at + platform::Vector3{0.0f, 1.0f, 0.0f}).y - camera.WorldToScreenPoint(at).y);
  const float fontSize = static_cast<float>(label.fontSize);
  const auto* outline = label.Object().GetComponent<platform::TextOutline>();
  const float border = outline != nullptr ? 2.0f * outline->width : 0.0f;
  const float width = platform::EstimateLineWidth(label.PlainText(), fontSize) + border;
  const float height = fontSize * std::max(label.lineSpacing, kLineHeightShare) + border;
  const float scale = platform::Text::kWorldUnitsPerPoint * screenPerWorld;
  return {width * scale, height * scale};
}

}  // namespace

void BattleManager::Update(float /*deltaTime*/) { KeepNumbersInPanel(); }

void BattleManager::KeepNumbersInPanel() {
  platform::SceneObject* parent = danmageCanvas.Get();
  const BattlePanel* panel = battlePanel.Get();
  if (parent == nullptr || parent->ChildCount() == 0 || panel == nullptr || !panel->Object().ActiveInHierarchy()) {
    return;
  }
  const platform::Canvas* canvas = OutermostCanvas(panel->Object());
  const platform::Camera* camera = platform::Camera::FindMain(GetScene().Root());
  if (canvas == nullptr || camera == nullptr) return;
  const platform::ScreenRect area = canvas->BoundsOf(panel->Object());
  for (std::size_t i = 0; i < parent->ChildCount(); ++i) {
    platform::SceneObject& number = parent->Child(i);
    auto* label = number.GetComponentInChildren<platform::Text>();
    if (label != nullptr) KeepWithin(*label, area, *camera);
  }
}

void BattleManager::KeepWithin(platform::Text& label, const platform::ScreenRect& area,
                               const platform::Camera& camera) {
  const platform::Vector2 half = ShownTextSize(label, camera) * 0.5f;
  const platform::Vector3 at = label.Object().WorldPosition();
  const platform::Vector3 shown = camera.WorldToScreenPoint(at);
  // A number wider or taller than the panel stays on its centre line.
  const auto limit = [](float value, float low, float high) {
    return low <= high ? std::clamp(value, low, high) : (low + high) * 0.5f;
  };
  const platform::Vector3 kept{limit(shown.x, area.min.x + half.x, area.Max().x - half.x),
                               limit(shown.y, area.min.y + half.y, area.Max().y - half.y), shown.z};
  if (kept.x == shown.x && kept.y == shown.y) return;
  label.Object().SetWorldPosition(camera.ScreenToWorldPoint(kept));
  // Stopped at an edge, the number does not push on against it: it falls back from the top.
  platform::SceneObject* flying = &label.Object();
  platform::PhysicsBody2D* body = nullptr;
  for (; flying != nullptr && body == nullptr; flying = flying->Parent()) {
    body = flying->GetComponent<platform::PhysicsBody2D>();
  }
  if (body == nullptr) return;
  if (kept.x != shown.x) body->velocity.x = 0.0f;
  if (kept.y != shown.y && body->velocity.y > 0.0f) body->velocity.y = 0.0f;
}

void BattleManager::GenerateDanmageText(const DanmageInfo& danmageInfo) {
  const int skipBattleType = SkipBattleMode();
  platform::SceneObject* number = CreateDanmageObject();
  if (number != nullptr) number->SetWorldPosition(DanmagePosition(danmageInfo.isPlayerGet, skipBattleType));
  Launch(number, danmageInfo.isPlayerGet, skipBattleType);
  Decorate(number, danmageInfo);
  RemoveLater(number);
}

platform::SceneObject* BattleManager::CreateDanmageObject() {
  platform::SceneObject* parent = danmageCanvas.Get();
  if (!danmageSource || parent == nullptr) {
    platform::DiagnosticLog::ErrorFormat("no damage number shown: {}",
                                         parent == nullptr ? "the battle manager has no danmageCanvas"
                                                           : "the template '" + danmageSource.path + "' is not loaded");
    return nullptr;
  }
  platform::SceneObject* number = loader_.Instantiate(*danmageSource.loaded, *parent);
  // Problems were written as error lines already; the list would only grow.
  loader_.ClearProblems();
  return number;
}

platform::Vector3 BattleManager::DanmagePosition(bool isPlayerGet, int skipBattleType) const {
  if (skipBattleType == 0 && inputManager->IsBattling.Value()) {
    if (const BattlePanel* panel = battlePanel.Get()) {
      const platform::Image* icon = isPlayerGet ? panel->playerIcon.Get() : panel->monsterIcon.Get();
      if (icon != nullptr) return ShownWorldPosition(icon->Object());
    }
  }
  const model::PlayerAttributes& hero = gameRunTimeData->playerAttributes;
  // The monster of a fight stands in the cell the hero faces.
  const platform::Vector2Int cell =
      isPlayerGet ? hero.cellPos : QFrame::Extend::GetNeighborTowardPostion(hero.cellPos, hero.toward);
  return map->CellToWorldPos(cell);
}

void BattleManager::Launch(platform::SceneObject* number, bool isPlayerGet, int skipBattleType) const {
  // Drawn whether or not there is a body to push, so the random sequence does not depend on
  // the template.
  const int up = platform::RandomSource::Range(130, 150);
  const int side = platform::RandomSource::Range(60, 110);
  // The hero's numbers fly left and the monster's right, mirrored over the map when the hero
  // faces left (the monster then stands on the hero's left).
  const bool facingLeftOnMap = gameRunTimeData->playerAttributes.toward == kTowardLeft && skipBattleType != 0;
  const bool flip = facingLeftOnMap ? !isPlayerGet : isPlayerGet;
  if (number == nullptr) return;
  if (auto* body = number->GetComponentInChildren<platform::PhysicsBody2D>(true)) {
    body->AddImpulse({static_cast<float>(flip ? -side : side), static_cast<float>(up)});
  }
}

void BattleManager::Decorate(platform::SceneObject* number, const DanmageInfo& danmageInfo) {
  const char* sound = kHitSound;
  // A loss of hit points reads as one: "-12", in the colour of the side hit.
  std::string text =
      danmageInfo.danmage > 0 ? "-" + std::to_string(danmageInfo.danmage) : std::to_string(danmageInfo.danmage);
  platform::Color color = danmageInfo.danmage <= 0 ? missColor : danmageInfo.isPlayerGet ? heroHurtColor : normalColor;
  switch (danmageInfo.hitType) {
    case HitType::Crit:
      sound = kCritSound;
      color = critColor;
      break;
    case HitType::Miss:
      sound = kMissSound;
      text = "Miss";
      color = missColor;
      break;
    case HitType::hit:
      break;
  }
  audioManager->PlaySoundEffect(sound, 1.0f);
  if (number == nullptr) return;
  if (auto* label = number->GetComponentInChildren<platform::Text>(true)) {
    label->text = std::move(text);
    label->color = color;
  }
}

void BattleManager::ClearDanmageTexts() {
  platform::SceneObject* parent = danmageCanvas.Get();
  if (parent == nullptr) return;
  for (std::size_t i = 0; i < parent->ChildCount(); ++i) GetScene().Destroy(parent->Child(i));
}

void BattleManager::RemoveLater(platform::SceneObject* number) {
  if (number == nullptr) return;
  const platform::Handle<platform::SceneObject> shown(number);
  timerManager->StartDelay(kDanmageTextSeconds, [shown] {
    if (platform::SceneObject* object = shown.Get()) object->GetScene().Destroy(*object);
  });
}
