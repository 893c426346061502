// The fields of each record, described once for every reader, writer and check of them.
#pragma once

#include <concepts>
#include <type_traits>

#include "model/dialog_models.h"
#include "model/global_config_model.h"
#include "model/layer_model.h"
#include "model/map_element_model.h"
#include "model/monster_attributes.h"
#include "model/player_attributes.h"
#include "model/script_config.h"

namespace model {

// Tags for the fields whose use needs more than their type says. Event and condition lists need
// none: their types (EventConfig, ConditionConfig) say what they are.
namespace field {
// The tags are empty types handed over by value after the member, so a visitor tells them apart by
// type alone, at compile time. A visitor has to accept them as a trailing pack, as the auto... of
// DescribeBoth's lambdas does, because some fields carry a tag and others none.
struct SpritePath {};   // a picture's asset path, or a list of them; empty for none
struct SoundPath {};    // a sound's asset path; empty for none
struct ShownText {};    // a text shown to the player, which may hold templates
struct ElementName {};  // the tileID of an element record
// FieldReader tests for this tag and passes the field over, leaving the cells to ReadFloorGrid; a
// grid field without the tag would be read like an ordinary member.
struct FloorGrid {};    // the floor's cells, which content may also give as a drawing
}  // namespace field

// Stripping const lets one Describe serve both uses: a reader passes a mutable record and fills
// it, while DescribeBoth passes a const one and Self is deduced as the const type. The constraint
// also keeps the overloads apart, since without it each Describe would accept a record of any type
// and calls would be ambiguous.
template <typename Self, typename Record>
concept RecordOf = std::same_as<std::remove_const_t<Self>, Record>;

// Describe(record, visit) calls visit(name, member, tags...) for each field of the record, in the
// order of its JSON form, under its JSON name; on a const record the members are const. Adding a
// field to a record is adding one line here.

template <RecordOf<PlayerOptionModel> Self, typename Visitor>
void Describe(Self& option, Visitor& visit) {
  // The visitor is taken by non-const reference, so callers pass a named object such as `reader`
  // or `collect`, not a temporary. State the visitor gathers, like the growing list in
  // DescribeBoth, therefore lasts through the walk.
  visit("name", option.name, field::ShownText{});
  visit("selectEvents", option.selectEvents);
  visit("selectConditions", option.selectConditions);
  visit("notice", option.notice);
  visit("next", option.next);
  visit("icon", option.icon, field::SpritePath{});
  visit("mute", option.mute);
}

template <RecordOf<DialogItem> Self, typename Visitor>
void Describe(Self& page, Visitor& visit) {
  // The field visited is the tileID inside Pawn, not Pawn itself. In JSON the value of "Pawn" is
  // thus the tileID directly, and a problem with it is reported at "Pawn", not at "Pawn.tileID".
  visit("Pawn", page.Pawn.tileID, field::ElementName{});
  visit("Icon", page.Icon, field::SpritePath{});
  visit("content", page.content, field::ShownText{});
  visit("hasOption", page.hasOption);
  visit("hasEvent", page.hasEvent);
  visit("showDelay", page.showDelay);
  visit("mute", page.mute);
  visit("gameEvent", page.gameEvent);
  // Describe does not descend into nested records: the member is handed over whole, and the
  // visitor decides how to go further. When reading, the ReadValue overload for the member's type
  // does this, which in turn calls Describe on the nested record.
  visit("playerOptions", page.playerOptions);
}

// The list of visits must not depend on the record's values. DescribeBoth walks two records and
// pairs their fields by position, casting the address collected from one to the field type of the
// other, so a visit made for only one of them would pair fields of different types.
template <RecordOf<DialogStruct> Self, typename Visitor>
void Describe(Self& dialog, Visitor& visit) {
  visit("dialogName", dialog.dialogName);
  visit("startConditions", dialog.startConditions);
  visit("dialogItems", dialog.dialogItems);
  // The string is the key looked up in the JSON, so content has to use exactly this spelling. A
  // key that matches no visited name is not looked at, and the field then keeps its default.
  visit("findDialogByBame", dialog.findDialogByBame);
}

template <RecordOf<DialogsModel> Self, typename Visitor>
void Describe(Self& dialogs, Visitor& visit) {
  visit("dialogStructs", dialogs.dialogStructs);
}

template <RecordOf<PlayerAttributes> Self, typename Visitor>
void Describe(Self& hero, Visitor& visit) {
  visit("hp", hero.hp);
  visit("atk", hero.atk);
  visit("def", hero.def);
  visit("crit", hero.crit);
  visit("dodge", hero.dodge);
  visit("level", hero.level);
  visit("coin", hero.coin);
  visit("exp", hero.exp);
  visit("yellowKey", hero.yellowKey);
  visit("blueKey", hero.blueKey);
  visit("redKey", hero.redKey);
  visit("profession", hero.profession);
  visit("layer", hero.layer);
  visit("cellPos", hero.cellPos);
  visit("toward", hero.toward);
  visit("buyTime", hero.buyTime);
  visit("weaponLevel", hero.weaponLevel);
  visit("armorLevel", hero.armorLevel);
  visit("maxLayer", hero.maxLayer);
  visit("minLayer", hero.minLayer);
  // The reader picks this field out by its type, an optional Inventory, rather than by a tag, and
  // sends it to ReadInventory.
  visit("inventory", hero.inventory);
  // abilities and abilitiesArgs are parallel lists: entry i of the second is the argument of entry
  // i of the first. Their lengths and number arguments are checked once the whole record has been
  // read.
  visit("abilities", hero.abilities);
  visit("abilitiesArgs", hero.abilitiesArgs);
}

template <RecordOf<MonsterAttributes> Self, typename Visitor>
void Describe(Self& monster, Visitor& visit) {
  visit("hp", monster.hp);
  visit("atk", monster.atk);
  visit("def", monster.def);
  visit("coin", monster.coin);
  visit("exp", monster.exp);
  visit("crit", monster.crit);
  visit("dodge", monster.dodge);
  visit("CannotSpeedKill", monster.CannotSpeedKill);
  visit("beforeBattle", monster.beforeBattle);
  visit("afterBattle", monster.afterBattle);
  visit("onVictory", monster.onVictory);
  // As for the player, the two lists run in parallel and are checked together after the walk, so
  // neither can be judged while it is being visited.
  visit("abilities", monster.abilities);
  visit("abilitiesArgs", monster.abilitiesArgs);
}

template <RecordOf<PropAttributes> Self, typename Visitor>
void Describe(Self& prop, Visitor& visit) {
  visit("pickNotice", prop.pickNotice, field::ShownText{});
  visit("propType", prop.propType);
  visit("pickEvents", prop.pickEvents);
  visit("showInPackage", prop.showInPackage);
  visit("discribe", prop.discribe, field::ShownText{});
  visit("useEvents", prop.useEvents);
  visit("useConditions", prop.useConditions);
  visit("cannotUseNotice", prop.cannotUseNotice);
  visit("useNotice", prop.useNotice);
}

template <RecordOf<BlockAttributes> Self, typename Visitor>
void Describe(Self& block, Visitor& visit) {
  visit("cannotPassNotice", block.cannotPassNotice);
  visit("openEvents", block.openEvents);
  visit("openConditions", block.openConditions);
}

template <RecordOf<NPCAttributes> Self, typename Visitor>
void Describe(Self& npc, Visitor& visit) {
  visit("dialogs", npc.dialogs);
}

template <RecordOf<EffectAttributes> Self, typename Visitor>
void Describe(Self& effect, Visitor& visit) {
  visit("scale", effect.scale);
  visit("interval", effect.interval);
}

template <RecordOf<MapElementModel> Self, typename Visitor>
void Describe(Self& element, Visitor& visit) {
  visit("icon", element.icon, field::SpritePath{});
  // This tileID carries no ElementName tag, whereas the Pawn of a DialogItem does, so a visitor
  // looking for that tag meets the Pawn and not this field.
  visit("tileID", element.tileID);
  visit("tileIndex", element.tileIndex);
  visit("showName", element.showName);
  visit("tag", element.tag);
  visit("animSprites", element.animSprites, field::SpritePath{});
  visit("disappearSprites", element.disappearSprites, field::SpritePath{});
  visit("canPass", element.canPass);
  visit("passWeight", element.passWeight);
  visit("showAlpha", element.showAlpha);
  visit("toward", element.toward);
  visit("elementType", element.elementType);
  visit("ArrivedEvents", element.ArrivedEvents);
  visit("EnterEvents", element.EnterEvents);
  // A problem inside one of these attribute records is reported with the member name in front, so
  // a bad hp here appears as "monsterAttributes.hp".
  visit("monsterAttributes", element.monsterAttributes);
  visit("propAttributes", element.propAttributes);
  visit("blockAttributes", element.blockAttributes);
  visit("npcAttributes", element.npcAttributes);
  visit("effectAttributes", element.effectAttributes);
}

template <RecordOf<PlayerInfo> Self, typename Visitor>
void Describe(Self& info, Visitor& visit) {
  visit("icon", info.icon, field::SpritePath{});
  visit("name", info.name);
  visit("moveSprites", info.moveSprites, field::SpritePath{});
}

template <RecordOf<GlobalConfigModel> Self, typename Visitor>
void Describe(Self& global, Visitor& visit) {
  visit("displayName", global.displayName);
  visit("showExp", global.showExp);
  visit("hasShopBtn", global.hasShopBtn);
  visit("jumpNeedNotStairs", global.jumpNeedNotStairs);
  visit("jumpStairs", global.jumpStairs);
  visit("dodgeCritEnable", global.dodgeCritEnable);
  visit("topUiName", global.topUiName);
  visit("onGameStart", global.onGameStart);
  visit("playerAttributes", global.playerAttributes);
  visit("playerInfo", global.playerInfo);
}

template <RecordOf<ConditionsAndEvents> Self, typename Visitor>
void Describe(Self& listener, Visitor& visit) {
  visit("name", listener.name);
  visit("listenPoss", listener.listenPoss);
  visit("conditions", listener.conditions);
  visit("events", listener.events);
}

template <RecordOf<LayerModel> Self, typename Visitor>
void Describe(Self& layer, Visitor& visit) {
  visit("layerIndex", layer.layerIndex);
  visit("layerName", layer.layerName);
  visit("upPoint", layer.upPoint);
  visit("downPoint", layer.downPoint);
  visit("canNormalIn", layer.canNormalIn);
  visit("banQuickShop", layer.banQuickShop);
  visit("banJump", layer.banJump);
  visit("itemRatio", layer.itemRatio);
  visit("bgm", layer.bgm, field::SoundPath{});
  visit("mapChangeEvents", layer.mapChangeEvents);
  // The tag keeps the reader from treating mapData as a plain member. The layer's ReadValue fills
  // it afterwards through ReadFloorGrid, when the fields above have already been read.
  visit("mapData", layer.mapData, field::FloorGrid{});
}

}  // namespace model
