#!/usr/bin/env python3
"""Plays the route of base_route.txt through the real game and writes the Base walkthrough.

    python3 tools/content/route.py [--upto N] [--show]

base_route.txt names, floor by floor, what the hero does next. A word of one character is a
character of that floor's drawing: the hero goes to the nearest such element still on the
floor (nearest by walking distance from where he stands). `X,Y` taps that cell, `next` and
`optN` answer a dialogue, `key DIR` steps, `wait S` waits. Each step is played at once in
`stairwise run`, so a step that the game refuses (a fight it predicts lost, a door without a
key, a floor not reached) stops the tool with the floor drawn as it stands.

The result, tests/app/e2e/base_walkthrough.txt, is plain driver commands: the taps, a state on
the arrival at every floor, the hero's numbers checked on the arrival at floors 1, 10, 11, 20, …,
41 and 50, and the won game at the end.
"""

import argparse
import glob
import json
import os
import sys
import tempfile

import floor_walk
from game_process import Game

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
MODS = os.path.join(ROOT, "assets", "ModsConfig")
ROUTE = os.path.join(HERE, "base_route.txt")
WALKTHROUGH = os.path.join(ROOT, "tests", "app", "e2e", "base_walkthrough.txt")
CHECKED_FLOORS = (1, 10, 11, 20, 21, 30, 31, 40, 41, 50)
HERO_FIELDS = ("hp", "atk", "def", "coin", "yellowKey", "blueKey", "redKey")


def load_elements():
    elements = {}
    for mod in ("Common", "Base"):
        for path in sorted(glob.glob(os.path.join(MODS, mod, "MapElement", "*.element.json"))):
            with open(path, encoding="utf-8") as file:
                records = json.load(file)
            for record in records if isinstance(records, list) else [records]:
                elements[record["tileIndex"]] = record
    return elements


def load_floors():
    floors = {}
    for path in glob.glob(os.path.join(MODS, "Base", "Layer", "*.layer.json")):
        with open(path, encoding="utf-8") as file:
            record = json.load(file)
        floors[record["layerIndex"]] = record
    return floors


def cell(state, x, y):
    return state["map"][x * 11 + y]


def draw(state, floors, elements):
    """The floor as it stands, in the characters of its drawing; @ is the hero."""
    record = floors.get(state["floor"], {})
    by_tile = {}
    for char, tile in record.get("legend", {}).items():
        by_tile.setdefault(tile, char)
    hero = state["hero"]["cellPos"]
    lines = []
    for y in range(10, -1, -1):
        row = ""
        for x in range(11):
            index = cell(state, x, y)
            if (x, y) == (hero["x"], hero["y"]):
                row += "@"
            elif index == 0:
                row += "."
            else:
                row += by_tile.get(elements.get(index, {}).get("tileID"), "?")
        lines.append(f"{y:>2} {row}")
    return "\n".join(lines)


def passable(elements, index):
    if index == 0:
        return True
    record = elements.get(index, {})
    return record.get("canPass", False) and record.get("tileID") not in ("上楼梯", "下楼梯")


def nearest(state, targets, elements):
    """The nearest cell holding one of `targets` (tile indices), by walking distance."""
    hero = state["hero"]["cellPos"]

    def step(c):
        return floor_walk.PASS if passable(elements, cell(state, *c)) else floor_walk.BLOCK

    return floor_walk.nearest((hero["x"], hero["y"]), lambda c: cell(state, *c) in targets, step)


def summary(state):
    hero = state["hero"]
    return " ".join(f"{field}={hero[field]}" for field in HERO_FIELDS)


REFUSALS = ("打不过", "需要", "没有", "不够")  # log lines of a refused fight, door, option or deal


class Route:
    """Plays base_route.txt step by step and keeps the driver commands it sent."""

    def __init__(self, show):
        self.show = show
        self.elements = load_elements()
        self.floors = load_floors()
        self.data = tempfile.TemporaryDirectory(prefix="stairwise-route-")
        self.game = Game(self.data.name)
        self.script = ["# The walkthrough of Base: from the start menu to the win, with the shipped assets.",
                       "# Written by tools/content/route.py from tools/content/base_route.txt; do not edit by hand.",
                       "# A state line on the arrival at every floor; the hero's numbers are checked on the first",
                       "# and the last floor of every zone and the won game at the end (expectations as in"
                       " trial_win.txt).",
                       ""]
        self.floor = None
        self.line = 0
        self.send(["setting SkipBattle 1", "start Base"])
        self.state = self.game.state()

    def fail(self, message):
        write(self.script)
        print(draw(self.state, self.floors, self.elements), file=sys.stderr)
        print(summary(self.state), "log:", self.state["log"], "dialogue:", self.state["dialogue"], file=sys.stderr)
        raise SystemExit(f"floor {self.floor}, line {self.line}: {message}")

    def send(self, commands):
        """Sends the commands, each move followed by settle, and writes them to the script."""
        for command in commands:
            self.game.send(command)
            self.script.append(command)
            if command.split()[0] in ("tap", "key", "wait"):
                self.game.send("settle")
                self.script.append("settle")

    def arrive(self, floor):
        """A `floor N` line: the hero must stand on floor N; its arrival state goes into the script."""
        self.floor = floor
        if self.state["floor"] != floor:
            self.fail(f"the hero is on floor {self.state['floor']}, not {floor}")
        self.script += ["", f"# ---- 第{floor}层 " + "-" * 70, "state", f"#> floor = {floor}"]
        if floor in CHECKED_FLOORS:
            self.script += [f"#> hero.{field} = {self.state['hero'][field]}" for field in HERO_FIELDS]
        print(f"floor {floor:>2}: {summary(self.state)}")

    def command_of(self, word):
        """The driver command of one word of the route, or None for an item picked up on the way."""
        if word == "shop":
            return "click Shop_Btn"
        if word == "next":
            return "next"
        if word.startswith("opt"):
            return f"option {word[3:]}"
        if "," in word:
            x, y = word.split(",")
            return f"tap {x} {y}"
        legend = self.floors[self.floor]["legend"]
        if word not in legend:
            self.fail(f"'{word}' is not in the floor's legend")
        targets = {i for i, record in self.elements.items() if record["tileID"] == legend[word]}
        target = nearest(self.state, targets, self.elements)
        if target is None and not any(index in targets for index in self.state["map"]):
            print(f"  floor {self.floor}, line {self.line}: '{word}' was picked up on the way")
            return None
        if target is None:
            self.fail(f"no '{word}' can be reached")
        return f"tap {target[0]} {target[1]}"

    def step(self, word, command):
        self.send([command])
        try:
            self.state = self.game.state()
            closed = self.state["dialogue"] is None and self.state["panel"] is None
            if command.split()[0] in ("next", "option", "click") and closed:
                # The dialogue or panel closed: let its events (a fight, a fade, a used tool) finish.
                self.send(["settle"])
                earlier = self.state["log"]
                self.state = self.game.state()
                self.state["log"] = earlier + self.state["log"]
        except RuntimeError:
            self.fail(f"the game stopped after '{word}'")
        if self.show:
            print(f"  {word:<6} {summary(self.state)} {self.state['log']}")
        refused = [text for text in self.state["log"] if any(refusal in text for refusal in REFUSALS)]
        if refused:
            self.fail(f"'{word}' refused: {refused}")

    def play(self, upto):
        with open(ROUTE, encoding="utf-8") as file:
            lines = file.read().splitlines()
        for self.line, raw in enumerate(lines, 1):
            words = raw.split("#", 1)[0].split()
            if not words:
                continue
            if words[0] == "floor":
                if self.floor is not None and self.floor >= upto:
                    break
                self.arrive(int(words[1]))
            elif words[0] in ("key", "wait", "click"):
                self.step(words[0], " ".join(words))
            else:
                for word in words:
                    command = self.command_of(word)
                    if command is not None:
                        self.step(word, command)
        won = self.state["screen"] == "menu"
        if won:
            self.script += ["", "# ---- the win " + "-" * 72, "state", '#> screen = "menu"',
                            '#> log has "恭喜你通关游戏！"', f"#> hero.layer = {self.state['hero']['layer']}"]
            print("won:", summary(self.state))
        self.game.close()
        self.data.cleanup()
        write(self.script)
        return won


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--upto", type=int, default=99, help="stop after playing this floor's steps")
    parser.add_argument("--show", action="store_true", help="print the hero after every step")
    arguments = parser.parse_args()
    route = Route(arguments.show)
    if not route.play(arguments.upto) and arguments.upto >= 50:
        route.fail("the route ends without winning the game")


def write(script):
    os.makedirs(os.path.dirname(WALKTHROUGH), exist_ok=True)
    with open(WALKTHROUGH, "w", encoding="utf-8") as file:
        file.write("\n".join(script) + "\n")


if __name__ == "__main__":
    main()
