#!/usr/bin/env python3
"""Writes the per-floor table of docs/content.md from the Base walkthrough as the game plays it.

    python3 tools/content/floor_table.py [--check] [--executable PATH]

The walkthrough (tests/app/e2e/base_walkthrough.txt) is played by `stairwise run` with a state
after every command. For each floor the table gives the hero's numbers on the first arrival and
the hit points spent there: every drop of hit points while the hero stood on that floor, over
all his visits (fights, passing damage, lava, the jail). With --check the tool only compares the
table with the one in docs/content.md and exits 1 when they differ.
"""

import json
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
WALKTHROUGH = os.path.join(ROOT, "tests", "app", "e2e", "base_walkthrough.txt")
DOC = os.path.join(ROOT, "docs", "content.md")
EXECUTABLE = os.path.join(ROOT, "build", "debug", "stairwise")
if "--executable" in sys.argv:
    EXECUTABLE = sys.argv[sys.argv.index("--executable") + 1]
# Seconds the whole walkthrough may take; it plays in a few.
PLAY_TIMEOUT = 300
BEGIN = "<!-- floor table: written by tools/content/floor_table.py -->"
END = "<!-- end of the floor table -->"
CURVE_BEGIN = "<!-- stat curve: written by tools/content/floor_table.py -->"
CURVE_END = "<!-- end of the stat curve -->"
CURVE_FLOORS = (1, 10, 11, 20, 21, 30, 31, 40, 41, 50)
MONSTERS_BEGIN = "<!-- monster table: written by tools/content/floor_table.py -->"
MONSTERS_END = "<!-- end of the monster table -->"
MONSTERS = os.path.join(ROOT, "assets", "ModsConfig", "Common", "MapElement", "monsters.element.json")
ABILITY_NAMES = {"FixedDamage": "固伤", "PercentageDamage": "汲取", "AroundDanmage": "巫术", "Clamp": "夹击",
                 "DragonRace": "龙族", "OrcRace": "兽人", "VampireRace": "吸血鬼", "Halo": "光环",
                 "KeepAway": "逃跑", "MagicAttack": "魔攻", "Combo": "连击", "Solid": "坚固", "Dauntless": "无畏"}


def states():
    commands = []
    with open(WALKTHROUGH, encoding="utf-8") as file:
        for line in file:
            command = line.split("#", 1)[0].strip()
            if command and command != "state":
                commands += [command, "state"]
    with tempfile.TemporaryDirectory() as data:
        try:
            run = subprocess.run([EXECUTABLE, "run", "--data", data], input="\n".join(commands) + "\n",
                                 capture_output=True, text=True, check=True, timeout=PLAY_TIMEOUT)
        except subprocess.TimeoutExpired:
            sys.exit(f"{EXECUTABLE} did not finish the walkthrough within {PLAY_TIMEOUT} s")
    return [json.loads(line) for line in run.stdout.splitlines() if line.startswith("{")]


def arrivals_and_spending():
    arrival = {}
    spent = {}
    previous = None
    for state in states():
        if state["screen"] != "game":
            previous = None
            continue
        floor, hero = state["floor"], state["hero"]
        arrival.setdefault(floor, hero)
        if previous is not None and previous["floor"] == floor:
            spent[floor] = spent.get(floor, 0) + max(0, previous["hero"]["hp"] - hero["hp"])
        elif previous is not None:
            # A floor change within one command: what was lost on the way belongs to the floor left
            # (the jail takes its hit points as the hero is carried off).
            spent[previous["floor"]] = spent.get(previous["floor"], 0) + max(0, previous["hero"]["hp"] - hero["hp"])
        previous = state
    return arrival, spent


def table(arrival, spent):
    lines = ["| 楼层 | 生命 | 攻击 | 防御 | 金币 | 黄钥 | 蓝钥 | 红钥 | 本层耗血 |",
             "|---:|---:|---:|---:|---:|---:|---:|---:|---:|"]
    for floor in sorted(arrival):
        hero = arrival[floor]
        lines.append(f"| {floor} | {hero['hp']} | {hero['atk']} | {hero['def']} | {hero['coin']} | "
                     f"{hero['yellowKey']} | {hero['blueKey']} | {hero['redKey']} | {spent.get(floor, 0)} |")
    return "\n".join(lines)


def curve_table(arrival):
    lines = ["| arrival at | hit points | attack | defence | coins |", "|---|---:|---:|---:|---:|"]
    for floor in CURVE_FLOORS:
        hero = arrival[floor]
        lines.append(f"| floor {floor} | {hero['hp']} | {hero['atk']} | {hero['def']} | {hero['coin']} |")
    return "\n".join(lines)


def monster_table():
    with open(MONSTERS, encoding="utf-8") as file:
        monsters = json.load(file)
    lines = ["| 编号 | 怪物 | 生命 | 攻击 | 防御 | 金币 | 能力 |", "|---:|---|---:|---:|---:|---:|---|"]
    for record in monsters:
        m = record["monsterAttributes"]
        abilities = "、".join(ABILITY_NAMES[a] + (f" {arg}" if arg and arg != "Sente" else "")
                             for a, arg in zip(m["abilities"], m["abilitiesArgs"]))
        lines.append(f"| {record['tileIndex']} | {record['tileID']} | {m['hp']} | {m['atk']} | {m['def']} | "
                     f"{m['coin']} | {abilities or '—'} |")
    return "\n".join(lines)


def replace_block(doc, begin, end, text):
    start, stop = doc.index(begin) + len(begin), doc.index(end)
    return doc[:start] + "\n" + text + "\n" + doc[stop:]


def main():
    with open(DOC, encoding="utf-8") as file:
        doc = file.read()
    arrival, spent = arrivals_and_spending()
    new = replace_block(doc, BEGIN, END, table(arrival, spent))
    new = replace_block(new, CURVE_BEGIN, CURVE_END, curve_table(arrival))
    new = replace_block(new, MONSTERS_BEGIN, MONSTERS_END, monster_table())
    if "--check" in sys.argv:
        if new != doc:
            print("docs/content.md: the floor or monster table is not what the walkthrough plays; "
                  "run tools/content/floor_table.py")
        sys.exit(0 if new == doc else 1)
    with open(DOC, "w", encoding="utf-8") as file:
        file.write(new)


if __name__ == "__main__":
    main()
