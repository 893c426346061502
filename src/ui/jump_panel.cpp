// JumpPanel: which buttons show, the offsets of the four buttons and the arrival kind of a jump.
#include "ui/jump_panel.h"

#include <algorithm>

#include "map/map_manager.h"
#include "platform/field_visitor.h"
#include "state/game_config_data_manager.h"
#include "state/game_run_time_data.h"

// Turns a button press into a floor change. OnCreate gives each button an offset rule and a
// direction; Jump asks the floor manager which floor that offset reaches, picks the arrival kind
// with GetJumpPosType and starts the change. RefrashButton runs when the panel is enabled and
// again after a jump, since the possible directions depend on the hero's floor.
void JumpPanel::OnCreate() {
  const platform::Handle<JumpPanel> self(this);
  // The offset rule runs at click time, not when connected, because the hero's floor changes while
  // the panel stays open.
  auto connect = [self](const platform::Handle<platform::Button>& button, auto offsetOf, bool down) {
    if (platform::Button* shown = button.Get()) {
      shown->onClick.AddListener([self, offsetOf, down] {
        if (JumpPanel* panel = self.Get()) {
          panel->Jump(offsetOf(panel->GetManager<GameRunTimeData>().playerAttributes), down);
        }
      });
    }
  };
  connect(
      up1, [](const model::PlayerAttributes&) { return 1; }, false);
  // Capped by the highest reached floor: from 15 with maxLayer 20 the offset is 5, from 3 it is
  // 10.
  connect(
      up2, [](const model::PlayerAttributes& hero) { return std::min(hero.maxLayer - hero.layer, 10); }, false);
  connect(
      down1, [](const model::PlayerAttributes&) { return -1; }, true);
  // Both values are zero or negative on a reached floor, so max picks the shorter way: from 4 with
  // minLayer 1 it is -3, from 15 it is -10.
  connect(
      down2, [](const model::PlayerAttributes& hero) { return std::max(hero.minLayer - hero.layer, -10); }, true);
}

void JumpPanel::RefrashButton() {
  const model::PlayerAttributes& hero = GetManager<GameRunTimeData>().playerAttributes;
  MapManager& map = GetManager<MapManager>();
  // Having reached a further floor is not enough; the floor manager must also find one in that
  // direction that can be entered.
  const bool canGoUp = hero.layer < hero.maxLayer && map.HasNormalInAfterIndex(true, hero.layer);
  const bool canGoDown = hero.minLayer < hero.layer && map.HasNormalInAfterIndex(false, hero.layer);
  for (const auto* button : {&up1, &up2}) {
    if (platform::Button* shown = button->Get()) shown->Object().SetActive(canGoUp);
  }
  for (const auto* button : {&down1, &down2}) {
    if (platform::Button* shown = button->Get()) shown->Object().SetActive(canGoDown);
  }
  if (platform::Text* name = currentLayer.Get()) name->text = map.CurrentLayerModel().layerName;
}

std::int32_t JumpPanel::GetJumpPosType(std::int32_t target, bool direciton) const {
  const GameConfigDataManager& config = GetManager<GameConfigDataManager>();
  const model::MapElementModel* stairs = config.GetElementById(direciton ? "上楼梯" : "下楼梯");
  int count = 0;
  const GameRunTimeData& data = GetManager<GameRunTimeData>();
  // An unknown stairs element or a floor without map data leaves the count at 0, which selects the
  // floor's point just as several stairs do.
  if (const auto* floor = data.mapDatas.Find(target); stairs != nullptr && floor != nullptr && *floor) {
    count = static_cast<int>(std::count((*floor)->begin(), (*floor)->end(), stairs->tileIndex));
  }
  if (direciton) return count == 1 ? 1 : 4;
  return count == 1 ? 0 : 3;
}

void JumpPanel::Jump(std::int32_t offset, bool down) {
  MapManager& map = GetManager<MapManager>();
  const std::int32_t target = map.GetCanInLayer(offset);
  // −1 also answers "no floor"; only a floor the mod has is entered.
  if (GetManager<GameConfigDataManager>().LayerModelOf(target) == nullptr) return;
  // The direction is that of travel, so going down looks for up stairs on the target floor.
  const std::int32_t type = GetJumpPosType(target, down);
  // On the floor manager: the automatic save a frame later must not end with this panel.
  map.StartRoutine(map.ChangeLayer(target, map.GetDefaultPos(target, type), false, true));
  RefrashButton();
}

void JumpPanel::DescribeFields(platform::FieldVisitor& visitor) {
  visitor.Field("up1", up1);
  visitor.Field("up2", up2);
  visitor.Field("down1", down1);
  visitor.Field("down2", down2);
  visitor.Field("currentLayer", currentLayer);
}
