// The monster handbook: filling a row with the prediction against the live hero, and the ability introduction.
#include "ui/hand_book.h"

#include <fmt/format.h>

#include "battle/battle_manager.h"
#include "framework/extend_hierarchy.h"
#include "map/hero_reference.h"
#include "map/player.h"
#include "platform/field_visitor.h"
#include "state/game_config_data_manager.h"
#include "state/game_run_time_data.h"
#include "ui/main_ui.h"

namespace {

// A text the handle does not yield is skipped, so a row may do without some of its texts.
void SetText(const platform::Handle<platform::Text>& text, std::string value) {
  if (platform::Text* shown = text.Get()) shown->text = std::move(value);
}

// The live hero: the hero object's copy when there is one, else the live state's.
model::PlayerAttributes LiveHero(platform::Runtime& runtime) {
  if (Player* hero = HeroReference::Of(runtime)) return hero->Attributes();
  return QFrame::MainGameManager::GetIn<GameRunTimeData>(runtime).playerAttributes;
}

// An ability's argument text; "" when the record lacks it (shown without its number).
std::string AbilityArg(const model::MonsterAttributes& monster, model::MonsterAbilitiesType type) {
  // Only a missing entry is turned into an empty text; any other exception still reaches the
  // caller.
  try {
    return monster.GetAbilitiesArg(type);
  } catch (const std::out_of_range&) {
    return {};
  }
}

// Falls back to an empty name in the same way as AbilityArg, so one incomplete record does not
// stop the rest of the row from being filled.
std::string AbilityShowName(const model::MonsterAttributes& monster, model::MonsterAbilitiesType type) {
  try {
    return monster.GetAbilitiesTypeShowName(type);
  } catch (const std::out_of_range&) {
    return {};
  }
}

}  // namespace

// ---- HandBoolSV --------------------------------------------------------------------------------

void HandBoolSV::ShowMonsters(std::vector<MonsterRecord> monsters) {
  // Stored first, because the list and the empty notice below are both fed from the member, and
  // the parameter is empty after the move.
  monsters_ = std::move(monsters);
  if (platform::ScrollView* view = _scrollView.Get()) view->ScrollTo(0.0f);
  ShowListData(monsters_);
  if (platform::SceneObject* empty = emptyNotice.Get()) empty->SetActive(monsters_.empty());
}

void HandBoolSV::DescribeFields(platform::FieldVisitor& visitor) {
  LoopSV::DescribeFields(visitor);
  visitor.Field("emptyNotice", emptyNotice);
}

// ---- HandBookItem ------------------------------------------------------------------------------

void HandBookItem::OnCreate() {
  // The click handler holds a handle instead of this, so a click after the row is gone finds null
  // and returns. The record is read at the click, not captured here: rows are recycled, and the
  // button must open the monster the row shows at that time.
  const platform::Handle<HandBookItem> self(this);
  if (platform::Button* info = S_Info_Btn.Get()) {
    info->onClick.AddListener([self] {
      HandBookItem* row = self.Get();
      if (row == nullptr || !row->data) return;
      if (MainUI* screen = MainUI::FindIn(row->GetScene().Runtime())) screen->ShowMonsterInfo(*row->data);
    });
  }
}

// The base call runs even for a null record, but the method then returns, leaving the texts and
// icon as they were.
void HandBookItem::SetData(const MonsterRecord& value) {
  LoopItem::SetData(value);
  if (!value) return;
  const model::MapElementModel& record = *value;
  const model::MonsterAttributes& monster = record.monsterAttributes;
  // One copy of the hero serves the whole fill, so attack, defence and the predicted cost are
  // worked out against the same state.
  const model::PlayerAttributes hero = LiveHero(GetScene().Runtime());
  if (platform::Image* icon = S_Icon.Get()) icon->SetSprite(record.icon);
  SetText(S_Name, record.showName);
  SetText(S_HP, std::to_string(monster.hp));
  // Attack and defence are computed against this hero and can differ from the record, while hp,
  // coin, exp, dodge and crit are printed as the record holds them.
  SetText(S_ATK, std::to_string(monster.GetFinallyATK(hero)));
  SetText(S_DEF, std::to_string(monster.GetFinallyDEF(hero)));
  SetText(S_Coin, std::to_string(monster.coin));
  SetText(S_EXP, std::to_string(monster.exp));
  SetText(S_Dodge, std::to_string(monster.dodge));
  SetText(S_Crit, std::to_string(monster.crit));
  const std::optional<model::GlobalConfigModel>& config = GetManager<GameConfigDataManager>().globalConfigModel;
  // The parent of the number is switched, so whatever else sits under it disappears too. Without a
  // global config it is hidden; a text without a parent is left alone.
  if (platform::Text* exp = S_EXP.Get(); exp != nullptr && exp->Object().Parent() != nullptr) {
    exp->Object().Parent()->SetActive(config && config->showExp);
  }
  // Dodge and crit share one switch and, like the experience, stay hidden while no global config
  // is present.
  if (platform::SceneObject* critAndDodge = S_CritAndDodge.Get())
    critAndDodge->SetActive(config && config->dodgeCritEnable);
  ShowAbilityNames(monster);
  ShowPrediction(monster, hero);
}

// Slots are first all hidden and then shown again one by one, because a recycled row still carries
// the names of its previous monster. Going from three abilities to one would otherwise leave two
// stale names visible.
void HandBookItem::ShowAbilityNames(const model::MonsterAttributes& monster) {
  platform::SceneObject* panel = S_InfoPanel.Get();
  if (panel == nullptr) return;
  const platform::SceneObject* name = S_Name ? &S_Name->Object() : nullptr;
  QFrame::Extend::ForeachChildren(*panel, [name](platform::SceneObject& child) {
    // The monster's name may be a child of the same panel; it is spared here because the loop
    // below would not switch it back on.
    if (&child != name) child.SetActive(false);
  });
  // Slots are found by name, counted from 0: two abilities fill "Info0" and "Info1". Renaming a
  // slot in the scene makes its ability vanish from the row without an error.
  for (std::size_t i = 0; i < monster.abilities.size(); ++i) {
    // A monster with more abilities than the row has slots shows the first ones.
    platform::SceneObject* slot = panel->FindChild(fmt::format("Info{}", i));
    if (slot == nullptr) continue;
    slot->SetActive(true);
    if (auto* text = slot->GetComponent<platform::Text>()) text->text = AbilityShowName(monster, monster.abilities[i]);
  }
}

// The critical value passes through GetAllDanmage before CriticalText uses it, so the prediction
// has to come first even when the row has no cost text.
void HandBookItem::ShowPrediction(const model::MonsterAttributes& monster, const model::PlayerAttributes& hero) {
  int critical = 0;
  const std::int32_t total = GetManager<BattleManager>().GetAllDanmage(monster, hero, critical);
  if (platform::Text* cost = S_Danmage.Get()) {
    // kCannotWin is the largest 32-bit integer used as a marker, not a cost, so it must be tested
    // before the total is printed as a number.
    if (total == kCannotWin) {
      cost->text = "无法战胜";
      cost->color = kRed;
    } else {
      cost->text = std::to_string(total);
      // The comparison is strict: with 100 hp a cost of 99 is green, while 100 is red because it
      // would use up all the hp.
      cost->color = total < hero.hp ? kGreen : kRed;
    }
  }
  SetText(S_Critical, BattleManager::CriticalText(monster, hero, critical));
}

void HandBookItem::DescribeFields(platform::FieldVisitor& visitor) {
  visitor.Field("S_Icon", S_Icon);
  visitor.Field("S_Name", S_Name);
  visitor.Field("S_HP", S_HP);
  visitor.Field("S_ATK", S_ATK);
  visitor.Field("S_DEF", S_DEF);
  visitor.Field("S_Coin", S_Coin);
  visitor.Field("S_Danmage", S_Danmage);
  visitor.Field("S_Critical", S_Critical);
  visitor.Field("S_EXP", S_EXP);
  visitor.Field("S_Dodge", S_Dodge);
  visitor.Field("S_Crit", S_Crit);
  visitor.Field("S_InfoPanel", S_InfoPanel);
  visitor.Field("S_Info_Btn", S_Info_Btn);
  visitor.Field("S_CritAndDodge", S_CritAndDodge);
}

// ---- AbilityIntroductionPanel ------------------------------------------------------------------

void AbilityIntroductionPanel::OnCreate() {
  // Only the first button collected closes the panel, so a button added to the scene ahead of it
  // would take over that role. A panel without buttons gets no handler.
  std::vector<platform::Button*> buttons;
  Object().CollectComponents(buttons);
  if (buttons.empty()) return;
  const platform::Handle<platform::SceneObject> panel(&Object());
  buttons.front()->onClick.AddListener([panel] {
    if (platform::SceneObject* shown = panel.Get()) shown->SetActive(false);
  });
}

// The name is written even when `content` is unset; only the ability slots are skipped then.
void AbilityIntroductionPanel::ShowIntroduction(const model::MapElementModel& monsterModel) {
  Object().SetActive(true);
  if (platform::Text* name = nameText.Get()) name->text = monsterModel.showName;
  platform::SceneObject* slots = content.Get();
  if (slots == nullptr) return;
  // Hides what the previous monster left, since fill only switches on the slots it writes.
  QFrame::Extend::ForeachChildren(*slots, [](platform::SceneObject& child) { child.SetActive(false); });
  const model::MonsterAttributes& monster = monsterModel.monsterAttributes;
  // Puts one text into the slot of that number and shows it. When the slot does not exist the text
  // is dropped, so abilities beyond the slots in the scene are not explained.
  auto fill = [slots](std::size_t i, std::string text) {
    platform::SceneObject* slot = slots->FindChild(fmt::format("AbilityIntroduction{}", i));
    if (slot == nullptr) return;
    if (auto* shown = slot->GetComponent<platform::Text>()) shown->text = std::move(text);
    slot->SetActive(true);
  };
  for (std::size_t i = 0; i < monster.abilities.size(); ++i) {
    const model::MonsterAbilitiesType type = monster.abilities[i];
    // Joins name and explanation with a colon. A record that lacks the name gives a text starting
    // with the colon, and one that lacks the argument passes an empty text to the introduction.
    fill(i, AbilityShowName(monster, type) + ":" +
                model::MonsterAttributes::GetAbilitiesTypeIntroduction(type, AbilityArg(monster, type)));
  }
  // The loop above wrote nothing in this case, so slot 0 is free for the notice and is the only
  // one shown.
  if (monster.abilities.empty()) fill(0, kNoAbility);
}

void AbilityIntroductionPanel::DescribeFields(platform::FieldVisitor& visitor) {
  visitor.Field("nameText", nameText);
  visitor.Field("content", content);
}
