// Tests of the battle playback: timing per mode, the input gate, the live hp, the end sound and the outcome.
#include "battle/battle_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "battle/support/battle_test_support.h"
#include "battle/support/battle_world.h"
#include "platform/diagnostic_log.h"

namespace battle_test {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;

// Waits can only end on a frame boundary, so one frame is the tolerance that the timing checks
// allow.
constexpr double kFrame = platform::GameClock::kHeadlessFrameTime;
constexpr const char* kHit = BattleManager::kHitSound;
constexpr const char* kCrit = BattleManager::kCritSound;
constexpr const char* kMiss = BattleManager::kMissSound;
constexpr const char* kEnd = BattleManager::kEndSound;

// What a playback did, frame by frame: each sound with its time from the start and the live hero
// hp right after it, the outcome, and whether the gate was held in every frame until the end.
struct Playback {
  // The three vectors run in parallel: index i in each of them describes the same sound.
  std::vector<double> soundTimes;
  std::vector<std::string> sounds;
  std::vector<std::int32_t> hpAfterSound;
  // Stays empty when the callback was not called, which keeps a missing outcome apart from a loss.
  std::optional<bool> outcome;
  double finishedAt = -1.0;
  // Sampled inside the callback, to tell a gate still held at the outcome from one released just
  // before it.
  bool gateAtFinish = false;
  bool gateHeldThroughout = true;
};

// Drives StartBattle as a routine on the world's simulated clock and collects what can be observed
// from outside. The tests choose a mode, hand in a ready-made log and compare the recorded sounds,
// times and hp, so most of them do not depend on the simulation that would produce such a log.
class BattlePlaybackTest : public BattleTest {
 protected:
  BattlePlaybackTest() {
    world->AddFloor(BattleWorld::kFloor);
    monster = world->AddMonster("slime", 201, Monster({.hp = 100, .atk = 10, .def = 5}));
    world->Enter(BattleWorld::kFloor, {5, 5});
    world->Frame();
  }

  // Mode 0 shows the panel, 1 plays the two totals and 2 plays each entry fast. Call it before the
  // playback starts.
  void SetMode(int mode) { world->SetSetting(BattleManager::kSkipBattleKey, std::to_string(mode)); }

  // Steps the world frame by frame until the routine is done or the limit, in simulated seconds,
  // is reached. A playback that hits the limit returns without an outcome instead of hanging the
  // test.
  Playback Play(Log log, double limit = 30.0) {
    Playback playback;
    // Discards clips from earlier playbacks, which would otherwise count as sounds of this one at
    // time 0.
    world->TakeEffects();
    const double start = world->Time();
    // Clips taken in the same frame share one time and one hp value, since both are read after the
    // frame has run.
    const auto record = [&] {
      for (std::string& clip : world->TakeEffects()) {
        playback.soundTimes.push_back(world->Time() - start);
        playback.sounds.push_back(std::move(clip));
        playback.hpAfterSound.push_back(world->HeroAttributes().hp);
      }
    };
    BattleManager& battle = *world->battle;
    // The callback writes to locals of this function by reference, so the routine must not outlive
    // the call.
    platform::RoutineHandle routine = battle.StartRoutine(battle.StartBattle(std::move(log), monster, [&](bool won) {
      playback.outcome = won;
      playback.finishedAt = world->Time() - start;
      playback.gateAtFinish = world->gate->IsBattling.Value();
    }));
    // The routine already runs up to its first wait inside StartRoutine. In the fast and skip
    // modes the first entry sounds there, before any frame has passed.
    record();
    while (!routine.IsDone() && world->Time() - start < limit) {
      // Checked before each frame while the routine is still running, so the release that belongs
      // to the end is not counted as a gap. The pause panel has to be active for just as long as
      // the gate is held.
      playback.gateHeldThroughout =
          playback.gateHeldThroughout && world->gate->IsBattling.Value() && world->pausePanel->ActiveSelf();
      world->Frame();
      record();
    }
    // Ends a routine that ran into the limit. Without this it could later call back into locals
    // that no longer exist.
    routine.Stop();
    return playback;
  }

  // The monster of the played battles, with 100 hp, which is also the number the panel starts from
  // in show mode.
  Record monster;
};

// The gaps between the start, each sound and the outcome, each within the frame that ends it.
void ExpectGaps(const Playback& playback, const std::vector<double>& expected) {
  // Start, n sounds and the outcome make n + 2 events and so n + 1 gaps. A playback without an
  // outcome would add -1 as its last event, so callers check for the outcome first.
  std::vector<double> events = {0.0};
  events.insert(events.end(), playback.soundTimes.begin(), playback.soundTimes.end());
  events.push_back(playback.finishedAt);
  // Guards the indexing below. The assertion leaves only this helper, not the test that called it.
  ASSERT_EQ(events.size(), expected.size() + 1);
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const double gap = events[i + 1] - events[i];
    // A wait may not end early, but it may run up to one frame long. The 1e-6 absorbs rounding in
    // the summed frame times.
    EXPECT_GE(gap, expected[i] - 1e-6) << "gap " << i;
    EXPECT_LE(gap, expected[i] + kFrame + 1e-6) << "gap " << i;
  }
}

struct TimingCase {
  std::string description;
  int mode;
  Log log;
  // From the start to the first sound, between the sounds (the last being the end sound) and
  // from the end sound to the outcome.
  std::vector<double> gaps;
  std::vector<std::string> sounds;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the description of a
// failing case instead of its raw bytes.
void PrintTo(const TimingCase& value, std::ostream* out) { *out << value.description; }

class PlaybackTimingTest : public BattlePlaybackTest, public testing::WithParamInterface<TimingCase> {};

TEST_P(PlaybackTimingTest, WaitsPerModeHalvedBeforeAnEntryOnTheSameSide) {
  const TimingCase& c = GetParam();
  SetMode(c.mode);
  const Playback playback = Play(c.log);
  ASSERT_TRUE(playback.outcome.has_value());
  EXPECT_THAT(playback.sounds, ElementsAreArray(c.sounds));
  ExpectGaps(playback, c.gaps);
}

// Covers both kinds of step and all three sounds. The second entry changes sides and gets the full
// wait, while the third stays on the monster's side and gets half.
const Log kMixedLog = {{5, true, HitType::hit}, {20, false, HitType::Crit}, {0, false, HitType::Miss}};

// In the fast run 1, 1, 1 against the hero and then 1 against the monster, the gaps are 0.075,
// 0.075 and 0.15, followed by a full 0.15 before the end sound. Halving looks ahead to the next
// entry, so the last entry, having none, keeps its full wait. Show mode alone adds 0.3 before the
// first entry and 0.3 after the end sound, which is why its empty log still takes 0.6.
INSTANTIATE_TEST_SUITE_P(Modes, PlaybackTimingTest,
                         testing::Values(TimingCase{"show: pause, 0.3, halved 0.15, 0.3, end pause",
                                                    0,
                                                    kMixedLog,
                                                    {0.3, 0.3, 0.15, 0.3, 0.3},
                                                    {kHit, kCrit, kMiss, kEnd}},
                                         TimingCase{"fast: at once, 0.15, halved 0.075, 0.15, no end pause",
                                                    2,
                                                    kMixedLog,
                                                    {0.0, 0.15, 0.075, 0.15, 0.0},
                                                    {kHit, kCrit, kMiss, kEnd}},
                                         TimingCase{"skip: the two totals 0.15 each",
                                                    1,
                                                    {{45, false, HitType::hit}, {30, true, HitType::hit}},
                                                    {0.0, 0.15, 0.15, 0.0},
                                                    {kHit, kHit, kEnd}},
                                         TimingCase{"fast: a run on one side is halved until the side changes",
                                                    2,
                                                    {{1, true, HitType::hit},
                                                     {1, true, HitType::hit},
                                                     {1, true, HitType::hit},
                                                     {1, false, HitType::hit}},
                                                    {0.0, 0.075, 0.075, 0.15, 0.15, 0.0},
                                                    {kHit, kHit, kHit, kHit, kEnd}},
                                         TimingCase{"show: the last entry is never halved",
                                                    0,
                                                    {{3, false, HitType::hit}, {3, false, HitType::hit}},
                                                    {0.3, 0.15, 0.3, 0.3},
                                                    {kHit, kHit, kEnd}},
                                         TimingCase{
                                             "show: an empty log is the two pauses", 0, {}, {0.3, 0.3}, {kEnd}}));

// The callback runs while the gate is still held, and the release follows it. Input thus stays
// blocked while the outcome is being handled, in all three modes.
TEST_F(BattlePlaybackTest, GateIsHeldUntilTheOutcomeAndReleasedAfterIt) {
  for (int mode : {0, 1, 2}) {
    SetMode(mode);
    const Playback playback = Play({{5, true, HitType::hit}, {20, false, HitType::hit}});
    ASSERT_TRUE(playback.outcome.has_value()) << "mode " << mode;
    EXPECT_TRUE(playback.gateHeldThroughout) << "mode " << mode;
    EXPECT_TRUE(playback.gateAtFinish) << "mode " << mode;
    EXPECT_FALSE(world->gate->IsBattling.Value()) << "mode " << mode;
    EXPECT_FALSE(world->pausePanel->ActiveSelf()) << "mode " << mode;
  }
}

// Entries marked true are taken from the hero: 100 - 7 = 93, then 93 - 14 = 79. The crit's 14 is
// subtracted as it stands, with no further multiplying. The fifth value belongs to the end sound.
TEST_F(BattlePlaybackTest, LiveHpFallsEntryByEntry) {
  SetMode(2);
  world->HeroAttributes().hp = 100;
  const Playback playback =
      Play({{7, true, HitType::hit}, {25, false, HitType::hit}, {14, true, HitType::Crit}, {0, true, HitType::Miss}});
  EXPECT_THAT(playback.hpAfterSound, ElementsAre(93, 93, 79, 79, 79));
}

// The hp is the live value set before the playback. The result may be negative, because the
// playback does not stop at 0.
struct OutcomeCase {
  std::string description;
  std::int32_t hp;
  Log log;
  bool won;
  std::int32_t hpAfter;
};

void PrintTo(const OutcomeCase& value, std::ostream* out) { *out << value.description; }

class PlaybackOutcomeTest : public BattlePlaybackTest, public testing::WithParamInterface<OutcomeCase> {};

// The outcome is derived from the live hp after the last entry, not from the monster's hp or from
// who struck last.
TEST_P(PlaybackOutcomeTest, HeroWinsWhileHisLiveHpStaysAtLeastOne) {
  const OutcomeCase& c = GetParam();
  SetMode(2);
  world->HeroAttributes().hp = c.hp;
  const Playback playback = Play(c.log);
  ASSERT_TRUE(playback.outcome.has_value());
  EXPECT_EQ(*playback.outcome, c.won);
  // The one extra sound is the end sound.
  EXPECT_EQ(world->HeroAttributes().hp, c.hpAfter);
  // Every entry is shown, also those after the hero fell.
  EXPECT_EQ(playback.sounds.size(), c.log.size() + 1);
}

// The limit lies between 50 - 49 = 1, a win, and 50 - 50 = 0, a loss. The third case goes down to
// 50 - 30 - 30 = -10 and still plays the strike against the monster.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, PlaybackOutcomeTest,
    testing::Values(OutcomeCase{"one hp left wins", 50, {{10, false, HitType::hit}, {49, true, HitType::hit}}, true, 1},
                    OutcomeCase{"exactly 0 loses", 50, {{50, true, HitType::hit}}, false, 0},
                    OutcomeCase{"falling part way still shows the rest",
                                50,
                                {{30, true, HitType::hit}, {30, true, HitType::hit}, {5, false, HitType::hit}},
                                false,
                                -10},
                    OutcomeCase{"an empty log leaves the hero standing", 50, {}, true, 50}));

TEST_F(BattlePlaybackTest, HopelessStalemateIsPlayedToALoss) {
  // Neither side can hurt the other: the simulation ends the fight at its stalemate bound.
  for (int mode : {1, 2}) {
    SetMode(mode);
    // The hp has to be set again for each mode, since the previous playback left it at 0. Attack 5
    // meets the monster's defence of 5, and its attack of 10 meets the hero's defence of 10, so
    // every normal strike would be 0.
    world->HeroAttributes().hp = 300;
    world->HeroAttributes().atk = 5;
    world->HeroAttributes().def = 10;
    const Log log = world->battle->SimulateBattle(world->HeroAttributes(), monster->monsterAttributes);
    ASSERT_FALSE(log.empty());
    // The closing entry takes the hero's whole 300 hp. That turns the stalemate into a loss under
    // the ordinary rule, without a special case in the playback.
    EXPECT_EQ(log.back(), (DanmageInfo{300, true, HitType::hit})) << "mode " << mode;
    // Twice the usual limit leaves room for the long log of a fight in which nobody falls.
    const Playback playback = Play(log, 60.0);
    ASSERT_TRUE(playback.outcome.has_value()) << "mode " << mode;
    EXPECT_FALSE(*playback.outcome) << "mode " << mode;
    EXPECT_EQ(world->HeroAttributes().hp, 0) << "mode " << mode;
    EXPECT_FALSE(world->gate->IsBattling.Value());
  }
}

// Follows the numbers entry by entry: the hero goes from 500 to 495, the monster from 100 to 80 to
// 60.
TEST_F(BattlePlaybackTest, ShowModeCountsThePanelsNumbersDownAndHidesThePanelAtTheEnd) {
  SetMode(0);
  world->HeroAttributes().hp = 500;
  BattleManager& battle = *world->battle;
  BattlePanel& panel = *world->panel;
  std::optional<bool> outcome;
  battle.StartRoutine(
      battle.StartBattle({{5, true, HitType::hit}, {20, false, HitType::hit}, {20, false, HitType::hit}}, monster,
                         [&](bool won) { outcome = won; }));
  // No frame has run yet, so the panel is opened and filled by the first part of the routine,
  // inside StartRoutine.
  EXPECT_TRUE(panel.Object().ActiveSelf());
  EXPECT_EQ(panel.monsterHPValue, 100);

  // The count is cumulative from the start of the battle, not per call. The extra frame is needed
  // because the panel copies hp into its texts in its per-frame update, so right after the entry
  // they may still show the old number.
  const auto afterEntries = [&](std::size_t count) {
    EXPECT_TRUE(world->RunUntil([&] { return world->Numbers().size() >= count; }));
    world->Frame();
  };
  afterEntries(1);
  EXPECT_EQ(panel.playerHP->text, "495");
  EXPECT_EQ(panel.monsterHP->text, "100");
  afterEntries(2);
  EXPECT_EQ(panel.monsterHPValue, 80);
  EXPECT_EQ(panel.monsterHP->text, "80");
  afterEntries(3);
  EXPECT_EQ(panel.monsterHP->text, "60");

  ASSERT_TRUE(world->RunUntil([&] { return outcome.has_value(); }));
  EXPECT_TRUE(*outcome);
  EXPECT_FALSE(panel.Object().ActiveSelf());
}

TEST_F(BattlePlaybackTest, OverTheMapThePanelStaysClosedButItsMonsterHpStillFalls) {
  for (int mode : {1, 2}) {
    SetMode(mode);
    // The closed panel is not filled by an opening, so the test supplies the 100 itself. Resetting
    // it for each mode keeps the expected 80 from becoming 60 in the second pass.
    world->panel->monsterHPValue = 100;
    const Playback playback = Play({{20, false, HitType::hit}, {3, true, HitType::hit}});
    ASSERT_TRUE(playback.outcome.has_value());
    EXPECT_FALSE(world->panel->Object().ActiveSelf()) << "mode " << mode;
    EXPECT_EQ(world->panel->monsterHPValue, 80) << "mode " << mode;
  }
}

// The exception ends the routine and its text goes to the error log instead of reaching the test.
// Gate, pause panel and battle panel must be released on this path too, or input would stay
// blocked after a broken script.
TEST_F(BattlePlaybackTest, FailingCallbackStillReleasesTheGateAndThePanel) {
  SetMode(0);
  BattleManager& battle = *world->battle;
  platform::RoutineHandle routine = battle.StartRoutine(battle.StartBattle(
      {{5, true, HitType::hit}}, monster, [](bool) { throw std::runtime_error("the victory script broke"); }));
  ASSERT_TRUE(world->RunUntil([&] { return routine.IsDone(); }));
  EXPECT_FALSE(world->gate->IsBattling.Value());
  EXPECT_FALSE(world->pausePanel->ActiveSelf());
  EXPECT_FALSE(world->panel->Object().ActiveSelf());
  EXPECT_TRUE(platform::DiagnosticLog::Contains(platform::LogLevel::Error, "the victory script broke"));
}

TEST_F(BattlePlaybackTest, StoppedPlaybackReleasesTheGateWithoutAnOutcome) {
  SetMode(0);
  BattleManager& battle = *world->battle;
  bool called = false;
  platform::RoutineHandle routine = battle.StartRoutine(
      battle.StartBattle({{5, true, HitType::hit}, {5, false, HitType::hit}}, monster, [&](bool) { called = true; }));
  // In show mode the first entry comes at 0.3 and the second at 0.6, so 0.4 stops the playback
  // between the two.
  world->Run(0.4);
  ASSERT_TRUE(world->gate->IsBattling.Value());
  routine.Stop();
  world->Frame();
  EXPECT_FALSE(world->gate->IsBattling.Value());
  EXPECT_FALSE(world->panel->Object().ActiveSelf());
  // The rest of the battle would have taken about 0.8 seconds. Waiting 2.0 shows that the callback
  // is dropped, not just late.
  world->Run(2.0);
  EXPECT_FALSE(called);
}

// An empty callback only means that nobody is told the outcome. The damage, 10 - 4 = 6, and the
// release of the gate happen all the same.
TEST_F(BattlePlaybackTest, WorksWithoutACallback) {
  SetMode(2);
  world->HeroAttributes().hp = 10;
  BattleManager& battle = *world->battle;
  platform::RoutineHandle routine = battle.StartRoutine(battle.StartBattle({{4, true, HitType::hit}}, monster, {}));
  ASSERT_TRUE(world->RunUntil([&] { return routine.IsDone(); }));
  EXPECT_EQ(world->HeroAttributes().hp, 6);
  EXPECT_FALSE(world->gate->IsBattling.Value());
}

}  // namespace
}  // namespace battle_test
