// BattleManager: one floating damage number: where it appears, how it flies, how it looks and sounds.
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

}  // namespace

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
