"""The audit of a tower's drawn floors: cells the hero can never come to, and staircases that are
the only way between two parts of a floor.

A walk starts where the hero arrives on a floor (its down point; the start cell on the start
floor; a cell an event sends him to, such as the jail) and goes through empty cells, items,
monsters (he fights them), doors (he opens them) and floor such as lava. Characters, shops and
merchants stand in his way: he talks to them from beside them, so they are reached but not
walked through. Walls, water, iron doors and the like stop the walk. Cells that open in play
open for the walk too: a floor listener's cells, once the walk reaches every cell the listener
watches; the cells a character's talk on this floor clears (himself, when he steps aside), once
the walk reaches him; and cracked walls, once a pickaxe has been reached on this floor or a lower
one. The walk asks whether a cell can ever be reached, not whether every play reaches it: a
merchant who leaves only after a deal still opens the way behind him.
"""

import json

import floor_walk

STAIRS = ("上楼梯", "下楼梯")
CRACKED_WALL = "裂缝墙"
PICKAXE = "破墙镐"
# Blocks no key opens: only an event clears them.
SHUT_BLOCKS = {"铁门"}
# ToJail always sends the hero to this cell of floor 2.
JAIL = (2, (3, 3))


def element_steps(records):
    """tileID -> what a walk does on a cell holding that element."""
    steps = {}
    for record in records:
        kind = record.get("elementType")
        if kind == "Npc":
            steps[record["tileID"]] = floor_walk.STOP
        elif kind == "Terrain" and not record.get("canPass", False):
            steps[record["tileID"]] = floor_walk.BLOCK
        elif kind == "Block" and record["tileID"] in SHUT_BLOCKS:
            steps[record["tileID"]] = floor_walk.BLOCK
        else:
            steps[record["tileID"]] = floor_walk.PASS
    return steps


def events_in(value):
    """Every event record in a table of records, also in the JSON texts story scenes keep."""
    if isinstance(value, str) and value.startswith("{"):
        try:
            value = json.loads(value)
        except ValueError:
            return
    if isinstance(value, dict):
        if "eventType" in value:
            yield value
        for member in value.values():
            yield from events_in(member)
    elif isinstance(value, list):
        for member in value:
            yield from events_in(member)


def cell_of(position, speaker=None):
    """The cell of an event's `Pos`; "-1,-1" is `speaker`, the cell of the element whose event it is."""
    x, y = (int(v) for v in str(position).split(","))
    return speaker if (x, y) == (-1, -1) else (x, y)


def event_arrivals(tables):
    """Floor -> cells that events of the tower's records send the hero to."""
    arrivals = {}
    for event in events_in(tables):
        if event["eventType"] == "ToJail":
            floor, cell = JAIL
        elif event["eventType"] == "SetLayer" and "Pos" in event:
            floor, cell = int(event["Value"]), cell_of(event["Pos"])
        else:
            continue
        arrivals.setdefault(floor, set()).add(cell)
    return arrivals


def grid_of(record):
    """(x, y) -> tileID of every drawn cell that holds an element."""
    rows, legend = record["mapRows"], record["legend"]
    return {(x, 10 - r): legend[ch] for r, row in enumerate(rows) for x, ch in enumerate(row) if ch in legend}


def speaks_on(dialogue, number):
    """True when a character's dialogue can start on floor `number`."""
    floors = [c["Value"] for c in dialogue.get("startConditions", []) if c["eventType"] == "CurrentLayerIs"]
    return all(floor == number for floor in floors)


def talk_openings(number, grid, characters):
    """(the speaker's cell, cells his talks on floor `number` clear) of every character drawn there."""
    openings = []
    for cell, tile in sorted(grid.items()):
        if tile not in characters:
            continue
        dialogues = characters[tile].get("npcAttributes", {}).get("dialogs", [])
        cleared = {cell_of(event["Pos"], cell) for dialogue in dialogues if speaks_on(dialogue, number)
                   for event in events_in(dialogue) if event["eventType"] == "Clean"}
        if cleared:
            openings.append(({cell}, cleared))
    return openings


def listener_openings(record):
    """(cells watched, cells cleared) of each floor listener."""
    openings = []
    for listener in record.get("mapChangeEvents", []):
        watched = {(p["x"], p["y"]) for p in listener["listenPoss"]}
        cleared = set()
        for event in listener["events"]:
            if event["eventType"] == "Clean" and event["Pos"] != "-1,-1":
                cleared.add(cell_of(event["Pos"]))
        openings.append((watched, cleared))
    return openings


class FloorWalk:
    """The walk over one floor, with the walls that open in play opened as it reaches them."""

    def __init__(self, record, steps, characters, has_pickaxe):
        self.grid = grid_of(record)
        self.steps = steps
        self.opened = set()
        self.has_pickaxe = has_pickaxe
        self.openings = listener_openings(record) + talk_openings(record["layerIndex"], self.grid, characters)

    def step(self, cell):
        tile = self.grid.get(cell)
        if tile is None or cell in self.opened:
            return floor_walk.PASS
        if tile == CRACKED_WALL and self.has_pickaxe:
            return floor_walk.PASS
        return self.steps.get(tile, floor_walk.PASS)

    def reach(self, starts):
        """The cells reached from `starts`, walking again after every opening until none is left."""
        while True:
            seen = floor_walk.reach(starts, self.step)
            if not self.has_pickaxe and any(self.grid.get(c) == PICKAXE for c in seen):
                self.has_pickaxe = True
                continue
            opening = next((cleared for watched, cleared in self.openings
                            if watched <= seen and not cleared <= self.opened), None)
            if opening is None:
                return seen
            self.opened |= opening

    def cut_stairs(self):
        """Staircases that are the only way between two of their neighbours: a walk from one part
        of the floor to the other would step on them and change floors."""
        cuts = []
        for stairs, tile in sorted(self.grid.items()):
            if tile not in STAIRS:
                continue
            ways = [c for c in floor_walk.neighbours(stairs) if self.step(c) == floor_walk.PASS]
            if len(ways) < 2:
                continue
            seen = floor_walk.reach([ways[0]], lambda c: floor_walk.BLOCK if c == stairs else self.step(c))
            if any(w not in seen for w in ways[1:]):
                cuts.append(stairs)
        return cuts


def arrival_cells(record, start, arrivals):
    """Where the hero can arrive on a floor: from the floor below, at the start, by an event."""
    cells = set(arrivals.get(record["layerIndex"], ()))
    if record["layerIndex"] == start["layer"]:
        cells.add((start["cellPos"]["x"], start["cellPos"]["y"]))
    elif record.get("canNormalIn", True):
        cells.add((record["downPoint"]["x"], record["downPoint"]["y"]))
    return sorted(cells)


def floor_findings(name, number, walk, seen):
    """The findings on one walked floor: staircases that cut it, then the cells the walk missed."""
    findings = [f"{name} floor {number}: the only way between two parts leads over the stairs at {stairs}"
                for stairs in walk.cut_stairs()]
    lost = sorted(c for c in ((x, y) for x in range(floor_walk.SIZE) for y in range(floor_walk.SIZE))
                  if c not in seen and walk.step(c) != floor_walk.BLOCK)
    if lost:
        held = [(c, walk.grid[c]) for c in lost if c in walk.grid]
        empty = [c for c in lost if c not in walk.grid]
        findings.append(f"{name} floor {number}: unreachable {held} empty {empty}")
    return findings


def audit_tower(name, tables, element_records):
    """The audit's findings on every floor of one tower, one line each. `element_records` are all
    the elements the tower plays with (Common's and its own)."""
    steps = element_steps(element_records)
    characters = {r["tileID"]: r for r in element_records if r.get("elementType") == "Npc"}
    start = tables.GLOBAL["playerAttributes"]
    arrivals = event_arrivals([tables.characters(), tables.story_elements(), tables.dialogues(),
                               tables.stories(), element_records])
    findings = []
    has_pickaxe = False  # carried up from a lower floor
    for record in sorted(tables.floors(), key=lambda r: r["layerIndex"]):
        walk = FloorWalk(record, steps, characters, has_pickaxe)
        seen = walk.reach(arrival_cells(record, start, arrivals))
        has_pickaxe = walk.has_pickaxe
        findings += floor_findings(name, record["layerIndex"], walk, seen)
    return findings
