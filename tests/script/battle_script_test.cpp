// Tests of a fight started by a Battle script, from the refusal to the rewards, in every battle display mode.
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/hero_world.h"

namespace {

using hero_test::MonsterStats;
using platform::Vector2Int;
using testing::ElementsAre;
using testing::IsEmpty;
using MonsterAbility = model::MonsterAttributes::MonsterAbilitiesType;

constexpr Vector2Int kFront{5, 6};
constexpr double kFrame = platform::GameClock::kHeadlessFrameTime;
constexpr double kSlack = 1e-6;
constexpr std::int32_t kHeroHp = 1000;
constexpr const char* kBattleScript = R"({"eventType":"Battle"})";
constexpr const char* kHitSound = "Audio/SE/handN";
constexpr const char* kEndSound = "Audio/SE/slide";
constexpr const char* kRefusal = "你打不过此怪物";

enum Mode { kShow = 0, kSkip = 1, kFast = 2 };

const char* ModeName(int mode) {
  switch (mode) {
    case kShow:
      return "Show";
    case kSkip:
      return "Skip";
    default:
      return "Fast";
  }
}

// A monster kind for the fixture floor.
struct Foe {
  const char* tileID;
  const char* showName;
  std::int32_t tileIndex;
  MonsterStats stats;
  std::vector<MonsterAbility> abilities;
  std::vector<std::string> abilitiesArgs;
};

// The hero of the fixture: hp 1000, atk 10, def 10, no dodge or crit, striking first.

// Hero strikes 5 (10 − 5) five times; the slime strikes 20 (30 − 10) four times between: 80.
const Foe kSlime{"史莱姆", "史莱姆", 201, {.hp = 25, .atk = 30, .def = 5, .coin = 7, .exp = 3}, {}, {}};
// 7 before the first strike; the bat strikes 15 (25 − 10) twice per turn after each of the
// hero's first three strikes of 5: 7 + 6 × 15 = 97.
const Foe kBat{"bat",
               "红蝙蝠",
               202,
               {.hp = 20, .atk = 25, .def = 5, .coin = 12, .exp = 5},
               {MonsterAbility::Combo, MonsterAbility::FixedDamage},
               {"2", "7"}};
// Its halo makes it strike first; 10 % of the live 1000 hp before that, then 20 (30 − 10)
// before each of the hero's two strikes of 5: 100 + 2 × 20 = 140.
const Foe kSkeleton{"skeleton",
                    "骷髅",
                    203,
                    {.hp = 10, .atk = 30, .def = 5, .coin = 9, .exp = 6},
                    {MonsterAbility::Halo, MonsterAbility::PercentageDamage},
                    {"Sente", "10"}};

class BattleScriptTest : public hero_test::HeroWorld {
 protected:
  // The monster in front of the hero, then the hero on the floor, then one frame so the floor
  // has looked at its monsters (the halo) as it does before any script of the game runs.
  void Meet(const Foe& foe, int mode) {
    model::MapElementModel record = hero_test::MonsterRecord(foe.tileID, foe.tileIndex, foe.stats);
    record.showName = foe.showName;
    record.monsterAttributes.abilities = foe.abilities;
    record.monsterAttributes.abilitiesArgs = foe.abilitiesArgs;
    monster = AddElement(std::move(record));
    Put(monster, kFront);
    SetSetting("SkipBattle", std::to_string(mode));
    Enter();
    Frame();
    TakeSounds();
    TakeMessages();
  }
  void Frame() { scene->Step(static_cast<float>(kFrame)); }
  double Now() const { return scene->Clock().Time(); }
  bool GateClosed() const { return input->IsBattling.Value() && input->IsPaused(); }

  hero_test::Record monster;
};

// ---- refusal ---------------------------------------------------------------------------------

struct RefusalCase {
  const char* name;
  MonsterStats stats;
};

class BattleRefusalTest : public BattleScriptTest, public testing::WithParamInterface<std::tuple<RefusalCase, int>> {};

INSTANTIATE_TEST_SUITE_P(
    HopelessFights, BattleRefusalTest,
    testing::Combine(testing::Values(
                         // 5 strikes of 10 for hp 50, 4 answers of 250 between them: exactly the hero's 1000.
                         RefusalCase{"CostEqualToHp", {.hp = 50, .atk = 260, .coin = 5}},
                         // atk 10 against def 10: the hero cannot hurt it at all.
                         RefusalCase{"HeroCannotHurt", {.hp = 50, .atk = 11, .def = 10, .coin = 5}}),
                     testing::Values(kShow, kSkip, kFast)),
    [](const testing::TestParamInfo<std::tuple<RefusalCase, int>>& testCase) {
      return std::string(std::get<0>(testCase.param).name) + ModeName(std::get<1>(testCase.param));
    });

TEST_P(BattleRefusalTest, IsLoggedAndChangesNothing) {
  const auto& [c, mode] = GetParam();
  Meet({"史莱姆", "史莱姆", 201, c.stats, {}, {}}, mode);
  Run(kBattleScript);
  EXPECT_THAT(TakeMessages(), ElementsAre(kRefusal));
  EXPECT_EQ(IconOf(kRefusal), "");
  EXPECT_THAT(data->autoSaveList, IsEmpty());
  EXPECT_FALSE(input->IsBattling.Value());
  EXPECT_FALSE(input->IsPaused());
  Advance(1.0);
  EXPECT_EQ(Hero().hp, kHeroHp);
  EXPECT_EQ(Hero().coin, 0);
  EXPECT_EQ(DataAt(kFront), 201);
  EXPECT_NE(ElementAt(kFront), nullptr);
  EXPECT_THAT(TakeSounds(), IsEmpty());
  EXPECT_THAT(TakeMessages(), IsEmpty());
  EXPECT_FALSE(input->IsPaused());
  EXPECT_THAT(Errors(), IsEmpty());
}

// ---- a won fight -----------------------------------------------------------------------------

// One entry of the playback: the live hero hp once it is applied and the wait after it.
struct Entry {
  std::int32_t hpAfter;
  double wait;
};

struct FightCase {
  const char* name;
  int mode;
  const Foe* foe;
  bool showExp;
  bool lucky;
  double firstAt;  // from the Battle event to the first entry
  std::vector<Entry> entries;
  double endPause;  // from the end sound to the outcome
  std::int32_t loss;
  std::int32_t coins;
  const char* line;
};

void PrintTo(const FightCase& value, std::ostream* out) { *out << value.name; }

// What the playback did, frame by frame, measured from the Battle event.
struct Timeline {
  std::vector<double> entryTimes;
  std::vector<std::int32_t> hpAtEntry;
  std::vector<std::string> sounds;
  double endSoundAt = -1.0;
  double releasedAt = -1.0;
  std::vector<std::pair<double, std::int32_t>> hpSamples;  // live hp after each frame of the fight
  bool gateHeld = true;
  bool paidEarly = false;
};

class BattleFightTest : public BattleScriptTest, public testing::WithParamInterface<FightCase> {
 protected:
  void Note(Timeline& timeline, double start) {
    for (std::string& clip : TakeSounds()) {
      if (clip == kHitSound) {
        timeline.entryTimes.push_back(Now() - start);
        timeline.hpAtEntry.push_back(Hero().hp);
      } else if (clip == kEndSound) {
        timeline.endSoundAt = Now() - start;
      }
      timeline.sounds.push_back(std::move(clip));
    }
  }
  // Runs frames until the gate opens, noting every entry, the end sound and the release.
  Timeline Follow(double start, double limit = 10.0) {
    Timeline timeline;
    Note(timeline, start);
    while (input->IsBattling.Value() && Now() - start < limit) {
      timeline.gateHeld = timeline.gateHeld && GateClosed();
      timeline.paidEarly = timeline.paidEarly || !messages.empty() || Hero().coin != 0;
      Frame();
      Note(timeline, start);
      if (input->IsBattling.Value()) timeline.hpSamples.emplace_back(Now() - start, Hero().hp);
    }
    if (!input->IsBattling.Value()) timeline.releasedAt = Now() - start;
    return timeline;
  }
};

void ExpectGap(double from, double to, double wait, const std::string& what) {
  EXPECT_GE(to - from, wait - kSlack) << what;
  EXPECT_LE(to - from, wait + kFrame + kSlack) << what;
}

TEST_P(BattleFightTest, PlaysTheFightEntryByEntryAndPaysTheRewards) {
  const FightCase& c = GetParam();
  Global().showExp = c.showExp;
  Meet(*c.foe, c.mode);
  if (c.lucky) Hero().inventory->Set("幸运金币", 1);
  int critical = 0;
  const std::int32_t prediction = battle->GetAllDanmage(monster->monsterAttributes, Hero(), critical);
  EXPECT_EQ(prediction, c.loss);

  const double start = Now();
  Run(kBattleScript);

  // The snapshot holds the state from before the first entry, even one applied at once.
  ASSERT_EQ(data->autoSaveList.size(), 1u);
  const SaveDataModel before = data->LoadAuto(0);
  EXPECT_EQ(before.playerAttributes.hp, kHeroHp);
  EXPECT_EQ(before.playerAttributes.coin, 0);
  ASSERT_TRUE(before.mapDatas.has_value());
  EXPECT_EQ(before.mapDatas->At("1")->at(5 * 11 + 6), c.foe->tileIndex);
  EXPECT_TRUE(GateClosed());

  const Timeline timeline = Follow(start);
  ASSERT_GE(timeline.releasedAt, 0.0) << "the fight never ended";
  EXPECT_TRUE(timeline.gateHeld);
  EXPECT_FALSE(timeline.paidEarly);

  // Every entry at the wait after the one before it, with the hp it leaves.
  ASSERT_EQ(timeline.entryTimes.size(), c.entries.size());
  for (std::size_t i = 0; i < c.entries.size(); ++i) {
    EXPECT_EQ(timeline.hpAtEntry[i], c.entries[i].hpAfter) << "entry " << i;
    if (i == 0) {
      ExpectGap(0.0, timeline.entryTimes[0], c.firstAt, "to the first entry");
    } else {
      ExpectGap(timeline.entryTimes[i - 1], timeline.entryTimes[i], c.entries[i - 1].wait,
                "to entry " + std::to_string(i));
    }
  }
  // Between the entries the hp stays where the last entry left it.
  for (const auto& [time, hp] : timeline.hpSamples) {
    std::size_t shown = 0;
    while (shown < timeline.entryTimes.size() && timeline.entryTimes[shown] <= time + kSlack) ++shown;
    EXPECT_EQ(hp, shown == 0 ? kHeroHp : c.entries[shown - 1].hpAfter) << "at " << time << " s";
  }
  ASSERT_GE(timeline.endSoundAt, 0.0) << "no end sound";
  ExpectGap(timeline.entryTimes.back(), timeline.endSoundAt, c.entries.back().wait, "to the end sound");
  ExpectGap(timeline.endSoundAt, timeline.releasedAt, c.endPause, "to the outcome");
  std::vector<std::string> sounds(c.entries.size(), kHitSound);
  sounds.push_back(kEndSound);
  EXPECT_EQ(timeline.sounds, sounds);

  // Won: the loss is the prediction, the rewards are paid and logged, the monster is gone.
  EXPECT_FALSE(input->IsPaused());
  EXPECT_EQ(Hero().hp, kHeroHp - c.loss);
  EXPECT_EQ(kHeroHp - Hero().hp, prediction);
  EXPECT_THAT(TakeMessages(), ElementsAre(c.line));
  EXPECT_EQ(IconOf(c.line), std::string("Sprites/") + c.foe->tileID);
  EXPECT_EQ(Hero().coin, c.coins);
  EXPECT_EQ(Hero().exp, c.foe->stats.exp);
  EXPECT_EQ(Inventory("幸运金币"), c.lucky ? 1 : 0);
  EXPECT_EQ(DataAt(kFront), 0);
  EXPECT_EQ(ElementAt(kFront), nullptr);
  EXPECT_EQ(data->autoSaveList.size(), 1u);
  EXPECT_THAT(Errors(), IsEmpty());
}

// Waits: 0.3 s per entry in show mode, 0.15 s over the map, halved before an entry on the same
// side; show mode pauses 0.3 s before the first entry and after the end sound.
INSTANTIATE_TEST_SUITE_P(Modes, BattleFightTest,
                         testing::Values(
                             // [m5, h20, m5, h20, m5, h20, m5, h20, m5]: the sides alternate, no wait is halved.
                             FightCase{"SlimeShown",
                                       kShow,
                                       &kSlime,
                                       false,
                                       false,
                                       0.3,
                                       {{1000, 0.3},
                                        {980, 0.3},
                                        {980, 0.3},
                                        {960, 0.3},
                                        {960, 0.3},
                                        {940, 0.3},
                                        {940, 0.3},
                                        {920, 0.3},
                                        {920, 0.3}},
                                       0.3,
                                       80,
                                       7,
                                       "打败史莱姆 获得金币 7"},
                             FightCase{"SlimeFastWithExperience",
                                       kFast,
                                       &kSlime,
                                       true,
                                       false,
                                       0.0,
                                       {{1000, 0.15},
                                        {980, 0.15},
                                        {980, 0.15},
                                        {960, 0.15},
                                        {960, 0.15},
                                        {940, 0.15},
                                        {940, 0.15},
                                        {920, 0.15},
                                        {920, 0.15}},
                                       0.0,
                                       80,
                                       7,
                                       "打败史莱姆 获得金币 7 获得经验 3"},
                             // Skipped: [monster total 25, hero total 80].
                             FightCase{"SlimeSkippedWithLuckyCoin",
                                       kSkip,
                                       &kSlime,
                                       false,
                                       true,
                                       0.0,
                                       {{1000, 0.15}, {920, 0.15}},
                                       0.0,
                                       80,
                                       14,
                                       "打败史莱姆 获得金币 14"},
                             // [h7, m5, h15, h15, m5, h15, h15, m5, h15, h15, m5]: the first of each pair is halved.
                             FightCase{"BatShownWithLuckyCoinAndExperience",
                                       kShow,
                                       &kBat,
                                       true,
                                       true,
                                       0.3,
                                       {{993, 0.3},
                                        {993, 0.3},
                                        {978, 0.15},
                                        {963, 0.3},
                                        {963, 0.3},
                                        {948, 0.15},
                                        {933, 0.3},
                                        {933, 0.3},
                                        {918, 0.15},
                                        {903, 0.3},
                                        {903, 0.3}},
                                       0.3,
                                       97,
                                       24,
                                       "打败红蝙蝠 获得金币 24 获得经验 5"},
                             FightCase{"BatFast",
                                       kFast,
                                       &kBat,
                                       false,
                                       false,
                                       0.0,
                                       {{993, 0.15},
                                        {993, 0.15},
                                        {978, 0.075},
                                        {963, 0.15},
                                        {963, 0.15},
                                        {948, 0.075},
                                        {933, 0.15},
                                        {933, 0.15},
                                        {918, 0.075},
                                        {903, 0.15},
                                        {903, 0.15}},
                                       0.0,
                                       97,
                                       12,
                                       "打败红蝙蝠 获得金币 12"},
                             // Skipped: [monster total 20, hero total 97 with the 7 before the fight].
                             FightCase{"BatSkippedWithExperience",
                                       kSkip,
                                       &kBat,
                                       true,
                                       false,
                                       0.0,
                                       {{1000, 0.15}, {903, 0.15}},
                                       0.0,
                                       97,
                                       12,
                                       "打败红蝙蝠 获得金币 12 获得经验 5"},
                             // [h100, h20, m5, h20, m5]: the skeleton strikes first, right after its drain.
                             FightCase{"SkeletonShownWithExperience",
                                       kShow,
                                       &kSkeleton,
                                       true,
                                       false,
                                       0.3,
                                       {{900, 0.15}, {880, 0.3}, {880, 0.3}, {860, 0.3}, {860, 0.3}},
                                       0.3,
                                       140,
                                       9,
                                       "打败骷髅 获得金币 9 获得经验 6"},
                             FightCase{"SkeletonFastWithLuckyCoin",
                                       kFast,
                                       &kSkeleton,
                                       false,
                                       true,
                                       0.0,
                                       {{900, 0.075}, {880, 0.15}, {880, 0.15}, {860, 0.15}, {860, 0.15}},
                                       0.0,
                                       140,
                                       18,
                                       "打败骷髅 获得金币 18"},
                             // Skipped: [monster total 10, hero total 140].
                             FightCase{"SkeletonSkipped",
                                       kSkip,
                                       &kSkeleton,
                                       false,
                                       false,
                                       0.0,
                                       {{1000, 0.15}, {860, 0.15}},
                                       0.0,
                                       140,
                                       9,
                                       "打败骷髅 获得金币 9"}),
                         [](const testing::TestParamInfo<FightCase>& testCase) { return testCase.param.name; });

}  // namespace
