#!/usr/bin/env python3
"""Writes the shipped mods (Common and every tower of TOWERS) under assets/ModsConfig from the
tables of this folder.

    python3 tools/content/build_mods.py           write every mod
    python3 tools/content/build_mods.py audit     the audit's findings (content_audit.py): cells
                                                 no walk reaches, stairs that cut a floor in two;
                                                 exit 1 when there is any
    python3 tools/content/build_mods.py check     exit 1 when the JSON under assets/ModsConfig is not
                                                 what the tables make, or the audit finds anything
    python3 tools/content/build_mods.py cost ATK DEF HP
                                                 the predicted cost of every Common monster
                                                 against a hero with these numbers

The floors of each tower are drawn by hand in its own module (base_floors.py for Base); this
script only writes what the module's tables make. A tower module provides GLOBAL (the global
record), floors(), characters(), story_elements(), dialogues() and stories(), and may provide
monsters() and items() for elements of its own.
"""

import json
import os
import shutil
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)

import base_floors  # noqa: E402
import common_mod  # noqa: E402
import content_audit  # noqa: E402
import fight_cost  # noqa: E402
import vesk24_floors  # noqa: E402
import vesk_ember_floors  # noqa: E402

# Every shipped tower: its mod name and the module of its tables.
TOWERS = [("Base", base_floors), ("Vesk24", vesk24_floors), ("VeskEmber", vesk_ember_floors)]

SHIPPED_MODS = os.path.join(ROOT, "assets", "ModsConfig")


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


def common_files():
    """The files of the Common mod: path under its folder -> record."""
    return {
        "MapElement/terrain.element.json": with_pass_weights(common_mod.terrain()),
        "MapElement/keys_and_doors.element.json": with_pass_weights(common_mod.keys_and_doors()),
        "MapElement/items.element.json": common_mod.items(),
        "MapElement/monsters.element.json": with_pass_weights(common_mod.monsters()),
        "MapElement/characters.element.json": with_pass_weights(common_mod.characters()),
        "Dialogs/Dialogs.dialogs.json": common_mod.dialogues(),
    }


def tower_files(name, tables):
    """The files of one tower's mod: path under its folder -> record."""
    files = {f"{name}.global.json": tables.GLOBAL}
    for floor in tables.floors():
        files[f"Layer/floor_{floor['layerIndex']:02}.layer.json"] = floor
    files["MapElement/characters.element.json"] = with_pass_weights(tables.characters())
    files["MapElement/story.element.json"] = with_pass_weights(tables.story_elements())
    for kind in ("monsters", "items"):
        if hasattr(tables, kind):
            files[f"MapElement/{kind}.element.json"] = with_pass_weights(getattr(tables, kind)())
    files["Dialogs/Dialogs.dialogs.json"] = tables.dialogues()
    for story_name, scene in tables.stories().items():
        files[f"Story/{story_name}.scene.json"] = scene
    return files


def all_mods():
    """Mod name -> its files, for Common and every tower."""
    mods = {"Common": common_files()}
    for name, tables in TOWERS:
        mods[name] = tower_files(name, tables)
    return mods


def file_text(value):
    return format_json(value) + "\n"


def build_all(mods_folder=SHIPPED_MODS):
    """Writes every mod into `mods_folder`, each mod's folder emptied first."""
    for mod, files in all_mods().items():
        folder = os.path.join(mods_folder, mod)
        shutil.rmtree(folder, ignore_errors=True)
        for path, value in files.items():
            write_json(os.path.join(folder, path), value)


def print_costs(hero_atk, hero_def, hero_hp):
    for row in common_mod.MONSTERS:
        cost = fight_cost.predicted_cost(hero_atk, hero_def, hero_hp, row)
        print(f"{row[0]:<8}\t{row[3]:>6}/{row[4]:>4}/{row[5]:>4}\t{'—' if cost is None else cost:>7}\tcoin {row[6]}")


def element_records(mods, name):
    """Every element record a tower plays with: Common's and its own."""
    records = []
    for mod in ("Common", name):
        for path, value in sorted(mods[mod].items()):
            if path.startswith("MapElement/"):
                records += value if isinstance(value, list) else [value]
    return records


def audit(mods=None):
    """The audit's findings on every tower, one line each."""
    mods = mods or all_mods()
    findings = []
    for name, tables in TOWERS:
        findings += content_audit.audit_tower(name, tables, element_records(mods, name))
    return findings


def stale_files(mods, mods_folder=SHIPPED_MODS):
    """Files under `mods_folder` that differ from what the tables make, or that exist on one side only."""
    stale = []
    for mod, files in mods.items():
        folder = os.path.join(mods_folder, mod)
        shipped = {os.path.relpath(os.path.join(base, f), folder).replace(os.sep, "/")
                   for base, _, names in os.walk(folder) for f in names}
        for path in sorted(shipped | files.keys()):
            full = os.path.join(folder, path)
            text = open(full, encoding="utf-8").read() if path in shipped else None
            if path not in files or text != file_text(files[path]):
                stale.append(f"{mod}/{path}")
    return stale


def check(mods_folder=SHIPPED_MODS):
    """True when the JSON under `mods_folder` is what the tables make and the audit finds nothing."""
    mods = all_mods()
    stale = stale_files(mods, mods_folder)
    for name in stale:
        print(f"assets/ModsConfig/{name}: not what tools/content makes; run tools/content/build_mods.py")
    findings = audit(mods)
    for line in findings:
        print(line)
    return not stale and not findings


def main():
    if len(sys.argv) == 2 and sys.argv[1] == "check":
        sys.exit(0 if check() else 1)
    if len(sys.argv) == 2 and sys.argv[1] == "audit":
        findings = audit()
        for line in findings:
            print(line)
        sys.exit(1 if findings else 0)
    if len(sys.argv) == 5 and sys.argv[1] == "cost":
        print_costs(*(int(v) for v in sys.argv[2:]))
        return
    build_all()


if __name__ == "__main__":
    main()
