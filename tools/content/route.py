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
import collections
import glob
import json
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
MODS = os.path.join(ROOT, "assets", "ModsConfig")
ROUTE = os.path.join(HERE, "base_route.txt")
WALKTHROUGH = os.path.join(ROOT, "tests", "app", "e2e", "base_walkthrough.txt")
EXECUTABLE = os.path.join(ROOT, "build", "debug", "stairwise")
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


class Game:
    """stairwise run, fed one command at a time."""

    def __init__(self, data_folder):
        self.process = subprocess.Popen(
            ["stdbuf", "-oL", EXECUTABLE, "run", "--data", data_folder, "--seed", "1"],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, bufsize=1)

    def send(self, command):
        self.process.stdin.write(command + "\n")
        self.process.stdin.flush()

    def state(self):
        self.send("state")
        line = self.process.stdout.readline()
        if not line:
            raise RuntimeError("the game stopped")
        return json.loads(line)

    def close(self):
        self.process.stdin.close()
        self.process.wait()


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
    start = (hero["x"], hero["y"])
    seen = {start}
    queue = collections.deque([start])
    while queue:
        x, y = queue.popleft()
        for dx, dy in ((-1, 0), (0, 1), (1, 0), (0, -1)):
            nx, ny = x + dx, y + dy
            if not (0 <= nx < 11 and 0 <= ny < 11) or (nx, ny) in seen:
                continue
            seen.add((nx, ny))
            index = cell(state, nx, ny)
            if index in targets:
                return nx, ny
            if passable(elements, index):
                queue.append((nx, ny))
    return None


def summary(state):
    hero = state["hero"]
    return " ".join(f"{field}={hero[field]}" for field in HERO_FIELDS)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--upto", type=int, default=99, help="stop after playing this floor's steps")
    parser.add_argument("--show", action="store_true", help="print the hero after every step")
    arguments = parser.parse_args()

    elements = load_elements()
    floors = load_floors()
    game = Game(os.path.join("/tmp", f"stairwise-route-{os.getpid()}"))
    script = ["# The walkthrough of Base: from the start menu to the win, with the shipped assets.",
              "# Written by tools/content/route.py from tools/content/base_route.txt; do not edit by hand.",
              "# A state line on the arrival at every floor; the hero's numbers are checked on the first",
              "# and the last floor of every zone and the won game at the end (expectations as in trial_win.txt).",
              "", "setting SkipBattle 1", "start Base"]
    game.send("setting SkipBattle 1")
    game.send("start Base")
    state = game.state()
    current = None

    def fail(message):
        write(script)
        print(draw(state, floors, elements), file=sys.stderr)
        print(summary(state), "log:", state["log"], "dialogue:", state["dialogue"], file=sys.stderr)
        raise SystemExit(f"floor {current}: {message}")

    with open(ROUTE, encoding="utf-8") as file:
        lines = file.read().splitlines()
    for number, raw in enumerate(lines, 1):
        line = raw.split("#", 1)[0].strip()
        if not line:
            continue
        words = line.split()
        if words[0] == "floor":
            if current is not None and current >= arguments.upto:
                break
            current = int(words[1])
            if state["floor"] != current:
                fail(f"line {number}: the hero is on floor {state['floor']}, not {current}")
            script += ["", f"# ---- 第{current}层 " + "-" * 70, "state", f"#> floor = {current}"]
            if current in CHECKED_FLOORS:
                script += [f"#> hero.{field} = {state['hero'][field]}" for field in HERO_FIELDS]
            print(f"floor {current:>2}: {summary(state)}")
            continue
        if words[0] in ("key", "wait", "click"):
            commands = [" ".join(words)]
            words = []
        else:
            commands = []
        for word in words:
            if word == "shop":
                commands.append("click Shop_Btn")
            elif word == "next":
                commands.append("next")
            elif word.startswith("opt"):
                commands.append(f"option {word[3:]}")
            elif "," in word:
                x, y = word.split(",")
                commands.append(f"tap {x} {y}")
            else:
                legend = floors[current]["legend"]
                if word not in legend:
                    fail(f"line {number}: '{word}' is not in the floor's legend")
                targets = {i for i, record in elements.items() if record["tileID"] == legend[word]}
                target = nearest(state, targets, elements)
                if target is None and not any(index in targets for index in state["map"]):
                    print(f"  floor {current}, line {number}: '{word}' was picked up on the way")
                    continue
                if target is None:
                    fail(f"line {number}: no '{word}' can be reached")
                commands.append(f"tap {target[0]} {target[1]}")
            for command in commands:
                game.send(command)
                script.append(command)
                if command.startswith(("tap", "key", "wait")):
                    game.send("settle")
                    script.append("settle")
            commands = []
            try:
                state = game.state()
                if (word in ("next", "shop") or word.startswith("opt")) and state["dialogue"] is None:
                    # The dialogue closed: let its events (a fight, a fade) finish.
                    game.send("settle")
                    script.append("settle")
                    earlier = state["log"]
                    state = game.state()
                    state["log"] = earlier + state["log"]
            except RuntimeError:
                fail(f"line {number}: the game stopped after '{word}'")
            if arguments.show:
                print(f"  {word:<6} {summary(state)} {state['log']}")
            refused = [text for text in state["log"] if any(word in text for word in ("打不过", "需要", "没有", "不够"))]
            if refused:
                fail(f"line {number}: '{word}' refused: {refused}")
        if commands:
            for command in commands:
                game.send(command)
                game.send("settle")
                script += [command, "settle"]
            state = game.state()
    if state["screen"] == "menu":
        script += ["", "# ---- the win " + "-" * 72, "state", '#> screen = "menu"',
                   '#> log has "恭喜你通关游戏！"', f"#> hero.layer = {state['hero']['layer']}"]
        print("won:", summary(state))
    else:
        print(draw(state, floors, elements))
        print(summary(state), state["log"], state["dialogue"])
    game.close()
    write(script)


def write(script):
    os.makedirs(os.path.dirname(WALKTHROUGH), exist_ok=True)
    with open(WALKTHROUGH, "w", encoding="utf-8") as file:
        file.write("\n".join(script) + "\n")


if __name__ == "__main__":
    main()
