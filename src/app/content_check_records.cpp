// ContentRecordChecker: walking the fields of each record kind, and the names records give.
#include "app/content_check_records.h"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "app/content_check.h"
#include "model/const_game_data.h"
#include "model/enum_names.h"
#include "model/number_text.h"
#include "model/record_json.h"

namespace stairwise::content_check {

using model::IndexPath;
using model::JoinPath;

ContentRecordChecker::ContentRecordChecker(const CheckTarget& target, std::vector<model::RecordProblem>& problems)
    : target_(target), problems_(problems) {}

void ContentRecordChecker::Report(const std::string& file, const std::string& path, std::string problem) {
  problems_.push_back(model::RecordProblem{file, path, std::move(problem)});
}

std::string ContentRecordChecker::LayeredModsText() const {
  if (!target_.playedMod) return fmt::format("the shared mod {}", target_.modName);
  if (target_.sharedModName.empty()) return fmt::format("mod {}", target_.modName);
  return fmt::format("mod {} (with the shared mod {})", target_.modName, target_.sharedModName);
}

// ---- records ---------------------------------------------------------------------------------

void ContentRecordChecker::Element(const std::string& file, const std::string& path,
                                   const model::MapElementModel& element) {
  Sprite(file, JoinPath(path, "icon"), element.icon);
  SpriteList(file, JoinPath(path, "animSprites"), element.animSprites);
  SpriteList(file, JoinPath(path, "disappearSprites"), element.disappearSprites);
  Events(file, JoinPath(path, "ArrivedEvents"), element.ArrivedEvents);
  Events(file, JoinPath(path, "EnterEvents"), element.EnterEvents);

  const std::string monster = JoinPath(path, "monsterAttributes");
  Candidates(file, JoinPath(monster, "beforeBattle"), element.monsterAttributes.beforeBattle);
  Candidates(file, JoinPath(monster, "afterBattle"), element.monsterAttributes.afterBattle);
  Events(file, JoinPath(monster, "onVictory"), element.monsterAttributes.onVictory);
  PreBattleDamage(file, monster, element.monsterAttributes);

  const std::string prop = JoinPath(path, "propAttributes");
  ShownText(file, JoinPath(prop, "pickNotice"), element.propAttributes.pickNotice);
  Events(file, JoinPath(prop, "pickEvents"), element.propAttributes.pickEvents);
  ItemPickingItself(file, JoinPath(prop, "pickEvents"), element.propAttributes.pickEvents);
  ShownText(file, JoinPath(prop, "discribe"), element.propAttributes.discribe);
  Events(file, JoinPath(prop, "useEvents"), element.propAttributes.useEvents);
  Conditions(file, JoinPath(prop, "useConditions"), element.propAttributes.useConditions);

  const std::string block = JoinPath(path, "blockAttributes");
  Events(file, JoinPath(block, "openEvents"), element.blockAttributes.openEvents);
  Conditions(file, JoinPath(block, "openConditions"), element.blockAttributes.openConditions);

  Candidates(file, JoinPath(JoinPath(path, "npcAttributes"), "dialogs"), element.npcAttributes.dialogs);
}

void ContentRecordChecker::Floor(const std::string& file, const std::string& path, const model::LayerModel& layer) {
  Sound(file, JoinPath(path, "bgm"), layer.bgm, "the floor plays the music");
  const std::string listeners = JoinPath(path, "mapChangeEvents");
  for (std::size_t i = 0; i < layer.mapChangeEvents.size(); ++i) {
    const std::string listener = IndexPath(listeners, i);
    Conditions(file, JoinPath(listener, "conditions"), layer.mapChangeEvents[i].conditions);
    Events(file, JoinPath(listener, "events"), layer.mapChangeEvents[i].events);
    ListenerRefillingItsCell(file, JoinPath(listener, "events"), layer.mapChangeEvents[i]);
  }
}

void ContentRecordChecker::Global(const std::string& file, const std::string& path,
                                  const model::GlobalConfigModel& global) {
  Events(file, JoinPath(path, "onGameStart"), global.onGameStart);
  const std::string info = JoinPath(path, "playerInfo");
  Sprite(file, JoinPath(info, "icon"), global.playerInfo.icon);
  SpriteList(file, JoinPath(info, "moveSprites"), global.playerInfo.moveSprites);
  if (!target_.playedMod) return;
  RequireFloor(file, JoinPath(JoinPath(path, "playerAttributes"), "layer"), global.playerAttributes.layer,
               "the hero starts on");
  RequireFloorCell(file, JoinPath(JoinPath(path, "playerAttributes"), "cellPos"), global.playerAttributes.cellPos,
                   "the hero starts on");
  // Only with dodges and critical hits can a fight that the prediction loses be fought.
  if (global.dodgeCritEnable) {
    Story(file, JoinPath(path, "dodgeCritEnable"), "Die",
          "a lost battle (possible with dodges and critical hits) opens");
  }
}

void ContentRecordChecker::NamedDialog(const std::string& file, const std::string& path,
                                       const model::DialogStruct& dialog) {
  Dialog(file, path, dialog, false);
}

void ContentRecordChecker::Candidates(const std::string& file, const std::string& path,
                                      const std::vector<model::DialogStruct>& dialogs) {
  for (std::size_t i = 0; i < dialogs.size(); ++i) Dialog(file, IndexPath(path, i), dialogs[i], true);
}

void ContentRecordChecker::Dialog(const std::string& file, const std::string& path, const model::DialogStruct& dialog,
                                  bool candidate) {
  Conditions(file, JoinPath(path, "startConditions"), dialog.startConditions);
  // A named dialogue is started by name, so only a candidate takes its pages from the table.
  if (candidate && dialog.findDialogByBame) {
    RequireDialog(file, JoinPath(path, "dialogName"), dialog.dialogName, "findDialogByBame takes the pages of");
  }
  const std::string pages = JoinPath(path, "dialogItems");
  for (std::size_t i = 0; i < dialog.dialogItems.size(); ++i) Page(file, IndexPath(pages, i), dialog.dialogItems[i]);
}

void ContentRecordChecker::Page(const std::string& file, const std::string& path, const model::DialogItem& page) {
  Sprite(file, JoinPath(path, "Icon"), page.Icon);
  ShownText(file, JoinPath(path, "content"), page.content);
  Events(file, JoinPath(path, "gameEvent"), page.gameEvent);
  const std::string options = JoinPath(path, "playerOptions");
  if (page.hasOption && page.playerOptions.size() > kDialogOptionPoolSize) {
    Report(file, options,
           fmt::format("{} options, but the dialogue panel shows at most {}", page.playerOptions.size(),
                       kDialogOptionPoolSize));
  }
  for (std::size_t i = 0; i < page.playerOptions.size(); ++i) {
    Option(file, IndexPath(options, i), page.playerOptions[i]);
  }
}

void ContentRecordChecker::Option(const std::string& file, const std::string& path,
                                  const model::PlayerOptionModel& option) {
  ShownText(file, JoinPath(path, "name"), option.name);
  Events(file, JoinPath(path, "selectEvents"), option.selectEvents);
  Conditions(file, JoinPath(path, "selectConditions"), option.selectConditions);
  Sprite(file, JoinPath(path, "icon"), option.icon);
}

// ---- assets ----------------------------------------------------------------------------------

void ContentRecordChecker::Sprite(const std::string& file, const std::string& path, const std::string& sprite) {
  if (sprite.empty()) return;
  try {
    if (target_.assets.Exists(sprite, platform::AssetKind::Sprite)) return;
    Report(file, path, fmt::format("the sprite {} is in no asset folder ({}.png)", sprite, sprite));
  } catch (const platform::AssetError& error) {
    Report(file, path, fmt::format("the sprite \"{}\" is not an asset path: {}", sprite, error.what()));
  }
}

void ContentRecordChecker::SpriteList(const std::string& file, const std::string& path,
                                      const std::vector<std::string>& sprites) {
  for (std::size_t i = 0; i < sprites.size(); ++i) Sprite(file, IndexPath(path, i), sprites[i]);
}

void ContentRecordChecker::Sound(const std::string& file, const std::string& path, const std::string& sound,
                                 std::string_view what) {
  if (sound.empty()) return;
  try {
    if (target_.assets.Exists(sound, platform::AssetKind::Sound)) return;
    Report(file, path, fmt::format("{} {}, which is in no asset folder ({}.ogg or .wav)", what, sound, sound));
  } catch (const platform::AssetError& error) {
    Report(file, path, fmt::format("{} \"{}\", which is not an asset path: {}", what, sound, error.what()));
  }
}

void ContentRecordChecker::Story(const std::string& file, const std::string& path, const std::string& name,
                                 std::string_view what) {
  if (!target_.playedMod) return;
  const std::string assetPath = fmt::format(
      "{}/{}", GameConfigDataManager::GetModPath(GameConfigDataManager::PathType::Story, target_.modName), name);
  try {
    if (!target_.modAssets.Exists(assetPath, platform::AssetKind::Scene)) {
      Report(file, path,
             fmt::format("{} the story \"{}\", which mod {} does not have ({}.scene.json)", what, name, target_.modName,
                         assetPath));
    } else if (target_.config.LoadStory(name) == nullptr) {
      Report(file, path, fmt::format("{} the story \"{}\", whose scene file cannot be read", what, name));
    }
  } catch (const platform::AssetError& error) {
    Report(file, path, fmt::format("{} the story \"{}\", which is not a story name: {}", what, name, error.what()));
  }
}

void ContentRecordChecker::PreBattleDamage(const std::string& file, const std::string& path,
                                           const model::MonsterAttributes& monster) {
  using Ability = model::MonsterAbilitiesType;
  if (monster.abilities.size() != monster.abilitiesArgs.size()) return;  // reported by the loader
  for (const Ability ability : {Ability::FixedDamage, Ability::PercentageDamage}) {
    const auto first = std::ranges::find(monster.abilities, ability);
    if (first == monster.abilities.end()) continue;
    const auto index = static_cast<std::size_t>(first - monster.abilities.begin());
    std::int32_t value = 0;
    if (!model::TryParseInt32(monster.abilitiesArgs[index], value) || value >= 0) continue;
    // The fight does not heal the hero by a negative pre-battle damage, but the prediction
    // would count it, and understate the cost of the fight.
    Report(file, IndexPath(JoinPath(path, "abilitiesArgs"), index),
           fmt::format("the {} argument must be 0 or more, found {}", model::EnumName(ability), value));
  }
}

void ContentRecordChecker::RequireFloorCell(const std::string& file, const std::string& path, platform::Vector2Int cell,
                                            std::string_view what) {
  const int size = model::ConstGameData::mapSize;
  if (cell.x >= 0 && cell.x < size && cell.y >= 0 && cell.y < size) return;
  Report(
      file, path,
      fmt::format("{} the cell ({}, {}), which is off the floor (cells are 0 to {})", what, cell.x, cell.y, size - 1));
}

// ---- names of the loaded mod -----------------------------------------------------------------

void ContentRecordChecker::RequireDialog(const std::string& file, const std::string& path, const std::string& name,
                                         std::string_view what) {
  if (target_.config.dialogsModel && target_.config.dialogsModel->Contains(name)) return;
  Report(file, path, fmt::format("{} the dialogue \"{}\", which {} does not have", what, name, LayeredModsText()));
}

void ContentRecordChecker::RequireFloor(const std::string& file, const std::string& path, std::int32_t layer,
                                        std::string_view what) {
  if (!target_.playedMod || target_.config.LayerModelOf(layer) != nullptr) return;
  Report(file, path, fmt::format("{} floor {}, which mod {} does not have", what, layer, target_.modName));
}

void ContentRecordChecker::RequireElement(const std::string& file, const std::string& path, const std::string& tileID,
                                          std::string_view what) {
  if (target_.config.GetElementById(tileID) != nullptr) return;
  Report(file, path, fmt::format("{} the element \"{}\", which {} does not have", what, tileID, LayeredModsText()));
}

void ContentRecordChecker::RequireTileIndex(const std::string& file, const std::string& path, std::int32_t tileIndex,
                                            std::string_view what) {
  if (tileIndex == 0 || target_.config.GetElementByIndex(tileIndex) != nullptr) return;
  Report(file, path, fmt::format("{} tileIndex {}, which no element of {} has", what, tileIndex, LayeredModsText()));
}

}  // namespace stairwise::content_check
