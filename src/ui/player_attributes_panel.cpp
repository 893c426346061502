// The hero's status panels: following the hero's attributes while enabled, and the profession values.
#include "ui/player_attributes_panel.h"

#include "framework/main_game_manager.h"
#include "map/map_manager.h"
#include "platform/field_visitor.h"
#include "state/game_run_time_data.h"

namespace {

// A text that is not set is passed over, so a panel may leave out numbers it has no place for.
void SetNumber(const platform::Handle<platform::Text>& text, std::int32_t value) {
  if (platform::Text* shown = text.Get()) shown->text = std::to_string(value);
}

// An ability's argument as a whole number; 0 without the ability or with an argument that is not one.
std::int32_t AbilityValue(const model::PlayerAttributes& hero, model::PlayerAttributes::PlayerAbilitiesType type) {
  try {
    return hero.GetAbilitiesArgInt(type, 0);
  } catch (const std::exception&) {
    // Caught here so that one bad argument does not break off the refresh and leave the texts
    // after it with old values.
    return 0;
  }
}

}  // namespace

// ---- PlayerAttributesPanel ---------------------------------------------------------------------

void PlayerAttributesPanel::OnEnable() {
  // The handler is virtual, so the subscription made here reaches the override of a derived panel
  // too. The connection is kept because OnDisable needs it to end the subscription.
  attributesConnection_ = QFrame::MessageCenter::ConnectIn(
      GetScene().Runtime(), QFrame::MessageType::OnPlayerAttributesChange,
      QFrame::Action<model::PlayerAttributes>(this, &PlayerAttributesPanel::ReflashAttributesPanel));
  // Shown mid-game (the mod chose it): the numbers of now, not of the next change.
  if (MapManager* map = QFrame::MainGameManager::TryGetIn<MapManager>(GetScene().Runtime());
      map != nullptr && map->currentMapData) {
    // Asked for only with a current map, because the refresh reads the floor's name from
    // MapManager. Without one the panel waits for the next change message.
    ReflashAttributesPanel(GetManager<GameRunTimeData>().playerAttributes);
  }
}

// Pairs with OnEnable, which connects again and, with a map present, catches up on what changed
// while the panel was disabled.
void PlayerAttributesPanel::OnDisable() { attributesConnection_.Disconnect(); }

void PlayerAttributesPanel::Update(float /*deltaTime*/) { ShowHintsUsed(); }

void PlayerAttributesPanel::ShowHintsUsed() {
  platform::Text* shown = hintsUsed.Get();
  const auto* data = QFrame::MainGameManager::TryGetIn<GameRunTimeData>(GetScene().Runtime());
  // Runs every frame, so the text is written only when the count differs: the starting -1 lets a
  // first count of 0 through, and after that only a change such as 2 to 3 does. Without a text or
  // a manager `shownHints_` stays as it is, so the count is still written once both are there.
  if (shown == nullptr || data == nullptr || data->hintsUsed == shownHints_) return;
  shownHints_ = data->hintsUsed;
  shown->text = std::to_string(shownHints_);
}

void PlayerAttributesPanel::InitByConfig(const model::GlobalConfigModel& globalConfig) {
  // The parent is switched, not the text, so whatever shares the row with the number goes with it.
  // An `exp` without a parent is left alone.
  if (platform::Text* shown = exp.Get(); shown != nullptr && shown->Object().Parent() != nullptr) {
    shown->Object().Parent()->SetActive(globalConfig.showExp);
  }
}

void PlayerAttributesPanel::ReflashAttributesPanel(const model::PlayerAttributes& playerAttributes) {
  // The floor's name comes from the map and not from the attributes passed in, so the map's
  // current layer has to be up to date when the change is announced.
  if (platform::Text* name = layer.Get()) name->text = GetManager<MapManager>().CurrentLayerModel().layerName;
  SetNumber(yellowKey, playerAttributes.yellowKey);
  SetNumber(blueKey, playerAttributes.blueKey);
  SetNumber(redKey, playerAttributes.redKey);
  SetNumber(hp, playerAttributes.hp);
  SetNumber(atk, playerAttributes.atk);
  SetNumber(def, playerAttributes.def);
  SetNumber(coin, playerAttributes.coin);
  SetNumber(exp, playerAttributes.exp);
  ShowHintsUsed();
}

void PlayerAttributesPanel::DescribeFields(platform::FieldVisitor& visitor) {
  visitor.Field("layer", layer);
  visitor.Field("yellowKey", yellowKey);
  visitor.Field("blueKey", blueKey);
  visitor.Field("redKey", redKey);
  visitor.Field("hp", hp);
  visitor.Field("atk", atk);
  visitor.Field("def", def);
  visitor.Field("coin", coin);
  visitor.Field("exp", exp);
  visitor.Field("hintsUsed", hintsUsed);
}

// ---- PlayerAttributesPanel_Ember ---------------------------------------------------------------

void PlayerAttributesPanel_Ember::InitByConfig(const model::GlobalConfigModel& globalConfig) {
  PlayerAttributesPanel::InitByConfig(globalConfig);
}

void PlayerAttributesPanel_Ember::ReflashAttributesPanel(const model::PlayerAttributes& playerAttributes) {
  using Ability = model::PlayerAttributes::PlayerAbilitiesType;
  // The base fills the shared texts first; only the additional ones are written below.
  PlayerAttributesPanel::ReflashAttributesPanel(playerAttributes);
  SetNumber(crit, playerAttributes.crit);
  SetNumber(dodge, playerAttributes.dodge);
  // Without a profession the text is emptied, so that none stays from an earlier refresh.
  if (platform::Text* shown = profession.Get()) shown->text = playerAttributes.profession.value_or("");
  // A missing ability and an unusable argument both give 0, and either hides the text; a value of
  // 15 shows "~15".
  const std::int32_t armor = AbilityValue(playerAttributes, Ability::BrokenArmor);
  if (platform::Text* shown = brokenArmor.Get()) {
    shown->Object().SetActive(armor != 0);
    shown->text = "~" + std::to_string(armor);
  }
  // Here 0 is a value worth showing, and AbilityValue also returns it when the ability is missing,
  // so the visibility below has to ask HasAbility as well.
  const std::int32_t injury = AbilityValue(playerAttributes, Ability::InjuryFree);
  if (platform::Text* shown = injuryFree.Get()) {
    // Without the ability there is nothing to show; "-0" would read as nonsense.
    shown->Object().SetActive(playerAttributes.HasAbility(Ability::InjuryFree) && injury < 100);
    // With the ability, 30 shows "-30" and 0 shows a plain "0"; at 100 the text is still written,
    // but its object is hidden.
    shown->text = injury == 0 ? "0" : "-" + std::to_string(injury);
  }
  if (platform::Text* shown = level.Get()) shown->text = std::to_string(playerAttributes.level) + "级";
}

void PlayerAttributesPanel_Ember::DescribeFields(platform::FieldVisitor& visitor) {
  PlayerAttributesPanel::DescribeFields(visitor);
  visitor.Field("profession", profession);
  visitor.Field("crit", crit);
  visitor.Field("dodge", dodge);
  visitor.Field("brokenArmor", brokenArmor);
  visitor.Field("injuryFree", injuryFree);
  visitor.Field("level", level);
}
