#!/usr/bin/env python3
"""The layout check of the shipped towers: floors drawn twice, and towers of mirrored floors.

    python3 tools/content/layout_check.py

A floor's walls are its cells that hold a terrain the hero cannot walk on (walls, water, hidden
walls), inside the border every floor has. Two floors of any towers whose walls overlap by more
than SHARED_AT_MOST of the larger wall set are one layout drawn twice (a floor mirrored left to
right counts as the same drawing), and a tower of which more than MIRRORED_AT_MOST of the floors
equal their own mirror image repeats one symmetric plan. Exit 1 with any finding.
"""

import itertools
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

SIZE = 11
SHARED_AT_MOST = 0.8
MIRRORED_AT_MOST = 1 / 3


def wall_cells(record, blocking):
    """The inner cells of a drawn floor record that hold one of the `blocking` tiles."""
    rows, legend = record["mapRows"], record["legend"]
    return frozenset((x, SIZE - 1 - r) for r, row in enumerate(rows) for x, ch in enumerate(row)
                     if 0 < x < SIZE - 1 and 0 < r < SIZE - 1 and legend.get(ch) in blocking)


def mirrored(cells):
    return frozenset((SIZE - 1 - x, y) for x, y in cells)


def shared(a, b):
    """The part of the larger wall set that the other one has too (1 for two empty floors)."""
    larger = max(len(a), len(b))
    return len(a & b) / larger if larger else 1.0


def findings(towers):
    """Lines for floors too alike and towers too symmetric. `towers` is a list of (tower name,
    [(floor number, wall cells)])."""
    lines = []
    floors = [(name, number, walls) for name, tower in towers for number, walls in tower]
    for (name_a, floor_a, a), (name_b, floor_b, b) in itertools.combinations(floors, 2):
        part = max(shared(a, b), shared(a, mirrored(b)))
        if part > SHARED_AT_MOST:
            lines.append(f"{name_a} floor {floor_a} and {name_b} floor {floor_b} share {part:.0%} of their walls")
    for name, tower in towers:
        symmetric = [number for number, walls in tower if walls and walls == mirrored(walls)]
        if len(symmetric) > MIRRORED_AT_MOST * len(tower):
            lines.append(f"{name}: {len(symmetric)} of {len(tower)} floors are mirror images of themselves "
                         f"(at most {int(MIRRORED_AT_MOST * len(tower))}): {symmetric}")
    return lines


def shipped_towers():
    """(tower name, [(floor number, wall cells)]) of every shipped tower, from its tables."""
    import build_mods
    mods = build_mods.all_mods()
    towers = []
    for name, module in build_mods.TOWERS:
        records = build_mods.element_records(mods, name)
        blocking = {r["tileID"] for r in records
                    if r.get("elementType") == "Terrain" and not r.get("canPass", False)}
        towers.append((name, [(f["layerIndex"], wall_cells(f, blocking))
                              for f in sorted(module.floors(), key=lambda f: f["layerIndex"])]))
    return towers


def main():
    lines = findings(shipped_towers())
    for line in lines:
        print(line)
    print(f"layout check: {len(lines)} findings")
    sys.exit(1 if lines else 0)


if __name__ == "__main__":
    main()
