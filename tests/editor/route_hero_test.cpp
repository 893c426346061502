// The arriving hero taken from a route: the route is played headless to the hero's first arrival
// on the floor, and his numbers and inventory there are the ones the walkthrough shows.
#include <fstream>
#include <map>
#include <sstream>

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "app/editor_route_hero.h"
#include "app/game_scene.h"
#include "app/headless_driver.h"
#include "editor/editor_session.h"
#include "editor/support/editor_fixture.h"
#include "support/temp_folder.h"

namespace {

// The winning walkthrough of Trial is a driver script, as the solver's routes are.
const std::string kRoute = std::string(STAIRWISE_TEST_FIXTURES) + "/../app/e2e/trial_win.txt";

// Plays the route anew for each floor and compares the hero with the table. The floor is checked
// on the hero himself through his layer, so a hero taken from another floor fails even if his
// numbers happen to agree.
TEST(RouteHero, TheHeroIsTheOneOfHisFirstArrivalOnTheFloor) {
  struct Case {
    std::int32_t floor;
    std::int32_t hp, atk, def, coin, blueKey;
    int cellX, cellY;
  };
  // From the walkthrough's state lines just after each arrival.
  const Case cases[] = {
      {1, 500, 10, 10, 0, 0, 3, 1},
      {2, 446, 12, 10, 22, 0, 1, 9},
      {3, 700, 12, 14, -1, 1, 9, 9},
  };
  for (const Case& c : cases) {
    std::string error;
    const std::optional<model::PlayerAttributes> hero =
        stairwise::RouteHero(kRoute, editor_test::kFixtures, "Trial", c.floor, error);
    ASSERT_TRUE(hero) << "floor " << c.floor << ": " << error;
    EXPECT_EQ(hero->layer, c.floor);
    EXPECT_EQ(hero->hp, c.hp) << c.floor;
    EXPECT_EQ(hero->atk, c.atk) << c.floor;
    EXPECT_EQ(hero->def, c.def) << c.floor;
    // A coin of -1 in the table means the amount is not compared, as for floor 3.
    if (c.coin >= 0) {
      EXPECT_EQ(hero->coin, c.coin) << c.floor;
    }
    EXPECT_EQ(hero->blueKey, c.blueKey) << c.floor;
    EXPECT_EQ(hero->cellPos, (platform::Vector2Int{c.cellX, c.cellY})) << c.floor;
  }
}

// The numbers a walkthrough's state line checks on the first arrival at `floor` ("#> hero.hp = 947").
std::map<std::string, std::int32_t> WalkthroughNumbersOnArrival(const std::string& file, std::int32_t floor) {
  std::ifstream in(file);
  std::map<std::string, std::int32_t> numbers;
  bool inBlock = false;
  for (std::string line; std::getline(in, line);) {
    // The whole line is compared, so looking for floor 1 does not stop at "#> floor = 10".
    if (line == "#> floor = " + std::to_string(floor)) {
      inBlock = true;
    } else if (inBlock && line.rfind("#> hero.", 0) == 0) {
      const std::size_t equals = line.find(" = ");
      // The prefix "#> hero." is 8 characters long. In "#> hero.hp = 947" the separator is found
      // at 10, so the name is the 2 characters from 8, "hp", and the value starts at 13, "947".
      numbers[line.substr(8, equals - 8)] = std::stoi(line.substr(equals + 3));
    } else if (inBlock) {
      // The first other line after the floor line ends the block, which keeps later checks of the
      // same numbers from overwriting those of the first arrival.
      break;
    }
  }
  // The map is empty when the file cannot be opened or has no line for the floor; the caller has
  // to check its size.
  return numbers;
}

// The expected numbers are read from the walkthrough itself, so they follow it when the route is
// changed, as long as it still checks them on floor 10.
TEST(RouteHero, BasesWalkthroughGivesTheHeroItShowsOnFloorTen) {
  const std::string route = std::string(STAIRWISE_TEST_FIXTURES) + "/../app/e2e/base_walkthrough.txt";
  const std::map<std::string, std::int32_t> expected = WalkthroughNumbersOnArrival(route, 10);
  // The lookups with at() below throw on a missing name, so a shortened block is stopped here with
  // a clearer message.
  ASSERT_EQ(expected.size(), 7u) << "the walkthrough checks hp, atk, def, coin and the three keys on floor 10";
  std::string error;
  const std::optional<model::PlayerAttributes> hero =
      stairwise::RouteHero(route, editor_test::kAssets, "Base", 10, error);
  ASSERT_TRUE(hero) << error;
  EXPECT_EQ(hero->hp, expected.at("hp"));
  EXPECT_EQ(hero->atk, expected.at("atk"));
  EXPECT_EQ(hero->def, expected.at("def"));
  EXPECT_EQ(hero->coin, expected.at("coin"));
  EXPECT_EQ(hero->yellowKey, expected.at("yellowKey"));
  EXPECT_EQ(hero->blueKey, expected.at("blueKey"));
  EXPECT_EQ(hero->redKey, expected.at("redKey"));
}

TEST(RouteHero, TheInventoryComesWithTheNumbers) {
  std::string error;
  const std::optional<model::PlayerAttributes> hero =
      stairwise::RouteHero(kRoute, editor_test::kFixtures, "Trial", 2, error);
  ASSERT_TRUE(hero) << error;
  // The inventory is checked before it is dereferenced on the next line.
  ASSERT_TRUE(hero->inventory);
  EXPECT_TRUE(hero->inventory->Contains("幸运金币"));  // picked up on floor 1
}

TEST(RouteHero, ARouteThatCannotGiveTheHeroSaysWhy) {
  const test_support::TempFolder folder("route-hero");
  const std::string broken = (folder.Path() / "broken.txt").string();
  // The stream is a temporary that closes at the end of the statement, so the text is on disk
  // before the route is played. The tap is the script's second line, which is the line number the
  // error has to name.
  std::ofstream(broken) << "start Trial\ntap 99 99\n";
  const std::string other = (folder.Path() / "other.txt").string();
  std::ofstream(other) << "start Tiny\n";
  struct Case {
    std::string route;
    std::int32_t floor;
    const char* says;
  };
  // Four ways to fail: the route ends before the floor, a command in it fails, it starts another
  // mod than the one asked for, or there is no file.
  const Case cases[] = {
      {kRoute, 9, "never reaches floor 9"},
      {broken, 2, "fails at line 2"},
      {other, 1, "plays Tiny, not Trial"},
      {(folder.Path() / "missing.txt").string(), 1, "cannot be read"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(stairwise::RouteHero(c.route, editor_test::kFixtures, "Trial", c.floor, error));
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
}

TEST(RouteHero, TheDriversHeroRouteSetsTheCostsHero) {
  const test_support::TempFolder data("route-driver");
  stairwise::GameScene game(editor_test::kFixtures, data.Path().string());
  ASSERT_TRUE(game.Load());
  stairwise::HeadlessDriver driver(game);
  // The script opens Trial in the editor, shows floor 3, takes the hero from the route and prints
  // the state last.
  std::istringstream in("edit Trial\nfloor 3\nhero route " + kRoute + "\nstate\n");
  std::ostringstream out, errors;
  ASSERT_EQ(driver.Run(in, out, errors), 0) << errors.str();
  std::string last;
  std::istringstream lines(out.str());
  // Only the last output line is kept, since it comes from the closing state command; it must be a
  // JSON object.
  for (std::string line; std::getline(lines, line);) last = line;
  rapidjson::Document state;
  state.Parse(last.c_str());
  ASSERT_TRUE(state.IsObject());
  // 700 and 14 are the hp and def that the first test expects on floor 3.
  EXPECT_EQ(state["hero"]["hp"].GetInt(), 700);
  EXPECT_EQ(state["hero"]["def"].GetInt(), 14);
}

TEST(RouteHero, TheSessionTakesTheRouteHeroForTheShownFloorOrSaysWhyNot) {
  editor::EditorSession session(editor_test::OpenEditor("Trial", {editor_test::kFixtures}));
  // With no source set the key is refused, and the status names the option that supplies a route.
  EXPECT_FALSE(session.Key("t"));
  EXPECT_NE(session.Status().find("--route"), std::string::npos);
  std::int32_t asked = 0;
  // The lambda writes to asked by reference, which shows what the session passed on: the number of
  // the shown floor, not its slot.
  session.SetRouteHeroSource([&](std::int32_t floor, std::string&) {
    asked = floor;
    model::PlayerAttributes hero;
    hero.hp = 123;
    return std::optional<model::PlayerAttributes>(hero);
  });
  session.SelectFloor(*session.Tower().SlotOf(2));
  ASSERT_TRUE(session.Key("t"));
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(session.Hero().hp, 123);
}

}  // namespace
