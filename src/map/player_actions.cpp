// Player: the hero's actions: fights and their rewards, items, blocks and dialogues.
#include <stdexcept>

#include <fmt/format.h>

#include "framework/main_game_manager.h"
#include "battle/battle_manager.h"
#include "dialogue/dialog_manager.h"
#include "framework/extend_grid.h"
#include "map/map_manager.h"
#include "map/player.h"
#include "media/audio_manager.h"
#include "model/int32_math.h"
#include "script/event_parser.h"
#include "state/game_config_data_manager.h"
#include "state/game_run_time_data.h"
#include "state/ui_view_manager.h"
#include "ui/main_ui.h"

namespace {

using model::PlayerAbilitiesType;
using model::PropType;

// Throws std::invalid_argument, with the action's name in the text, for an element without a
// record, so the actions below can dereference the result unchecked. The reference is to the
// element's own member; an action that needs the record after the element may be gone copies it
// first.
const MapManager::ElementRecord& RecordOf(const MapElement& element, const char* action) {
  if (!element.model) throw std::invalid_argument(fmt::format("{}: the element has no record", action));
  return element.model;
}

// The general decimal text of a number with up to 7 significant digits: 0.5, 1.5, 3, 1E+07.
std::string GeneralText(float value) { return fmt::format("{:.7G}", value); }

}  // namespace

model::PlayerAttributes Player::Attributes() const { return gameRunTimeData->playerAttributes; }

platform::Vector2Int Player::GetFowordCellPos() const {
  return QFrame::Extend::GetNeighborTowardPostion(cellPosition, gameRunTimeData->playerAttributes.toward);
}

// ---- fights ----------------------------------------------------------------------------------

void Player::TryBattle(MapElement& monster, bool skipDialogue) {
  // A copy, because the callback given to StartBattle reads the record when the playback ends, and
  // the monster may be gone by then. enemy refers into it.
  const ElementRecord record = RecordOf(monster, "TryBattle");
  const model::MonsterAttributes& enemy = record->monsterAttributes;
  // The start conditions are evaluated even when skipDialogue is set, so a condition that throws
  // stops the fight either way.
  std::optional<std::vector<model::DialogItem>> before = TryGetDialogItems(enemy.beforeBattle);
  if (before && !skipDialogue) {
    StartDialog(std::move(*before));
    return;
  }

  BattleManager& battle = Battle();
  int critical = 0;
  // Attributes() hands over a copy, so the prediction works on numbers separate from the live
  // hero's.
  const std::int32_t total = battle.GetAllDanmage(enemy, Attributes(), critical);
  // Damage equal to the hero's hp already counts as lethal: with hp 100, a total of 100 is refused
  // here and 99 goes on to the fight.
  if (total >= gameRunTimeData->playerAttributes.hp) {
    const bool chanceMayWin = DodgeCritEnabled() && battle.CanFinishBattle(Attributes(), enemy);
    if (!chanceMayWin) {
      ShowMessage(kRefusedBattle);
      return;
    }
  }

  // Taken after every refusal and before the simulation, so a refused fight or a dialogue adds no
  // undo entry.
  RecordSavePoint();
  BattleManager::BattleLog log = battle.SimulateBattle(Attributes(), enemy);
  const platform::Handle<Player> self(this);
  const platform::Handle<MapElement> target(&monster);
  // The callback holds handles, not pointers, since hero and monster may disappear during the
  // playback. With the hero gone, the result is dropped.
  battle.StartRoutine(battle.StartBattle(std::move(log), record, [self, record, target](bool won) {
    if (Player* hero = self.Get()) hero->OnBattleEnd(won, record, target);
  }));
}

// A loss prefers the main UI known to uiViewManager, then any MainUI found in the runtime, the
// same order as ShowMessage. With neither, nothing opens.
void Player::OnBattleEnd(bool won, const ElementRecord& record, const platform::Handle<MapElement>& monster) {
  if (won) {
    OnBattleFinish(record, monster);
  } else if (uiViewManager != nullptr && uiViewManager->mainUI) {
    uiViewManager->OpenStoryPanel(kDieStory);
  } else if (MainUI* ui = MainUI::FindIn(GetScene().Runtime())) {
    ui->OpenStoryPanel(kDieStory);
  }
}

// Joins the path of a won fight at its rewards: no before-battle dialogue, prediction or undo
// snapshot.
void Player::SpeedKill(MapElement& monster) {
  OnBattleFinish(RecordOf(monster, "SpeedKill"), platform::Handle<MapElement>(&monster));
}

// GrowDefence comes first because its text is part of the log line. Coins and experience are in
// the live state before the dialogue and the victory events start, so both meet the hero already
// rewarded.
void Player::OnBattleFinish(const ElementRecord& record, const platform::Handle<MapElement>& monster) {
  const model::MonsterAttributes& enemy = record->monsterAttributes;
  model::PlayerAttributes& hero = gameRunTimeData->playerAttributes;
  // Only the presence of the item matters, not its count: an enemy worth 15 coins gives 30 with
  // one lucky coin or with three.
  const bool lucky = hero.inventory && hero.inventory->Contains(kLuckyCoin);
  const std::int32_t coins = model::WrapMul(lucky ? 2 : 1, enemy.coin);
  // Affects the log text only; the experience is added below whether or not it is shown.
  const bool showExp = gameConfigDataManager->globalConfigModel && gameConfigDataManager->globalConfigModel->showExp;
  const std::string expText = showExp ? fmt::format(" 获得经验 {}", enemy.exp) : std::string();
  const std::string growText = GrowDefence();
  // The last two parts bring their own leading space, so an empty one leaves no gap. For 30 coins,
  // 5 experience and a defence point the line ends "获得金币 30 获得经验 5 防御力成长 1".
  ShowMessage(fmt::format("打败{0} 获得金币 {1}{2}{3}", record->showName, coins, expText, growText), record->icon);
  hero.coin = model::WrapAdd(hero.coin, coins);
  hero.exp = model::WrapAdd(hero.exp, enemy.exp);

  // When a dialogue applies, the monster is not removed here.
  if (std::optional<std::vector<model::DialogItem>> after = TryGetDialogItems(enemy.afterBattle)) {
    StartDialog(std::move(*after));
  } else {
    RemoveFromFloor(monster, MapManager::ChangeType::Immediate);
  }
  eventParser->ParseEvents(enemy.onVictory, {record->tileID, "onVictory"});
}

// The fraction of a point is kept between fights as the text argument of the DEFCache ability.
// With a GrowDEF argument of 0.4, three wins give sums of 0.4, 0.8 and 1.2; the third raises def
// by 1 and leaves 0.2.
std::string Player::GrowDefence() {
  model::PlayerAttributes& hero = gameRunTimeData->playerAttributes;
  if (!hero.HasAbility(PlayerAbilitiesType::GrowDEF)) return {};
  float sum = hero.GetAbilitiesArgFloat(PlayerAbilitiesType::DEFCache, 0.0f) +
              hero.GetAbilitiesArgFloat(PlayerAbilitiesType::GrowDEF, 0.0f);
  std::string growText;
  // At most one point per fight; the rest carries over in DEFCache.
  if (sum >= 1.0f) {
    hero.def = model::WrapAdd(hero.def, 1);
    sum -= 1.0f;
    growText = " 防御力成长 1";
  }
  // Stored after a win without a point too; otherwise small growth values would never add up to 1.
  hero.AddAbilitie(PlayerAbilitiesType::DEFCache, GeneralText(sum));
  return growText;
}

// ---- items -----------------------------------------------------------------------------------

void Player::GetProp(const model::MapElementModel& propModel) {
  PlaySound(kPickSound);
  // The notice is parsed before the pick events run and before the item is counted.
  ShowMessage("获得" + propModel.showName + " " + eventParser->ParseStr(propModel.propAttributes.pickNotice),
              propModel.icon);
  eventParser->ParseEvents(propModel.propAttributes.pickEvents, {propModel.tileID, "pickEvents"});
  const PropType type = propModel.propAttributes.propType;
  // Other types leave no inventory entry; what they do comes from their pick events.
  if (type == PropType::Tool || type == PropType::Constant) AddItem(propModel.tileID, 1);
}

void Player::PickProp(MapElement& prop) {
  // The record is held here: the pick events may remove the element, or change the floor.
  const ElementRecord record = RecordOf(prop, "PickProp");
  // A handle, so that RemoveFromFloor can tell whether the pick events inside GetProp have already
  // removed the element.
  const platform::Handle<MapElement> picked(&prop);
  GetProp(*record);
  RemoveFromFloor(picked, MapManager::ChangeType::Immediate);
}

void Player::AddItem(const std::string& propName, std::int32_t count) {
  std::optional<model::PlayerAttributes::Inventory>& inventory = gameRunTimeData->playerAttributes.inventory;
  // The inventory is optional and is created by the first item added.
  if (!inventory) inventory.emplace();
  if (std::int32_t* present = inventory->Find(propName)) {
    *present = model::WrapAdd(*present, count);
  } else {
    inventory->Set(propName, count);
  }
}

void Player::ReduceItem(const std::string& propName, std::int32_t count) {
  std::optional<model::PlayerAttributes::Inventory>& inventory = gameRunTimeData->playerAttributes.inventory;
  if (!inventory) return;
  std::int32_t* present = inventory->Find(propName);
  if (present == nullptr) return;
  const std::int32_t left = model::WrapSub(*present, count);
  // Removing the entry, rather than keeping a 0, matters to tests by presence such as the lucky
  // coin's: 3 less 3 removes it, 5 less 3 leaves 2.
  if (left <= 0) {
    inventory->Remove(propName);
  } else {
    *present = left;
  }
}

// ---- blocks and characters -------------------------------------------------------------------

void Player::TryOpenBlock(MapElement& block) {
  // Copied because the open events are read from it after the block has been taken off the floor.
  const ElementRecord record = RecordOf(block, "TryOpenBlock");
  const model::BlockAttributes& door = record->blockAttributes;
  if (!eventParser->ParseConditions(door.openConditions)) {
    ShowMessage(door.cannotPassNotice);
    return;
  }
  // Follows the condition check, so a refused block adds no undo entry, and precedes the removal,
  // so the snapshot still has the block.
  RecordSavePoint();
  RemoveFromFloor(platform::Handle<MapElement>(&block), MapManager::ChangeType::Anim);
  eventParser->ParseEvents(door.openEvents, {record->tileID, "openEvents"});
  PlaySound(kOpenSound);
}

void Player::TryDialogue(MapElement& npc) {
  const ElementRecord record = RecordOf(npc, "TryDialogue");
  if (std::optional<std::vector<model::DialogItem>> pages = TryGetDialogItems(record->npcAttributes.dialogs)) {
    StartDialog(std::move(*pages));
  }
}

std::optional<std::vector<model::DialogItem>> Player::TryGetDialogItems(
    const std::vector<model::DialogStruct>& dialogStructs) {
  const model::DialogStruct* chosen = nullptr;
  // Every candidate is tested; the last one that holds wins.
  for (const model::DialogStruct& candidate : dialogStructs) {
    // If the first and third candidates hold, the third is used. A condition that throws ends the
    // action even when a later candidate would hold.
    if (eventParser->ParseConditions(candidate.startConditions)) chosen = &candidate;
  }
  if (chosen == nullptr) return std::nullopt;
  // DialogManager is needed only for a dialogue given by name; otherwise the pages are copied from
  // the candidate itself.
  std::vector<model::DialogItem> pages =
      chosen->findDialogByBame ? GetManager<DialogManager>().FindDialog(chosen->dialogName) : chosen->dialogItems;
  // A dialogue without pages cannot be shown: the element acts as one without a dialogue.
  if (pages.empty()) return std::nullopt;
  return pages;
}

// ---- what the actions use --------------------------------------------------------------------

void Player::RecordSavePoint() {
  // Callers must call this before they change anything. The JSON is not built at all while
  // recordsSaves is off.
  if (gameRunTimeData->recordsSaves) gameRunTimeData->AddList(gameRunTimeData->GenerateSaveDataJson(false), false);
}

void Player::RemoveFromFloor(const platform::Handle<MapElement>& element, MapManager::ChangeType changeType) {
  MapElement* target = element.Get();
  if (target == nullptr || target->IsDestroyed()) return;
  const MapElementEntry* entry = map->mapElementDic.Find(target->cellPosition);
  // Compares identity, not just the cell: another element may have taken the cell, and its table
  // entry must not be treated as this one's.
  const bool recorded = entry != nullptr && entry->element.Get() == target;
  map->CleanME(*target, changeType, recorded, 3);
}

void Player::StartDialog(std::vector<model::DialogItem> pages) {
  GetManager<DialogManager>().StartDialog(std::move(pages));
}

// With neither UI present the message is dropped and the action carries on.
void Player::ShowMessage(const std::string& text, const std::string& icon) {
  if (uiViewManager != nullptr && uiViewManager->mainUI) {
    uiViewManager->Log(text, icon);
  } else if (MainUI* ui = MainUI::FindIn(GetScene().Runtime())) {
    ui->Log(text, icon);
  }
}

void Player::PlaySound(const char* path) {
  if (auto* audio = TryGetManager<AudioManager>()) audio->PlaySoundEffect(path, 1.0f);
}

BattleManager& Player::Battle() {
  // Looks again when Init found none, so a manager registered later is still picked up. TryBattle
  // calls this before its snapshot, so the throw below leaves the live state unchanged.
  if (battleManager == nullptr) battleManager = TryGetManager<BattleManager>();
  if (battleManager == nullptr) throw std::runtime_error("the scene has no BattleManager: the hero cannot fight");
  return *battleManager;
}

bool Player::DodgeCritEnabled() const {
  return gameConfigDataManager->globalConfigModel && gameConfigDataManager->globalConfigModel->dodgeCritEnable;
}
