"""Walking on an 11 x 11 floor: the neighbours of a cell, the cells a walk reaches, the nearest
cell of a kind. Cells are (x, y) with (0, 0) bottom left, as the game counts them.

A walk asks `step(cell)` of every cell it comes to: PASS walks on through it, STOP reaches it
without going further (a character the hero talks to from beside him, a staircase that changes
floors), BLOCK does not reach it at all.
"""

import collections

SIZE = 11
PASS, STOP, BLOCK = "pass", "stop", "block"


def neighbours(cell):
    """The cells beside `cell` on the floor, in the order left, up, right, down."""
    x, y = cell
    for nx, ny in ((x - 1, y), (x, y + 1), (x + 1, y), (x, y - 1)):
        if 0 <= nx < SIZE and 0 <= ny < SIZE:
            yield nx, ny


def reach(starts, step):
    """Every cell a walk from `starts` comes to: the starts, the cells it walks through and the
    cells where it stops."""
    seen = set(starts)
    queue = collections.deque(starts)
    while queue:
        for cell in neighbours(queue.popleft()):
            if cell in seen:
                continue
            kind = step(cell)
            if kind == BLOCK:
                continue
            seen.add(cell)
            if kind == PASS:
                queue.append(cell)
    return seen


def nearest(start, is_target, step):
    """The nearest cell for which `is_target` holds, by walking distance from `start`, or None.
    A target is reached whatever `step` says of it."""
    seen = {start}
    queue = collections.deque([start])
    while queue:
        for cell in neighbours(queue.popleft()):
            if cell in seen:
                continue
            seen.add(cell)
            if is_target(cell):
                return cell
            if step(cell) == PASS:
                queue.append(cell)
    return None
