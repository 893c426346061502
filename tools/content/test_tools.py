#!/usr/bin/env python3
"""Tests of the content tools: the fight cost held against the game's handbook, the walk on small
floors, the audit on floors with planted faults, the check of a mods folder, the game process
that gives up waiting, and VeskEmber's level seals, which spent experience cannot keep shut.

    STAIRWISE_EXECUTABLE=build/debug/stairwise python3 tools/content/test_tools.py
"""

import os
import sys
import tempfile
import time
import types
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import build_mods  # noqa: E402
import common_mod  # noqa: E402
import content_audit  # noqa: E402
import fight_cost  # noqa: E402
import floor_walk  # noqa: E402
import game_process  # noqa: E402
import tower_kit  # noqa: E402
import layout_check  # noqa: E402
import pressure_check  # noqa: E402
import trap_check  # noqa: E402

EXECUTABLE = os.environ.get("STAIRWISE_EXECUTABLE", game_process.EXECUTABLE)
START = {"x": 5, "y": 1}
LEGEND = {"#": "石墙", "H": "暗墙", "X": "裂缝墙", "k": "破墙镐", "Y": "黄门", "I": "铁门", "y": "黄钥匙",
          "1": "绿色史莱姆", "U": "上楼梯", "D": "下楼梯", "老": "看门人", "走": "让路人", "囚": "囚犯"}


def hero(layer, hp, atk, df):
    return {"hp": hp, "atk": atk, "def": df, "crit": 0, "dodge": 0, "level": 1, "coin": 0, "exp": 0,
            "yellowKey": 0, "blueKey": 0, "redKey": 0, "layer": layer, "cellPos": START, "toward": 3,
            "buyTime": 0, "maxLayer": layer, "minLayer": layer, "abilities": [], "abilitiesArgs": []}


def drawn_floor(number, rows, listeners=()):
    return tower_kit.floor_record(number, rows, LEGEND, {}, 1, "", START,
                                  tower_kit.listener_records({"listeners": list(listeners)}))


# ---- the fight cost against the game -------------------------------------------------------------

def monster_row(tile):
    return next(row for row in common_mod.MONSTERS if row[0] == tile)


def handbook_losses(texts):
    """Monster name -> the text of its 损失 column, from the open handbook's texts."""
    losses = {}
    for index, text in enumerate(texts):
        if text in {row[0] for row in common_mod.MONSTERS}:
            losses[text] = texts[texts.index("损失", index) + 1]
    return losses


class FightCostTest(unittest.TestCase):
    """fight_cost.predicted_cost agrees with the handbook of the game for the abilities it knows."""

    # (hero hp, atk, def, the monsters of one floor, at most the eight rows the handbook shows)
    CASES = [
        ("plain, fixed damage, combo", 5000, 60, 10, ["绿色史莱姆", "初级法师", "大蝙蝠", "骷髅士兵"]),
        ("solid, dauntless, magic", 5000, 300, 150, ["石像魔", "水晶魔像", "黑暗大法师", "铁魔像"]),
        ("dauntless against a hero who hits harder", 30000, 1000, 150, ["水晶魔像", "石像魔"]),
        ("a share of the hero's hit points, rounded half to even", 1225, 300, 150, ["毒蛇", "恶魔"]),
        ("the same share rounded up", 1235, 300, 150, ["毒蛇", "恶魔"]),
        ("a weak hero, one monster he cannot hurt", 1000, 40, 10, ["绿色史莱姆", "守卫", "骑士"]),
        ("a first-strike halo lent to the whole floor", 20000, 1000, 100, ["黄金骑士", "绿色史莱姆", "骑士"]),
    ]

    def test_every_case_costs_what_the_handbook_says(self):
        self.assertTrue(os.path.exists(EXECUTABLE), f"no game at {EXECUTABLE}: build it or set STAIRWISE_EXECUTABLE")
        for label, hp, atk, df, monsters in self.CASES:
            with self.subTest(label):
                shown = self.handbook(hero(1, hp, atk, df), monsters)
                halo = any(fight_cost.lends_first_strike(monster_row(m)) for m in monsters)
                for tile in monsters:
                    cost = fight_cost.predicted_cost(atk, df, hp, monster_row(tile), floor_strikes_first=halo)
                    if cost is None:
                        self.assertFalse(shown[tile].isdigit(), f"{tile}: the game shows {shown[tile]}")
                    else:
                        self.assertEqual(shown[tile], str(cost), tile)

    def test_only_the_sente_halo_strikes_first(self):
        # The halo test of the game reads the argument: another halo is priced as no halo at all.
        # 10000 hp at 700 a strike is 15 hero turns; each of the lord's strikes takes 164.
        lord = monster_row("魔王")
        abilities = dict(lord[7])
        for argument, strikes in (("Sente", 30), ("Other", 28)):
            row = lord[:7] + ([("Halo", argument), ("Combo", abilities["Combo"])],)
            with self.subTest(argument):
                self.assertEqual(fight_cost.predicted_cost(1100, 836, 20000, row), 164 * strikes)

    def handbook(self, attributes, monsters):
        """The handbook's loss column on a one-floor mod holding `monsters`, played by the game."""
        legend = {"#": "石墙", "U": "上楼梯"}
        legend.update({str(i + 1): tile for i, tile in enumerate(monsters)})
        row = "".join(str(i + 1) for i in range(len(monsters)))
        rows = ["#" * 11] * 7 + ["#" + row.ljust(9, ".") + "#", "#.........#", "#....U....#", "#" * 11]
        tower = {
            "Fight.global.json": {"showExp": False, "hasShopBtn": False, "dodgeCritEnable": False,
                                  "topUiName": "Default",
                                  "onGameStart": [{"eventType": "GetProp", "Str": "怪物图鉴"}],
                                  "playerAttributes": attributes, "playerInfo": {"name": "勇者"}},
            "Layer/floor_01.layer.json": tower_kit.floor_record(1, rows, legend, {}, 1, "", START, []),
            "Dialogs/Dialogs.dialogs.json": {"dialogStructs": []},
        }
        with tempfile.TemporaryDirectory() as folder:
            for mod, files in (("Common", build_mods.common_files()), ("Fight", tower)):
                for path, value in files.items():
                    build_mods.write_json(os.path.join(folder, "ModsConfig", mod, path), value)
            with game_process.Game(os.path.join(folder, "data"), EXECUTABLE, mods_folder=folder) as game:
                game.send("start Fight")
                game.send("click HandBook_Btn")
                state = game.state()
        self.assertEqual(state["panel"], "handBook_Panel", state["log"])
        return handbook_losses(state["texts"])


# ---- the walk --------------------------------------------------------------------------------------

def walk_of(rows):
    """`step` over a drawing (top row first): '#' blocks, 'o' stops the walk, anything else passes."""
    def step(cell):
        char = rows[10 - cell[1]][cell[0]]
        return {"#": floor_walk.BLOCK, "o": floor_walk.STOP}.get(char, floor_walk.PASS)
    return step


def cells_marked(rows, mark):
    return {(x, 10 - r) for r, row in enumerate(rows) for x, char in enumerate(row) if char == mark}


class FloorWalkTest(unittest.TestCase):
    # Every drawing marks with '*' the cells the walk from 's' reaches besides 's' itself.
    REACH_CASES = [
        ("an open floor", ["*" * 11] * 5 + ["*****s*****"] + ["*" * 11] * 5),
        ("walls stop it", ["###########"] * 4 + ["#***#......", "#*s*#......", "#***#......"]
         + ["###########"] * 4),
        ("it stops on a character and goes no further", ["###########"] * 4 + ["#s**o..####"] + ["###########"] * 6),
        ("nothing around", ["###########"] * 5 + ["####s######"] + ["###########"] * 5),
    ]

    def test_reach(self):
        for label, rows in self.REACH_CASES:
            with self.subTest(label):
                (start,) = cells_marked(rows, "s")
                expected = cells_marked(rows, "*") | cells_marked(rows, "o") | {start}
                self.assertEqual(floor_walk.reach([start], walk_of(rows)), expected)

    # (label, drawing with 's', the targets 't' and the expected one 'T', a target that may be a wall)
    NEAREST_CASES = [
        ("the nearer by walking, not by line", ["###########"] * 4 + ["#...t.....#",
                                                                      "#.#######.#",
                                                                      "#T...s....#"] + ["###########"] * 4),
        ("a target behind a character is not reached", ["###########"] * 5 + ["#s.o.t....#", "#.#########",
                                                                              "#.......T.#"] + ["###########"] * 3),
    ]

    def test_nearest(self):
        for label, rows in self.NEAREST_CASES:
            with self.subTest(label):
                (start,) = cells_marked(rows, "s")
                (expected,) = cells_marked(rows, "T")
                targets = cells_marked(rows, "t") | {expected}
                self.assertEqual(floor_walk.nearest(start, targets.__contains__, walk_of(rows)), expected)

    def test_nearest_is_none_when_no_target_can_be_reached(self):
        rows = ["###########"] * 5 + ["#s.#t.....#"] + ["###########"] * 5
        self.assertIsNone(floor_walk.nearest((1, 5), {(4, 5)}.__contains__, walk_of(rows)))


# ---- the audit -------------------------------------------------------------------------------------

# A character who only talks, one whose talk clears himself away, and a prisoner who leaves and
# opens the iron door below his neighbour's cell.
WATCHER = tower_kit.npc("看门人", 9001, "Npcs/old_man", [{"dialogName": "看门", "dialogItems": [
    {"Pawn": "看门人", "content": "这里不让过。"}]}])
MOVER = tower_kit.npc("让路人", 9002, "Npcs/old_man", [{"dialogName": "让路", "dialogItems": [
    {"Pawn": "让路人", "content": "我这就让开。", "gameEvent": [{"eventType": "Clean", "Pos": "-1,-1", "Value": 0}]}]}])
PRISONER = tower_kit.npc("囚犯", 9003, "Npcs/thief", [{"dialogName": "越狱", "dialogItems": [
    {"Pawn": "囚犯", "content": "我撬开铁门。", "gameEvent": [{"eventType": "Clean", "Pos": "3,2", "Value": 2},
                                                         {"eventType": "Clean", "Pos": "-1,-1", "Value": 0}]}]}])


def common_elements():
    return [record for path, records in build_mods.common_files().items() if path.startswith("MapElement/")
            for record in records]


def audit(floors, start_layer=1, events=()):
    """The audit's findings on a tower of these floors; `events` lie in a character's talk."""
    tables = types.SimpleNamespace(
        GLOBAL={"playerAttributes": hero(start_layer, 1000, 10, 10)}, floors=lambda: floors,
        characters=lambda: [], story_elements=lambda: [], stories=lambda: {},
        dialogues=lambda: {"dialogStructs": [{"dialogName": "事件", "dialogItems": [
            {"Pawn": "看门人", "content": "……", "gameEvent": list(events)}]}]})
    return content_audit.audit_tower("Fixture", tables, common_elements() + [WATCHER, MOVER, PRISONER])


WALLED = "###########"


def room(*middle):
    """A floor of walls with these rows in the middle of it, the hero's start at (5, 1) below."""
    rows = [WALLED] * (9 - len(middle)) + list(middle) + ["#....D....#", WALLED]
    return rows


class ContentAuditTest(unittest.TestCase):
    # (label, floor rows, listeners, the cells the audit reports: () for none)
    CASES = [
        ("a sealed room", room("#y#########", WALLED, "#.........#"), [], [(1, 4)]),
        ("a room behind a door and a monster", room("###y#######", "###Y#######", "###1#######",
                                                    "#.........#"), [], []),
        ("a character in the only doorway", room("###y#######", "###老#######", "#.........#"), [], [(3, 4)]),
        ("a character who steps aside", room("###y#######", "###走#######", "#.........#"), [], []),
        ("a hidden wall a listener opens when the slime falls",
         room("###y#######", "###H#######", "#1........#"), [("slime", [(1, 2)], [(3, 3)], "open")], []),
        ("a listener watching a cell no walk reaches",
         room("#1#y#######", "###H#######", "#.........#"), [("slime", [(1, 4)], [(3, 3)], "open")],
         [(1, 4), (3, 4)]),
        ("a cracked wall and a pickaxe", room("###y#######", "###X#######", "#k........#"), [], []),
        ("a cracked wall and no pickaxe", room("###y#######", "###X#######", "#.........#"), [], [(3, 4)]),
        ("a staircase between two parts", room("###########", "#y#########", "#U#########", "#.........#"),
         [], ["stairs at (1, 3)"]),
    ]

    def test_findings(self):
        for label, rows, listeners, expected in self.CASES:
            with self.subTest(label):
                findings = audit([drawn_floor(1, rows, listeners)])
                if not expected:
                    self.assertEqual(findings, [])
                for mark in expected:
                    self.assertTrue(any(str(mark) in line for line in findings), f"{mark} not in {findings}")
                if findings:
                    self.assertEqual(len(findings), 1, findings)

    def test_the_jail_is_reached_only_where_the_tower_jails_the_hero(self):
        # The jail at (3, 3) of floor 2, shut by an iron door that the talk of the prisoner beside it opens.
        jail = [WALLED] * 7 + ["###.囚######", "###I#######", "#........D#", WALLED]
        floors = [drawn_floor(1, room("#.........#")), drawn_floor(2, jail)]
        self.assertEqual(audit(floors, events=[{"eventType": "ToJail"}]), [])
        self.assertTrue(any("(3, 3)" in line for line in audit(floors)), audit(floors))


class ContentCheckTest(unittest.TestCase):
    def test_check_names_the_files_that_differ_from_the_tables_in_the_folder_it_is_given(self):
        mods = build_mods.all_mods()
        with tempfile.TemporaryDirectory() as folder:
            build_mods.build_all(folder)
            self.assertEqual(build_mods.stale_files(mods, folder), [])
            with open(os.path.join(folder, "Common", "Dialogs", "Dialogs.dialogs.json"), "a") as file:
                file.write(" ")
            build_mods.write_json(os.path.join(folder, "Base", "Layer", "floor_99.layer.json"), {})
            self.assertEqual(build_mods.stale_files(mods, folder),
                             ["Common/Dialogs/Dialogs.dialogs.json", "Base/Layer/floor_99.layer.json"])


# ---- the game process ------------------------------------------------------------------------------

class LayoutCheckTest(unittest.TestCase):
    """The layout check on planted floors: a floor drawn again (or mirrored) in another tower, and
    a tower of symmetric floors."""

    LEFT_ROOM = ["###########", "#...#.....#", "#...#.....#", "##.##.....#", "#.........#", "#.........#",
                 "#.........#", "#.........#", "#.........#", "#.........#", "###########"]
    CROSS = ["###########", "#....#....#", "#....#....#", "#....#....#", "#.........#", "###.###.###",
             "#.........#", "#....#....#", "#....#....#", "#....#....#", "###########"]

    def walls(self, rows):
        record = {"mapRows": rows, "legend": {"#": "石墙", "~": "水"}}
        return layout_check.wall_cells(record, {"石墙", "水"})

    def test_a_floor_drawn_again_or_mirrored_is_found_and_the_border_does_not_count(self):
        mirrored = [row[::-1] for row in self.LEFT_ROOM]
        watery = [row.replace("#", "~") for row in self.LEFT_ROOM]
        cases = [
            ("the same walls", self.LEFT_ROOM, ["share 100%"]),
            ("the mirror image", mirrored, ["share 100%"]),
            ("water for walls", watery, ["share 100%"]),
            ("another plan", self.CROSS, []),
        ]
        for label, other, expected in cases:
            with self.subTest(label):
                lines = [line for line in layout_check.findings([("A", [(1, self.walls(self.LEFT_ROOM))]),
                                                                  ("B", [(7, self.walls(other))])])
                         if " share " in line]
                self.assertEqual(len(lines), len(expected), lines)
                for line, part in zip(lines, expected):
                    self.assertIn("A floor 1 and B floor 7 " + part, line)
        self.assertNotIn((0, 0), self.walls(self.LEFT_ROOM))

    def test_a_tower_of_mirror_images_is_found(self):
        symmetric, lopsided = self.walls(self.CROSS), self.walls(self.LEFT_ROOM)
        shifted = frozenset((x, y) for x, y in lopsided if y > 5)
        one_of_three = [("T", [(1, symmetric), (2, lopsided), (3, shifted)])]
        two_of_three = [("T", [(1, symmetric), (2, frozenset(symmetric | {(5, 5)})), (3, shifted)])]
        self.assertEqual([line for line in layout_check.findings(one_of_three) if "mirror" in line], [])
        found = [line for line in layout_check.findings(two_of_three) if "mirror" in line]
        self.assertEqual(len(found), 1)
        self.assertIn("T: 2 of 3 floors", found[0])


class PressureCheckTest(unittest.TestCase):
    """The pressure figures of a planted route: the loss of every fight against the hit points the
    comment before it gives, from the middle floor on, and the bosses."""

    ROUTE = [
        "# A route through T found by stairwise solve (seed 1).",
        "# fight 史莱姆 (predicted 50 hp), then floor 1: hp 950 atk 10 def 10 coin 0 exp 0 keys 0/0/0",
        "tap 1 1", "settle",
        "# stairs 上楼梯, then floor 2: hp 950 atk 10 def 10 coin 0 exp 0 keys 0/0/0",
        "# fight 史莱姆 (predicted 90 hp), then floor 2: hp 860 atk 10 def 10 coin 0 exp 0 keys 0/0/0",
        "# fight 史莱姆 (predicted 10 hp), then floor 2: hp 1050 atk 10 def 10 coin 0 exp 0 keys 0/0/0",
        "# fight 守门人 (predicted 300 hp), then floor 2: hp 1050 atk 10 def 10 coin 0 exp 0 keys 0/0/0",
        "# answer next, then floor 2: hp 750 atk 10 def 10 coin 0 exp 0 keys 0/0/0",
        "# answer next: the game is won",
    ]

    def test_the_fights_of_a_route_and_what_they_take(self):
        fights = pressure_check.fights_of(self.ROUTE, 1000)
        self.assertEqual(fights, [(1, "史莱姆", 50, 1000), (2, "史莱姆", 90, 950), (2, "史莱姆", 10, 860),
                                  (2, "守门人", 300, 1050)])
        count, hard, bosses = pressure_check.measure(fights, {"守门人"}, 2)
        self.assertEqual((count, hard), (3, 1))
        self.assertEqual([(name, floor) for name, floor, _ in bosses], [("守门人", 2)])
        self.assertAlmostEqual(bosses[0][2], 300 / 1050)

    def test_the_goals(self):
        cases = [
            ("a quarter hard, the boss a third", 4, 1, [("B", 9, 0.34)], True),
            ("too few hard fights", 5, 1, [], False),
            ("a boss that takes too little", 4, 2, [("B", 9, 0.2)], False),
            ("no fights at all", 0, 0, [], True),
        ]
        for label, count, hard, bosses, met in cases:
            with self.subTest(label):
                self.assertEqual(pressure_check.goals_met(count, hard, bosses), met)


class TrapCheckTest(unittest.TestCase):
    """The trap check on the CheapFirst fixture: 100 hp, a side soldier who costs 10 and the
    gatekeeper who ends the game for 99. Fighting the soldier first loses the tower; fighting the
    gatekeeper at once (not the walkthrough's next move, which is a walk) wins it."""

    WALKTHROUGH = "setting SkipBattle 1\nstart CheapFirst\ntap 8 8\nsettle\ntap 5 9\nsettle\nstate\n"

    def check(self, announced):
        fixtures = os.path.join(game_process.ROOT, "tests", "fixtures")
        with tempfile.TemporaryDirectory() as folder:
            walkthrough = os.path.join(folder, "walkthrough.txt")
            with open(walkthrough, "w", encoding="utf-8") as file:
                file.write(self.WALKTHROUGH)
            tower = trap_check.Tower("CheapFirst", fixtures, walkthrough, (1, 1), announced)
            return trap_check.check(tower, EXECUTABLE, 20, 2, folder, say=lambda _: None)

    def test_a_choice_that_loses_the_tower_is_found_with_its_cell_and_route(self):
        findings, announced, undecided, untried = self.check({})
        self.assertEqual((len(findings), announced, undecided, untried), (1, [], [], []))
        self.assertIn("CheapFirst floor 1 (2, 2): fight 小兵 first", findings[0])
        self.assertIn("the search is exhausted", findings[0])
        self.assertIn("floor1_2_2.txt", findings[0])

    def test_an_announced_trap_is_listed_apart(self):
        findings, announced, _, _ = self.check({(1, (2, 2)): "the soldier's warning"})
        self.assertEqual(findings, [])
        self.assertEqual(len(announced), 1)
        self.assertIn("announced: the soldier's warning", announced[0])


class VeskEmberSealsTest(unittest.TestCase):
    """The level seals count levels: experience spent on anything else must never keep one shut."""

    def test_lessons_are_taught_only_from_the_highest_seal_on(self):
        import vesk_ember_floors as ember
        highest = max(ember.LEVEL_SEALS.values())
        for dialogue in ember.trainer_dialogs():
            level = dialogue["startConditions"][0]["Value"]
            lessons = [o for o in dialogue["dialogItems"][0]["playerOptions"] if o["name"].startswith("练")]
            self.assertEqual(bool(lessons), level >= highest, dialogue["dialogName"])

    def test_the_floors_below_each_seal_hold_the_experience_its_level_and_the_trial_gates_cost(self):
        import vesk_ember_floors as ember
        experience = {row[0]: max(1, row[6] // 2) for row in common_mod.MONSTERS}
        experience.update({row[0]: row[7] for row in ember.OWN_MONSTERS})
        for seal_floor, level in ember.LEVEL_SEALS.items():
            held, gates = 0, 0
            for number in range(1, seal_floor + 1):
                rows, extra, _ = ember.FLOORS[number]
                tiles = ember.ZONES[ember.zone_of(number)][4]
                held += sum(experience[tiles[(int(c) - 1) % 10]] for row in rows for c in row if c.isdigit())
                gates += sum(row.count("经") for row in rows)
            needed = sum(ember.level_cost(n) for n in range(1, level)) + gates * ember.TRIAL_GATE_EXP
            self.assertGreater(held, needed, f"floors 1-{seal_floor}")


class TrapCheckTakingTest(unittest.TestCase):
    """The lines that take a fight read to its end what the monster says before it and the named
    dialogue its victory opens, with the page counts read from the mods folder's dialogue files."""

    def test_a_boss_is_read_to_the_end_of_what_he_says_before_and_after(self):
        with tempfile.TemporaryDirectory() as folder:
            dialogs = os.path.join(folder, "ModsConfig", "Tower", "Dialogs")
            os.makedirs(dialogs)
            build_mods.write_json(os.path.join(dialogs, "Dialogs.dialogs.json"), {"dialogStructs": [
                {"dialogName": "倒下", "dialogItems": [{"content": "一"}, {"content": "二"}, {"content": "三"}]}]})
            lengths = trap_check.dialogue_lengths("Tower", folder)
        speech = [{"dialogName": "挑战", "dialogItems": [{"content": "来"}, {"content": "吧"}]}]
        cases = [
            ({}, ["tap 3 4", "settle"]),
            ({"beforeBattle": speech}, ["tap 3 4", "settle", "next", "next", "settle"]),
            ({"beforeBattle": speech, "onVictory": [{"eventType": "StartDialogue", "Str": "倒下"}]},
             ["tap 3 4", "settle", "next", "next", "settle", "next", "next", "next", "settle"]),
            ({"onVictory": [{"eventType": "StartDialogue", "Str": "没有这段话"}, {"eventType": "ShowLog", "Str": "倒下"}]},
             ["tap 3 4", "settle"]),
        ]
        for numbers, lines in cases:
            record = {"tileID": "首领", "tileIndex": 900, "elementType": "Monster", "monsterAttributes": numbers}
            elements = trap_check.Elements([record], lengths)
            self.assertEqual(elements.taking((3, 4), 900), lines, numbers)


class GameProcessTest(unittest.TestCase):
    def program(self, folder, body):
        path = os.path.join(folder, "game")
        with open(path, "w") as file:
            file.write("#!/bin/sh\n" + body + "\n")
        os.chmod(path, 0o755)
        return path

    def test_state_gives_up_on_a_game_that_never_answers(self):
        with tempfile.TemporaryDirectory() as folder:
            silent = self.program(folder, "while read line; do :; done")
            game = game_process.Game(folder, silent, timeout=0.5)
            began = time.monotonic()
            with self.assertRaisesRegex(game_process.GameError, "did not answer"):
                game.state()
            self.assertLess(time.monotonic() - began, 5)
            game.close()

    def test_close_ends_a_game_that_ignores_its_closed_input(self):
        with tempfile.TemporaryDirectory() as folder:
            stubborn = self.program(folder, "trap '' TERM; exec sleep 30")
            game = game_process.Game(folder, stubborn, timeout=0.5)
            game.close()
            self.assertIsNotNone(game.process.returncode)

    def test_state_says_the_game_stopped(self):
        with tempfile.TemporaryDirectory() as folder:
            game = game_process.Game(folder, self.program(folder, "exit 0"), timeout=5)
            with self.assertRaisesRegex(game_process.GameError, "stopped"):
                game.state()
            game.close()


if __name__ == "__main__":
    unittest.main()
