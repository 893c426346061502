#!/usr/bin/env python3
"""The pressure check of a tower: how much its fights and bosses cost on a winning route, and
whether a hero with less life still wins.

    python3 tools/content/pressure_check.py TOWER ROUTE [--weaker 0.7] [--time S]

ROUTE is a route `stairwise solve` wrote (its comments give every move and the hero after it).
From the middle floor of the tower on, a fight is hard when the loss the game predicts is at
least HARD_SHARE of the hit points the hero had before it; the goal is that at least HARD_FIGHTS
of those fights are hard and every boss (a monster that speaks before its fight) takes at least
BOSS_SHARE. With --weaker F the solver also plays a copy of the mod whose hero starts with F of
the shipped hit points: the goal is that it cannot win within --time seconds. Exit 0 when every
goal is met, 1 when one is not.
"""

import argparse
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import trap_check  # noqa: E402

HARD_SHARE = 0.10
HARD_FIGHTS = 0.25
BOSS_SHARE = 0.30
MOVE = re.compile(r"^# (.*), then floor (-?\d+): hp (-?\d+) ")
FIGHT = re.compile(r"^fight (.+) \(predicted (\d+) hp\)$")


def fights_of(route_lines, start_hp):
    """(floor, monster, predicted loss, hp before) of every fight of a route, from its comments."""
    fights = []
    hp = start_hp
    floor = None
    for line in route_lines:
        match = MOVE.match(line.strip())
        if not match:
            continue
        move, after_floor, after_hp = match.group(1), int(match.group(2)), int(match.group(3))
        fight = FIGHT.match(move)
        if fight:
            fights.append((after_floor if floor is None else floor, fight.group(1), int(fight.group(2)), hp))
        hp, floor = after_hp, after_floor
    return fights


def measure(fights, bosses, middle):
    """The figures from floor `middle` on: (fights, hard fights, [(boss, floor, share)])."""
    late = [f for f in fights if f[0] >= middle]
    hard = [f for f in late if f[3] > 0 and f[2] >= HARD_SHARE * f[3]]
    boss_shares = [(name, floor, loss / hp if hp > 0 else 1.0) for floor, name, loss, hp in fights
                   if name in bosses and floor >= middle]
    return len(late), len(hard), boss_shares


def goals_met(count, hard, boss_shares):
    return (count == 0 or hard >= HARD_FIGHTS * count) and all(s >= BOSS_SHARE for _, _, s in boss_shares)


def weaker_copy(mod, share, folder):
    """A copy of the shipped mods under `folder` whose `mod` hero starts with `share` of his hit
    points; the hit points he gets."""
    shutil.copytree(os.path.join(trap_check.ROOT, "assets", "ModsConfig"), os.path.join(folder, "ModsConfig"))
    path = os.path.join(folder, "ModsConfig", mod, f"{mod}.global.json")
    with open(path, encoding="utf-8") as handle:
        record = json.load(handle)
    hero = record["playerAttributes"]
    hero["hp"] = int(hero["hp"] * share)
    with open(path, "w", encoding="utf-8") as handle:
        json.dump(record, handle, ensure_ascii=False, indent=1)
    return hero["hp"]


def weaker_hero_wins(mod, share, seconds, executable):
    """(whether the solver wins with a weaker hero, the hit points he started with, its report)."""
    with tempfile.TemporaryDirectory(prefix="pressure_") as folder:
        hp = weaker_copy(mod, share, folder)
        result = subprocess.run([executable, "solve", mod, "--mods", folder, "--seed", "1", "--time", str(seconds)],
                                capture_output=True, text=True, timeout=seconds * 3 + 120)
    report = [line for line in result.stderr.splitlines() if line.startswith("solve:") and " after " in line]
    return result.returncode == 0, hp, report[-1] if report else result.stderr.strip()[-300:]


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("tower")
    parser.add_argument("route")
    parser.add_argument("--weaker", type=float, help="also solve with this share of the starting hit points")
    parser.add_argument("--time", type=float, default=120)
    parser.add_argument("--executable", default=trap_check.RELEASE)
    args = parser.parse_args()
    mods = os.path.join(trap_check.ROOT, "assets", "ModsConfig")
    with open(os.path.join(mods, args.tower, f"{args.tower}.global.json"), encoding="utf-8") as handle:
        start_hp = json.load(handle)["playerAttributes"]["hp"]
    records = trap_check.element_records(args.tower, os.path.join(trap_check.ROOT, "assets"))
    bosses = {r["tileID"] for r in records if r.get("monsterAttributes", {}).get("beforeBattle")}
    floors = sorted(int(name.split("_")[1].split(".")[0]) for name in os.listdir(os.path.join(mods, args.tower, "Layer")))
    middle = (floors[0] + floors[-1] + 1) // 2
    with open(args.route, encoding="utf-8") as handle:
        fights = fights_of(handle.readlines(), start_hp)
    count, hard, boss_shares = measure(fights, bosses, middle)
    print(f"{args.tower}: from floor {middle} on, {hard} of {count} fights cost at least "
          f"{HARD_SHARE:.0%} of the hp before them ({hard / count if count else 0:.0%}; goal {HARD_FIGHTS:.0%})")
    for name, floor, share in boss_shares:
        print(f"{args.tower}: boss {name} (floor {floor}) takes {share:.0%} of the hp before it (goal {BOSS_SHARE:.0%})")
    met = goals_met(count, hard, boss_shares)
    if args.weaker:
        won, hp, report = weaker_hero_wins(args.tower, args.weaker, args.time, args.executable)
        print(f"{args.tower}: starting with {hp} hp ({args.weaker:.0%}) the solver "
              f"{'wins' if won else 'does not win'} within {args.time:g} s ({report})")
        met = met and not won
    print(f"{args.tower}: pressure goals {'met' if met else 'not met'}")
    sys.exit(0 if met else 1)


if __name__ == "__main__":
    main()
