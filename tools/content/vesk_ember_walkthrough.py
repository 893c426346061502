#!/usr/bin/env python3
"""Turns a route that `stairwise solve VeskEmber --out FILE` wrote into the VeskEmber walkthrough.

    python3 tools/content/vesk_ember_walkthrough.py ROUTE

The route's moves stay as they are (its `seed` line first, so every dodge and critical hit falls
as it fell for the solver). On the first arrival at floors 1, 10, 11 and 20 a `state` line checks
the hero's numbers as the route's own comments give them (after the move and the free moves that
follow it); the start on floor 0, the profession chosen and the won game at the end are checked
too. The result goes to tests/app/e2e/veskember_walkthrough.txt.
"""

import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
WALKTHROUGH = os.path.join(ROOT, "tests", "app", "e2e", "veskember_walkthrough.txt")
CHECKED_FLOORS = (1, 10, 11, 20)
AFTER = re.compile(r"^# (.*), then floor (-?\d+): hp (-?\d+) atk (\d+) def (\d+) coin (\d+) exp (\d+) "
                   r"keys (\d+)/(\d+)/(\d+)")


def expectations(floor, numbers):
    hp, atk, df, coin, exp, yellow, blue, red = numbers
    lines = ["state", f"#> floor = {floor}"]
    for field, value in (("hp", hp), ("atk", atk), ("def", df), ("coin", coin), ("exp", exp),
                         ("yellowKey", yellow), ("blueKey", blue), ("redKey", red)):
        lines.append(f"#> hero.{field} = {value}")
    return lines


def walkthrough(route_lines):
    out = ["# The walkthrough of VeskEmber: from the start menu to the win, with the shipped assets.",
           "# Written by tools/content/vesk_ember_walkthrough.py from a route of stairwise solve; the",
           "# seed line keeps every dodge and critical hit as the route found them. The hero's numbers",
           "# are checked on the first arrival at floors 1, 10, 11 and 20, and the won game at the end.",
           ""]
    seen_floors = {0}
    pending = None
    profession = None
    for line in route_lines:
        line = line.rstrip("\n")
        if line.startswith("# A route through") or line == "state":
            continue
        match = AFTER.match(line)
        if match and pending:
            # A move's comment gives the hero after the move and the free moves that follow it.
            out += expectations(*pending)
            if pending[0] == 1 and profession:
                out.append(f"#> hero.profession = \"{profession}\"")
            pending = None
        if match:
            move, floor = match.group(1), int(match.group(2))
            if move.startswith("answer 成为"):
                profession = move[len("answer 成为"):]
            if floor not in seen_floors:
                seen_floors.add(floor)
                if floor in CHECKED_FLOORS:
                    pending = (floor, [int(v) for v in match.groups()[2:]])
        out.append(line)
        if line == "start VeskEmber":
            out += ["state", "#> floor = 0", "#> hero.hp = 1000", "#> hero.level = 1", "#> hero.profession = \"学徒\""]
    out += ["", "# ---- the win ------------------------------------------------------------------------",
            "state", "#> screen = \"menu\"", "#> log has \"恭喜你通关游戏！\"", "#> hero.layer = 20"]
    return out


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    with open(sys.argv[1], encoding="utf-8") as file:
        lines = walkthrough(file.readlines())
    with open(WALKTHROUGH, "w", encoding="utf-8") as file:
        file.write("\n".join(lines) + "\n")
    print(f"wrote {WALKTHROUGH} ({len(lines)} lines)")


if __name__ == "__main__":
    main()
