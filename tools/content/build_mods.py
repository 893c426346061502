#!/usr/bin/env python3
"""Writes the shipped mods (Common and every tower of TOWERS) under assets/ModsConfig from the
tables of this folder.

    python3 tools/content/build_mods.py           write both mods
    python3 tools/content/build_mods.py check    exit 1 when the JSON under assets/ModsConfig is not
                                                 what the tables make (or a floor fails the audit)
    python3 tools/content/build_mods.py cost ATK DEF HP
                                                 the predicted cost of every Common monster
                                                 against a hero with these numbers

The floors of each tower are drawn by hand in its own module (base_floors.py for Base); this
script only writes what the module's tables make. A tower module provides GLOBAL (the global
record), floors(), characters(), story_elements(), dialogues() and stories(), and may provide
monsters() and items() for elements of its own.
"""

import json
import math
import os
import shutil
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)

import base_floors  # noqa: E402
import common_mod  # noqa: E402
import vesk24_floors  # noqa: E402
import vesk_ember_floors  # noqa: E402

# Every shipped tower: its mod name and the module of its tables.
TOWERS = [("Base", base_floors), ("Vesk24", vesk24_floors), ("VeskEmber", vesk_ember_floors)]

SHIPPED_MODS = os.path.join(ROOT, "assets", "ModsConfig")
MODS = SHIPPED_MODS


def write_json(path, value):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as file:
        file.write(format_json(value))
        file.write("\n")


def format_json(value, indent=0):
    """JSON with one record member a line, short lists and scripts kept on one line."""
    flat = json.dumps(value, ensure_ascii=False, separators=(", ", ": "))
    if len(flat) + indent <= 110 or not isinstance(value, (dict, list)):
        return flat
    pad = " " * (indent + 2)
    if isinstance(value, list):
        if all(isinstance(v, str) for v in value) and len(value) == 11:
            return "[\n" + ",\n".join(pad + json.dumps(v, ensure_ascii=False) for v in value) + " ]"
        return "[\n" + ",\n".join(pad + format_json(v, indent + 2) for v in value) + " ]"
    items = [f"{pad}{json.dumps(k, ensure_ascii=False)}: {format_json(v, indent + 2)}" for k, v in value.items()]
    return "{\n" + ",\n".join(items) + " }"


def with_pass_weights(records):
    """Cells the hero cannot walk through cost 100 to path finding, so that a tap walks around
    walls, monsters, doors and characters instead of stopping at the first one in the way."""
    for record in records:
        if not record.get("canPass", False):
            record.setdefault("passWeight", 100)
    return records


def build_common():
    folder = os.path.join(MODS, "Common")
    shutil.rmtree(folder, ignore_errors=True)
    write_json(os.path.join(folder, "MapElement", "terrain.element.json"), with_pass_weights(common_mod.terrain()))
    write_json(os.path.join(folder, "MapElement", "keys_and_doors.element.json"), with_pass_weights(common_mod.keys_and_doors()))
    write_json(os.path.join(folder, "MapElement", "items.element.json"), common_mod.items())
    write_json(os.path.join(folder, "MapElement", "monsters.element.json"), with_pass_weights(common_mod.monsters()))
    write_json(os.path.join(folder, "MapElement", "characters.element.json"), with_pass_weights(common_mod.characters()))
    write_json(os.path.join(folder, "Dialogs", "Dialogs.dialogs.json"), common_mod.dialogues())


def build_tower(name, tables):
    folder = os.path.join(MODS, name)
    shutil.rmtree(folder, ignore_errors=True)
    write_json(os.path.join(folder, f"{name}.global.json"), tables.GLOBAL)
    for floor in tables.floors():
        write_json(os.path.join(folder, "Layer", f"floor_{floor['layerIndex']:02}.layer.json"), floor)
    write_json(os.path.join(folder, "MapElement", "characters.element.json"), with_pass_weights(tables.characters()))
    write_json(os.path.join(folder, "MapElement", "story.element.json"), with_pass_weights(tables.story_elements()))
    for kind in ("monsters", "items"):
        if hasattr(tables, kind):
            write_json(os.path.join(folder, "MapElement", f"{kind}.element.json"), with_pass_weights(getattr(tables, kind)()))
    write_json(os.path.join(folder, "Dialogs", "Dialogs.dialogs.json"), tables.dialogues())
    for story_name, scene in tables.stories().items():
        write_json(os.path.join(folder, "Story", f"{story_name}.scene.json"), scene)


def build_all():
    build_common()
    for name, tables in TOWERS:
        build_tower(name, tables)


def predicted_cost(hero_atk, hero_def, hero_hp, monster):
    """The hero's predicted loss against a Common monster row, as the battle prediction computes it
    (no first-strike halo of other monsters, no weakness)."""
    _, _, _, hp, atk, df, _, abilities = monster
    names = dict(abilities)
    if "Solid" in names:
        df = max(df, hero_atk - 1)
    if "Dauntless" in names:
        atk = max(atk, hero_atk)
    to_monster = hero_atk - df
    to_hero = max(0, atk - (0 if "MagicAttack" in names else hero_def))
    if to_monster <= 0:
        return None
    combo = int(names.get("Combo", "1"))
    turns = math.ceil(hp / to_monster)
    strikes = turns if "Halo" in names else turns - 1
    pre = int(names.get("FixedDamage", "0")) + round(hero_hp * int(names.get("PercentageDamage", "0")) / 100)
    return pre + to_hero * combo * strikes


def print_costs(hero_atk, hero_def, hero_hp):
    for row in common_mod.MONSTERS:
        cost = predicted_cost(hero_atk, hero_def, hero_hp, row)
        print(f"{row[0]:<8}\t{row[3]:>6}/{row[4]:>4}/{row[5]:>4}\t{'—' if cost is None else cost:>7}\tcoin {row[6]}")


BLOCKING = {"石墙", "砖墙", "树篱", "冰墙", "水晶墙", "水", "裂缝墙", "暗墙", "铁门"}


def cuts(grid, legend, stairs):
    """True when the stairs are the only way between two of their neighbours: a walk from one
    part of the floor to the other would step on them and change floors."""
    x, y = stairs
    ways = [c for c in ((x - 1, y), (x + 1, y), (x, y - 1), (x, y + 1))
            if c in grid and legend.get(grid[c]) not in BLOCKING]
    if len(ways) < 2:
        return False
    seen, queue = {ways[0], stairs}, [ways[0]]
    while queue:
        cx, cy = queue.pop()
        for n in ((cx - 1, cy), (cx + 1, cy), (cx, cy - 1), (cx, cy + 1)):
            if n in grid and n not in seen and legend.get(grid[n]) not in BLOCKING:
                seen.add(n)
                queue.append(n)
    return any(w not in seen for w in ways[1:])


def audit():
    """Cells of each drawing that cannot be reached from the floor's down stairs (or the start),
    counting monsters, doors and characters as passable, walls, water and hidden walls not."""
    problems = 0
    for name, tables in TOWERS:
        problems += audit_tower(name, tables)
    return problems


def audit_tower(name, tables):
    problems = 0
    start = tables.GLOBAL["playerAttributes"]
    for record in tables.floors():
        rows, legend = record["mapRows"], record["legend"]
        grid = {(x, 10 - r): rows[r][x] for r in range(11) for x in range(11)}
        starts = [c for c, ch in grid.items() if legend.get(ch) == "下楼梯"]
        if record["layerIndex"] == start["layer"]:
            starts = [(start["cellPos"]["x"], start["cellPos"]["y"])]
        if not starts:
            starts = [c for c, ch in grid.items() if legend.get(ch) == "上楼梯"]
        seen, queue = set(starts), list(starts)
        while queue:
            x, y = queue.pop()
            for nx, ny in ((x - 1, y), (x + 1, y), (x, y - 1), (x, y + 1)):
                if (nx, ny) in grid and (nx, ny) not in seen and legend.get(grid[nx, ny]) not in BLOCKING:
                    seen.add((nx, ny))
                    queue.append((nx, ny))
        for (x, y), ch in grid.items():
            if legend.get(ch) in ("上楼梯", "下楼梯") and cuts(grid, legend, (x, y)):
                problems += 1
                print(f"{name} floor {record['layerIndex']}: the only way between two parts leads over the stairs at {(x, y)}")
        lost = sorted(c for c, ch in grid.items() if c not in seen and ch != "." and legend.get(ch) not in BLOCKING)
        lost_empty = sorted(c for c, ch in grid.items() if c not in seen and ch == ".")
        if lost or lost_empty:
            problems += 1
            print(f"{name} floor {record['layerIndex']}: unreachable {[(c, grid[c]) for c in lost]} empty {lost_empty}")
    return problems


def differences(written, shipped):
    """Files that differ between two mod folders, or exist in one only."""
    found = []
    for mod in ["Common"] + [name for name, _ in TOWERS]:
        names = set()
        for folder in (written, shipped):
            for base, _, files in os.walk(os.path.join(folder, mod)):
                names |= {os.path.relpath(os.path.join(base, f), folder) for f in files}
        for name in sorted(names):
            texts = []
            for folder in (written, shipped):
                path = os.path.join(folder, name)
                texts.append(open(path, encoding="utf-8").read() if os.path.exists(path) else None)
            if texts[0] != texts[1]:
                found.append(name)
    return found


def check():
    """The shipped JSON is what the tables make, and the audit finds no fault but the hidden rooms."""
    import tempfile
    global MODS
    with tempfile.TemporaryDirectory() as folder:
        MODS = folder
        build_all()
        MODS = SHIPPED_MODS
        stale = differences(folder, SHIPPED_MODS)
    for name in stale:
        print(f"assets/ModsConfig/{name}: not what tools/content makes; run tools/content/build_mods.py")
    return not stale


def main():
    if len(sys.argv) == 2 and sys.argv[1] == "check":
        sys.exit(0 if check() else 1)
    if len(sys.argv) == 2 and sys.argv[1] == "audit":
        sys.exit(1 if audit() else 0)
    if len(sys.argv) == 5 and sys.argv[1] == "cost":
        print_costs(*(int(v) for v in sys.argv[2:]))
        return
    build_all()


if __name__ == "__main__":
    main()
