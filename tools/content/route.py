#!/usr/bin/env python3
"""Writes the Base walkthrough from a winning route of the solver.

    build/release/stairwise solve Base --time 300 --out tools/content/base_route.txt
    python3 tools/content/route.py [ROUTE]

The route (by default tools/content/base_route.txt, the solver's script with its comments: the
hero after every move) is played command by command in `stairwise run`. The walkthrough keeps
its commands, opens with the talk to the fairy beside the start (which gives the handbook)
unless the route talks to her on its way, and adds a state line on the hero's first arrival at
every floor: the floor on each, the hero's numbers on the first and last floor of every zone,
and the won game at the end. A route that does not win in the game stops the tool.
"""

import os
import sys
import tempfile

from game_process import Game

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
ROUTE = os.path.join(HERE, "base_route.txt")
WALKTHROUGH = os.path.join(ROOT, "tests", "app", "e2e", "base_walkthrough.txt")
CHECKED_FLOORS = (1, 10, 11, 20, 21, 30, 31, 40, 41, 50)
HERO_FIELDS = ("hp", "atk", "def", "coin", "yellowKey", "blueKey", "redKey")
# The fairy stands beside the hero's start; four pages, the second gives the handbook.
GREETING = ["tap 6 1", "settle", "next", "next", "next", "next", "settle"]
WON = "恭喜你通关游戏！"

HEADER = """# The walkthrough of Base: from the start menu to the win, with the shipped assets.
# Written by tools/content/route.py from the solver's route (tools/content/base_route.txt);
# do not edit by hand. A state line on the first arrival at every floor; the hero's numbers are
# checked on the first and the last floor of every zone, and the won game at the end.
"""


def route_commands(path, guide="引路仙子"):
    """The route's commands without its comments, its seed and its closing state lines, and
    whether it talks to the tower's guide (the character who gives the handbook) on its way."""
    commands = []
    greets = False
    with open(path, encoding="utf-8") as file:
        for line in file:
            line = line.strip()
            greets = greets or line.startswith(f"# talk {guide}")
            if line and not line.startswith("#") and not line.startswith("seed "):
                commands.append(line)
    while commands and commands[-1] == "state":
        commands.pop()
    return commands, greets


def expectations(state, numbers):
    """The state line on an arrival and what it checks: the floor, and the hero's numbers too."""
    lines = ["state", f"#> floor = {state['floor']}"]
    if numbers:
        lines += [f"#> hero.{field} = {state['hero'][field]}" for field in HERO_FIELDS]
    return lines


def walkthrough(commands):
    """The walkthrough's lines, from playing `commands` in the game; exits when they do not win."""
    out = [HEADER]
    seen = set()
    log = []  # the log lines since the walkthrough's last state line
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
            log = []
            out += ["", f"# ---- 第{state['floor']}层 " + "-" * 70]
            out += expectations(state, state["floor"] in CHECKED_FLOORS)
        final = game.state()
    log += final.get("log", [])
    if final.get("screen") != "menu" or WON not in log:
        sys.exit(f"the route does not win: screen {final.get('screen')}, log {log[-5:]}")
    out += ["", "# ---- the win " + "-" * 74, "state", '#> screen = "menu"', f'#> log has "{WON}"',
            "#> hero.layer = 50"]
    return out, seen


def main():
    route = sys.argv[1] if len(sys.argv) > 1 else ROUTE
    commands, greets = route_commands(route)
    if not greets:
        start = commands.index("start Base")
        commands = commands[:start + 1] + GREETING + commands[start + 1:]
    out, seen = walkthrough(commands)
    with open(WALKTHROUGH, "w", encoding="utf-8") as file:
        file.write("\n".join(out) + "\n")
    print(f"{WALKTHROUGH}: {len(commands)} commands, floors {sorted(seen)}")


if __name__ == "__main__":
    main()
