#!/usr/bin/env python3
"""Writes the Vesk24 walkthrough from a winning route of the solver.

    build/release/stairwise solve Vesk24 --out tools/content/vesk24_route.txt
    python3 tools/content/vesk24_route.py [ROUTE]

The route (by default tools/content/vesk24_route.txt, the solver's script) is played command by
command in `stairwise run`; the walkthrough keeps its commands, opens with a talk to the lamp
spirit (which gives the handbook) unless the route talks to her on its way, and adds a state
line with expectations on the hero's first arrival at every floor: the floor on each, the hero's
numbers on the first and last floor of every zone, and the won game at the end. The numbers on
every first arrival also go into the table of docs/content_vesk24.md.
"""

import json
import os
import sys
import tempfile

from game_process import Game
from route import HERO_FIELDS, expectations, route_commands

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
ROUTE = os.path.join(HERE, "vesk24_route.txt")
WALKTHROUGH = os.path.join(ROOT, "tests", "app", "e2e", "vesk24_walkthrough.txt")
DOC = os.path.join(ROOT, "docs", "content_vesk24.md")
TABLE_START = "<!-- arrival table: written by tools/content/vesk24_route.py -->"
TABLE_END = "<!-- end of the arrival table -->"
CHECKED_FLOORS = (0, 1, 8, 9, 16, 17, 24)
# The lamp spirit stands beside the hero's start; four pages, the second gives the handbook.
GREETING = ["tap 6 2", "settle", "next", "next", "next", "next", "settle"]

HEADER = """# The walkthrough of Vesk24: from the start menu to the win, with the shipped assets.
# Written by tools/content/vesk24_route.py from the solver's route; do not edit by hand.
# A state line on the first arrival at every floor; the hero's numbers are checked on the first
# and the last floor of every zone, and the won game at the end.
"""


def main():
    route = sys.argv[1] if len(sys.argv) > 1 else ROUTE
    commands, greets = route_commands(route, "灯灵")
    if not greets:
        start = commands.index("start Vesk24")
        commands = commands[:start + 1] + GREETING + commands[start + 1:]
    out = [HEADER]
    seen = set()
    log = []  # the log lines since the walkthrough's last state line
    arrivals = []
    with tempfile.TemporaryDirectory() as data, Game(data) as game:
        for command in commands:
            game.send(command)
            out.append(command)
            if command != "settle" and not command.startswith("start"):
                continue
            state = game.state()
            log += state.get("log", [])
            if state.get("screen") != "game" or state["floor"] in seen:
                continue
            seen.add(state["floor"])
            arrivals.append(state)
            log = []
            out += ["", f"# ---- 第{state['floor']}层 " + "-" * 70]
            out += expectations(state, state["floor"] in CHECKED_FLOORS)
        final = game.state()
    log += final.get("log", [])
    if final.get("screen") != "menu" or "恭喜你通关游戏！" not in log:
        sys.exit(f"the route does not win: screen {final.get('screen')}, log {log}")
    out += ["", "# ---- the win " + "-" * 74, "state", '#> screen = "menu"', '#> log has "恭喜你通关游戏！"']
    with open(WALKTHROUGH, "w", encoding="utf-8") as file:
        file.write("\n".join(out) + "\n")
    write_arrival_table(arrivals)
    print(f"{WALKTHROUGH}: {len(commands)} commands, floors {sorted(seen)}")


def write_arrival_table(arrivals):
    """The hero's numbers on his first arrival at every floor, into the tower's page."""
    rows = ["| 楼层 | 生命 | 攻击 | 防御 | 金币 | 黄钥 | 蓝钥 | 红钥 |", "|---:|---:|---:|---:|---:|---:|---:|---:|"]
    for state in arrivals:
        hero = state["hero"]
        rows.append(f"| {state['floor']} | " + " | ".join(str(hero[field]) for field in HERO_FIELDS) + " |")
    with open(DOC, encoding="utf-8") as file:
        text = file.read()
    before, rest = text.split(TABLE_START)
    _, after = rest.split(TABLE_END)
    with open(DOC, "w", encoding="utf-8") as file:
        file.write(before + TABLE_START + "\n" + "\n".join(rows) + "\n" + TABLE_END + after)


if __name__ == "__main__":
    main()
