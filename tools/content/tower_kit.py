"""Pieces every tower module builds its records from: drawn floors, characters, their dialogue
options, and the story scenes.

    import tower_kit
    FLOORS = {}
    floor = tower_kit.floor_table(FLOORS)   # floor(number, rows, legend=None, **fields)
"""

import json


def floor_table(floors):
    """A function that registers a drawn floor in `floors`: number -> (rows, legend, fields). The
    rows are the 11 rows of 11 characters of the drawing, top row first; `fields` are floor-record
    fields, or the tower's own keys for the characters on the floor."""
    def floor(number, rows, legend=None, **fields):
        assert len(rows) == 11, f"floor {number}: {len(rows)} rows"
        for row in rows:
            assert len(row) == 11, f"floor {number}: row {row!r} has {len(row)} cells"
        floors[number] = (rows, legend or {}, fields)
    return floor


def on_floor(number):
    """The condition of a dialogue that one floor's character speaks."""
    return [{"eventType": "CurrentLayerIs", "Value": number}]


def measure_word(tile):
    if tile.endswith("钥匙"):
        return "把"
    if tile.endswith("宝石"):
        return "颗"
    return "个"


def npc(tile, index, icon, dialogs, name=None, events=None):
    """A character with a two-frame idle picture (`Sprites/<icon>_0`, `_1`) who talks when reached."""
    return {"tileID": tile, "tileIndex": index, "showName": name or tile, "icon": f"Sprites/{icon}",
            "animSprites": [f"Sprites/{icon}_0", f"Sprites/{icon}_1"], "elementType": "Npc",
            "ArrivedEvents": events or [{"eventType": "DialogueNpc"}], "npcAttributes": {"dialogs": dialogs}}


def leave(label="离开"):
    """A dialogue option that only ends the dialogue."""
    return {"name": label, "mute": True, "selectEvents": [{"eventType": "EndDialogue"}]}


def json_text(value):
    """A script as the compact JSON text a story's events are stored as."""
    return json.dumps(value, ensure_ascii=False, separators=(",", ":"))


def text_object(name, text, y, size=22, color="#F2EEDFFF", height=60):
    """One centred line (or block) of a story scene, `y` layout units above the panel's middle."""
    return {"name": name, "rect": {"position": [0, y], "size": [460, height]},
            "components": [{"type": "Text", "fields": {"text": text, "fontSize": size, "alignment": "MiddleCenter",
                                                       "color": color}}]}


def story_events(events):
    """The object of a story scene whose events run when the story's back button is pressed."""
    return {"name": "Events", "components": [{"type": "StoryEvent", "fields": {
        "storyGameEvent": [json_text(event) for event in events]}}]}


def die_story(title, words):
    """The `Die` story: a red title, a few words, and the lost game."""
    return {"name": "Die", "children": [
        text_object("Title", title, 160, 40, "#E5534BFF"),
        text_object("Words", words, 40, 22, height=120),
        story_events([{"eventType": "PlaySE", "Str": "game_lost"}, {"eventType": "LoseGame"}])]}


def win_story(title, lines, end_y=-140):
    """The `Win` story: a gold title, the lines as (text, y), the end mark at `end_y`, and the won game."""
    return {"name": "Win", "children": [
        text_object("Title", title, 300, 40, "#E8B84AFF"),
        *[text_object(f"Words{i + 1}", text, y, 22) for i, (text, y) in enumerate(lines)],
        text_object("End", "—— 全剧终 ——", end_y, 28, "#E8B84AFF"),
        story_events([{"eventType": "PlaySE", "Str": "game_won"}, {"eventType": "FinishGame"}])]}


def hint_dialogue(name, pawn, number, pages):
    """What a character of floor `number` says: one page per text."""
    return {"dialogName": name, "startConditions": on_floor(number),
            "dialogItems": [{"Pawn": pawn, "content": text} for text in pages]}


def deal_dialogue(name, pawn, number, content, price, gets, farewell):
    """A trader's one deal on floor `number`: `gets` (events) for `price` coins, after which the
    trader leaves with the log line `farewell`; or the hero thinks again."""
    return {"dialogName": name, "startConditions": on_floor(number), "dialogItems": [{
        "Pawn": pawn, "content": content, "hasOption": True, "playerOptions": [
            {"name": f"成交（{price}金币）", "selectConditions": [{"eventType": "CoinMoreThan", "Value": price}],
             "selectEvents": [{"eventType": "AddCoin", "Value": -price}] + gets
             + [{"eventType": "ShowLog", "Str": farewell}, {"eventType": "Clean", "Pos": "-1,-1", "Value": 0},
                {"eventType": "EndDialogue"}],
             "notice": "金币不够"},
            leave("再想想")]}]}


def props(tile, count):
    """The events that give `count` of the item `tile`."""
    return [{"eventType": "GetProp", "Str": tile} for _ in range(count)]


# The hero's walking pictures in the order playerInfo.moveSprites takes them.
HERO_MOVE_SPRITES = [f"Sprites/Hero/hero_{facing}_{i}" for facing in ("down", "left", "right", "up") for i in range(4)]


def listener_records(fields):
    """A floor's `listeners`: (name, cells listened to, cells opened, log line) each; when every
    listened cell is empty, the opened cells are cleared and the line is logged."""
    return [{"name": label, "listenPoss": [{"x": x, "y": y} for x, y in listen],
             "conditions": [{"eventType": "PosNoME", "Pos": f"{x},{y}"} for x, y in listen],
             "events": [{"eventType": "Clean", "Pos": f"{x},{y}", "Value": 0} for x, y in opens]
             + [{"eventType": "ShowLog", "Str": notice}]}
            for label, listen, opens, notice in fields.get("listeners", [])]


def floor_record(number, rows, legend, fields, ratio, bgm, start, listeners):
    """The floor record of a drawing: its rows with the legend of the characters they use, the
    stairs as arrival points (`start`, a cell dict, where a staircase is missing), the record
    fields given in `fields`, and the listeners."""
    used = {c for row in rows for c in row if c != "."}
    missing = used - legend.keys()
    assert not missing, f"floor {number}: no legend for {missing}"
    record = {"layerIndex": number, "layerName": f"第{number}层", "itemRatio": ratio, "bgm": bgm}
    cells = {legend[c]: (x, 10 - r) for r, row in enumerate(rows) for x, c in enumerate(row) if c in legend}
    fallback = (start["x"], start["y"])
    up = cells.get("上楼梯", cells.get("下楼梯", fallback))
    down = cells.get("下楼梯", fallback)
    record["upPoint"] = {"x": up[0], "y": up[1]}
    record["downPoint"] = {"x": down[0], "y": down[1]}
    for key in ("canNormalIn", "banQuickShop", "banJump", "upPoint", "downPoint"):
        if key in fields:
            record[key] = fields[key]
    if listeners:
        record["mapChangeEvents"] = listeners
    record["mapRows"] = rows
    record["legend"] = {c: legend[c] for c in sorted(used)}
    return record
