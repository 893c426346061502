#!/usr/bin/env python3
"""The trap check: choices on a tower's first floors after which it can no longer be won.

    python3 tools/content/trap_check.py TOWER [--time S] [--jobs N] [--floors A-B]
    python3 tools/content/trap_check.py --mod NAME --mods DIR --walkthrough FILE --floors A-B

The tower's walkthrough is played in `stairwise run`. After each of its moves, every door and
monster on the hero's floor that he can walk up to now (through empty cells and items; doors,
monsters, characters and stairs stop the walk) and that has not been tried yet is tried: the
walkthrough so far, then `tap` on it, is the start of a search by `stairwise solve --from`. A
choice the search cannot win from (exhausted, or not won within the time) is a finding, with its
floor, its cell and the route to it (kept under build/trap_check/). A tower keeps such a choice
only where the game warns of it before it is made: the tower module's `ANNOUNCED_TRAPS` maps
(floor, (x, y)) to where the warning is, and such a choice is listed, not counted.

The walkthrough's own next move is not tried again, and neither a fight the hero's numbers make
free nor one the damage preview shows he would lose is tried at all. Exit 0 without findings, 1 with any.
"""

import argparse
import concurrent.futures
import importlib
import json
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import fight_cost  # noqa: E402
import floor_walk  # noqa: E402
import game_process  # noqa: E402

ROOT = game_process.ROOT
RELEASE = os.path.join(ROOT, "build", "release", "stairwise")
OUT_FOLDER = os.path.join(ROOT, "build", "trap_check")
E2E = os.path.join(ROOT, "tests", "app", "e2e")

# tower -> (its walkthrough, the floors of its first zone, the module that builds it)
TOWERS = {
    "Base": ("base_walkthrough.txt", (1, 10), "base_floors"),
    "Vesk24": ("vesk24_walkthrough.txt", (0, 8), "vesk24_floors"),
    "VeskEmber": ("veskember_walkthrough.txt", (0, 10), "vesk_ember_floors"),
}
DOOR_KEYS = {"YellowKeyMoreThan", "BlueKeyMoreThan", "RedKeyMoreThan"}


# ---- the elements --------------------------------------------------------------------------------

def element_records(mod, mods_folder):
    """Every element record the mod plays with: Common's, then its own."""
    records = []
    for name in ("Common", mod):
        folder = os.path.join(mods_folder, "ModsConfig", name, "MapElement")
        if not os.path.isdir(folder):
            continue
        for file in sorted(os.listdir(folder)):
            with open(os.path.join(folder, file), encoding="utf-8") as handle:
                read = json.load(handle)
            records += read if isinstance(read, list) else [read]
    return records


def dialogue_lengths(mod, mods_folder):
    """dialogName -> its number of pages, of the named dialogues of Common and the mod."""
    lengths = {}
    for name in ("Common", mod):
        folder = os.path.join(mods_folder, "ModsConfig", name, "Dialogs")
        for file in sorted(os.listdir(folder)) if os.path.isdir(folder) else []:
            with open(os.path.join(folder, file), encoding="utf-8") as handle:
                for dialogue in json.load(handle).get("dialogStructs", []):
                    lengths[dialogue["dialogName"]] = len(dialogue.get("dialogItems", []))
    return lengths


class Elements:
    """What the check needs of each tile index: its name, whether it is a door, a monster, a
    floor change, or a cell the walk passes."""

    def __init__(self, records, dialogues=None):
        self.by_index = {r["tileIndex"]: r for r in records}
        self.dialogues = dialogues or {}

    def name(self, index):
        return self.by_index[index]["tileID"] if index in self.by_index else str(index)

    def is_door(self, index):
        conditions = self.by_index.get(index, {}).get("blockAttributes", {}).get("openConditions", [])
        return any(c.get("eventType") in DOOR_KEYS for c in conditions)

    def monster(self, index):
        record = self.by_index.get(index, {})
        return record if record.get("elementType") == "Monster" else None

    def taking(self, cell, index):
        """The driver lines that take the choice at `cell`: walk up and act, then read to its end
        what a monster says before the fight (its last page starts the fight) and a dialogue its
        victory opens (a boss's words after his fall)."""
        lines = [f"tap {cell[0]} {cell[1]}", "settle"]
        numbers = (self.monster(index) or {}).get("monsterAttributes", {})
        speech = numbers.get("beforeBattle", [])
        if speech:
            lines += ["next"] * sum(len(d.get("dialogItems", [])) for d in speech) + ["settle"]
        for event in numbers.get("onVictory", []):
            if event.get("eventType") == "StartDialogue" and self.dialogues.get(event.get("Str")):
                lines += ["next"] * self.dialogues[event["Str"]] + ["settle"]
        return lines

    def step(self, index):
        """What a walk does on a cell holding this tile: walls and the like block, items and empty
        cells are walked over, everything else is stood before."""
        if index == 0:
            return floor_walk.PASS
        record = self.by_index.get(index)
        if record is None:
            return floor_walk.BLOCK
        if record.get("elementType") == "Prop":
            return floor_walk.PASS
        if record.get("elementType") == "Terrain":
            if not record.get("canPass", False):
                return floor_walk.BLOCK
            return floor_walk.STOP if changes_floor(record) else floor_walk.PASS
        return floor_walk.STOP


def changes_floor(record):
    return any(e.get("eventType") in ("AddLayer", "ForceAddLayer", "SetLayer")
               for e in record.get("EnterEvents", []))


def worth_trying(hero, record):
    """False for a fight the hero's numbers make free, and for one the game predicts he loses
    (the damage preview says so; the solver does not take it either). A hero with abilities of
    his own tries every fight."""
    if hero.get("abilities"):
        return True
    numbers = record["monsterAttributes"]
    row = (record["tileID"], record["tileIndex"], "", numbers["hp"], numbers["atk"], numbers["def"], 0,
           list(zip(numbers.get("abilities", []), numbers.get("abilitiesArgs", []))))
    cost = fight_cost.predicted_cost(hero["atk"], hero["def"], hero["hp"], row)
    return cost is not None and 0 < cost < hero["hp"]


def cells_of(state):
    """(x, y) -> tile index of the floor the state shows (its map is column by column)."""
    cells = state["map"]
    size = floor_walk.SIZE
    return {(i // size, i % size): cells[i] for i in range(len(cells))}


def choices_in_reach(state, elements):
    """(cell, tile index, what it is) of every door and costly fight the hero can walk up to now."""
    cells = cells_of(state)
    hero = state["hero"]
    start = (hero["cellPos"]["x"], hero["cellPos"]["y"])
    reached = floor_walk.reach([start], lambda c: elements.step(cells[c]))
    found = []
    for cell in sorted(reached):
        index = cells[cell]
        if elements.is_door(index):
            found.append((cell, index, "door"))
        elif elements.monster(index) and worth_trying(hero, elements.monster(index)):
            found.append((cell, index, "fight"))
    return found


# ---- the walkthrough -----------------------------------------------------------------------------

def moves_of(walkthrough_lines):
    """The walkthrough as (lines, the tapped cell or None) moves after its `start` line: each
    move is the lines up to and including the `settle` that ends it. The seed, settings and start
    lines are the solver's own prelude."""
    lines = [line.rstrip("\n") for line in walkthrough_lines]
    body = lines[next(i for i, line in enumerate(lines) if line.startswith("start ")) + 1:]
    moves, current, tapped = [], [], None
    for line in body:
        stripped = line.strip()
        if not stripped or stripped.startswith("#") or stripped == "state":
            continue
        current.append(stripped)
        if stripped.startswith("tap "):
            tapped = tuple(int(v) for v in stripped.split()[1:3])
        if stripped == "settle":
            moves.append((current, tapped))
            current, tapped = [], None
    if current:
        moves.append((current, tapped))
    return moves


def probes(tower, executable):
    """(floor, cell, name, kind, the script that takes the choice) of every choice to try."""
    records = element_records(tower.mod, tower.mods_folder)
    elements = Elements(records, dialogue_lengths(tower.mod, tower.mods_folder))
    with open(tower.walkthrough, encoding="utf-8") as handle:
        moves = moves_of(handle.readlines())
    tried = set()
    found = []
    played = []
    with tempfile.TemporaryDirectory(prefix="trap_check_") as data:
        with game_process.Game(data, executable=executable, mods_folder=tower.mods_folder) as game:
            for line in ("setting SkipBattle 1", f"start {tower.mod}"):
                game.send(line)
            for lines, tapped in moves + [([], None)]:
                state = game.state()
                floor = state["floor"]
                if state["screen"] == "game" and state["dialogue"] is None and tower.floors[0] <= floor <= tower.floors[1]:
                    for cell, index, kind in choices_in_reach(state, elements):
                        if (floor, cell) in tried:
                            continue
                        tried.add((floor, cell))
                        if cell == tapped:
                            continue
                        found.append((floor, cell, elements.name(index), kind,
                                      played + elements.taking(cell, index)))
                for line in lines:
                    game.send(line)
                played += lines
    return found


# ---- the searches --------------------------------------------------------------------------------

def search_from(tower, executable, script, seconds, out_folder, label):
    """Runs the solver from the end of `script`; (won, its last line of report, the script's file)."""
    os.makedirs(out_folder, exist_ok=True)
    path = os.path.join(out_folder, label + ".txt")
    with open(path, "w", encoding="utf-8") as handle:
        handle.write("\n".join(script) + "\n")
    command = [executable, "solve", tower.mod, "--seed", "1", "--time", str(seconds), "--from", path,
               "--out", os.path.join(out_folder, label + ".route.txt")]
    if tower.mods_folder != os.path.join(ROOT, "assets"):
        command[3:3] = ["--mods", tower.mods_folder]
    result = subprocess.run(command, capture_output=True, text=True, timeout=seconds * 3 + 120)
    report = [line for line in result.stderr.splitlines()
              if line.startswith("stairwise: ") or (line.startswith("solve:") and " after " in line)]
    report = "; ".join(report) if report else result.stderr.strip()[-300:]
    if result.returncode == 0 or "the script wins the game" in report:
        verdict = "won"
    elif "the search is exhausted" in report:
        verdict = "lost"
    elif "the time ran out" in report:
        verdict = "undecided"
    else:
        verdict = "untried"
        report += f"; exit {result.returncode}; {result.stderr.strip()[-200:]}"
    return verdict, report, path


class Tower:
    def __init__(self, mod, mods_folder, walkthrough, floors, announced):
        self.mod, self.mods_folder, self.walkthrough = mod, mods_folder, walkthrough
        self.floors, self.announced = floors, announced


def shipped_tower(name):
    walkthrough, floors, module = TOWERS[name]
    announced = getattr(importlib.import_module(module), "ANNOUNCED_TRAPS", {})
    return Tower(name, os.path.join(ROOT, "assets"), os.path.join(E2E, walkthrough), floors, announced)


def check(tower, executable, seconds, jobs, out_folder, say=print):
    """The check of one tower: lines of its findings, announced traps, choices the search could
    not decide within its time, and choices that could not be tried."""
    tries = probes(tower, executable)
    say(f"{tower.mod}: {len(tries)} choices to try on floors {tower.floors[0]}-{tower.floors[1]}")
    findings, announced, undecided, untried = [], [], [], []

    def run(probe):
        floor, cell, name, kind, script = probe
        label = f"floor{floor}_{cell[0]}_{cell[1]}"
        return probe, search_from(tower, executable, script, seconds, out_folder, label)

    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        for (floor, cell, name, kind, script), (verdict, report, path) in pool.map(run, tries):
            where = f"{tower.mod} floor {floor} {cell}: {kind} {name} first ({report}); route {path}"
            if verdict == "won":
                continue
            if verdict == "undecided":
                undecided.append(where)
            elif verdict == "untried":
                untried.append(where)
            elif (floor, cell) in tower.announced:
                announced.append(where + f"; announced: {tower.announced[(floor, cell)]}")
            else:
                findings.append(where)
    return findings, announced, undecided, untried


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("tower", nargs="?", choices=sorted(TOWERS))
    parser.add_argument("--mod")
    parser.add_argument("--mods", help="the folder holding ModsConfig/")
    parser.add_argument("--walkthrough")
    parser.add_argument("--floors", help="A-B: the floors whose choices are tried")
    parser.add_argument("--time", type=float, default=60, help="seconds of search for each choice")
    parser.add_argument("--jobs", type=int, default=4)
    parser.add_argument("--executable", default=RELEASE if os.path.exists(RELEASE) else game_process.EXECUTABLE)
    parser.add_argument("--out", default=OUT_FOLDER, help="where the routes of the choices are kept")
    parser.add_argument("--list", action="store_true", help="list the choices to try, without searching")
    args = parser.parse_args()
    if args.tower:
        tower = shipped_tower(args.tower)
    elif args.mod and args.mods and args.walkthrough:
        tower = Tower(args.mod, os.path.abspath(args.mods), args.walkthrough, None, {})
    else:
        parser.error("name a shipped tower, or give --mod, --mods and --walkthrough")
    if args.floors:
        low, high = (int(v) for v in args.floors.split("-"))
        tower.floors = (low, high)
    if tower.floors is None:
        parser.error("--floors is needed with --mod")
    if args.list:
        for floor, cell, name, kind, _ in probes(tower, args.executable):
            print(f"{tower.mod} floor {floor} {cell}: {kind} {name}")
        return
    findings, announced, undecided, untried = check(tower, args.executable, args.time, args.jobs,
                                                    os.path.join(args.out, tower.mod))
    for label, lines in (("announced", announced), ("undecided", undecided), ("untried", untried),
                         ("trap", findings)):
        for line in lines:
            print(f"{label}: {line}")
    print(f"{tower.mod}: {len(findings)} traps, {len(announced)} announced, {len(undecided)} undecided "
          f"within {args.time:g} s, {len(untried)} not tried")
    sys.exit(1 if findings or untried else 0)


if __name__ == "__main__":
    main()
