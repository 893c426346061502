"""The shared mod Common: terrain, stairs, doors and keys, items, monsters, characters and dialogues.

Written as tables so that a monster tier or an item value is changed in one place; `build_mods.py`
turns them into the element and dialogue records under assets/ModsConfig/Common.
"""

import json

# ---- terrain: one wall and one floor kind per zone of ten floors ----------------------------------
ZONE_LOOKS = [
    # (wall tileID, wall sprite, floor tileID, floor sprite)
    ("石墙", "Sprites/Terrain/wall_stone", "石板地", "Sprites/Terrain/floor_stone"),
    ("砖墙", "Sprites/Terrain/wall_brick", "木地板", "Sprites/Terrain/floor_wood"),
    ("树篱", "Sprites/Terrain/wall_hedge", "草地", "Sprites/Terrain/floor_grass"),
    ("冰墙", "Sprites/Terrain/wall_ice", "冰面", "Sprites/Terrain/floor_ice"),
    ("水晶墙", "Sprites/Terrain/wall_dark", "大理石地", "Sprites/Terrain/floor_marble"),
]


def terrain():
    records = []
    for i, (wall, wall_icon, floor, floor_icon) in enumerate(ZONE_LOOKS):
        records.append({"tileID": wall, "tileIndex": 1 + i, "showName": wall, "icon": wall_icon,
                        "tag": "墙", "elementType": "Terrain"})
        records.append({"tileID": floor, "tileIndex": 11 + i, "showName": floor, "icon": floor_icon,
                        "elementType": "Terrain", "canPass": True, "passWeight": 1})
    records += [
        {"tileID": "上楼梯", "tileIndex": 6, "showName": "上楼梯", "icon": "Sprites/Terrain/stairs_up",
         "elementType": "Terrain", "canPass": True, "passWeight": 20,
         "EnterEvents": [{"eventType": "AddLayer", "Value": 1}]},
        {"tileID": "下楼梯", "tileIndex": 7, "showName": "下楼梯", "icon": "Sprites/Terrain/stairs_down",
         "elementType": "Terrain", "canPass": True, "passWeight": 20,
         "EnterEvents": [{"eventType": "AddLayer", "Value": -1}]},
        # A wall the pickaxe breaks; it looks almost like the stone wall.
        {"tileID": "裂缝墙", "tileIndex": 8, "showName": "裂缝墙", "icon": "Sprites/Terrain/wall_cracked",
         "tag": "可破", "elementType": "Terrain"},
        # A wall that only a floor's listener opens; players see a faint crack.
        {"tileID": "暗墙", "tileIndex": 9, "showName": "石墙", "icon": "Sprites/Terrain/wall_secret",
         "tag": "墙", "elementType": "Terrain"},
        # Lava burns whoever walks through it; path finding avoids it while another way exists.
        {"tileID": "岩浆", "tileIndex": 10, "showName": "岩浆", "icon": "Sprites/Terrain/lava",
         "animSprites": ["Sprites/Terrain/lava_0", "Sprites/Terrain/lava_1"],
         "elementType": "Terrain", "canPass": True, "passWeight": 30,
         "EnterEvents": [{"eventType": "AddHP", "Value": -100, "Switch": True, "Switch2": True},
                         {"eventType": "ShowLog", "Str": "岩浆灼伤了你"}]},
        {"tileID": "水", "tileIndex": 16, "showName": "水", "icon": "Sprites/Terrain/water",
         "animSprites": ["Sprites/Terrain/water_0", "Sprites/Terrain/water_1"], "elementType": "Terrain"},
    ]
    return records


# ---- keys and doors --------------------------------------------------------------------------------
KEYS = [("黄钥匙", 21, "key_yellow", "AddYellowKey"), ("蓝钥匙", 22, "key_blue", "AddBlueKey"),
        ("红钥匙", 23, "key_red", "AddRedKey")]
DOORS = [("黄门", 81, "door_yellow", "YellowKeyMoreThan", "AddYellowKey", "需要一把黄钥匙"),
         ("蓝门", 82, "door_blue", "BlueKeyMoreThan", "AddBlueKey", "需要一把蓝钥匙"),
         ("红门", 83, "door_red", "RedKeyMoreThan", "AddRedKey", "需要一把红钥匙")]


def door_frames(name):
    return [f"Sprites/Doors/{name}_{i}" for i in (1, 2, 3)]


def keys_and_doors():
    records = []
    for tile, index, sprite, event in KEYS:
        records.append({"tileID": tile, "tileIndex": index, "showName": tile, "icon": f"Sprites/Items/{sprite}",
                        "elementType": "Prop", "canPass": True, "passWeight": 1,
                        "EnterEvents": [{"eventType": "PickProp"}],
                        "propAttributes": {"pickNotice": f"可以打开一扇{tile[0]}门",
                                           "pickEvents": [{"eventType": event, "Value": 1}]}})
    for tile, index, sprite, condition, event, notice in DOORS:
        records.append({"tileID": tile, "tileIndex": index, "showName": tile, "icon": f"Sprites/Doors/{sprite}",
                        "disappearSprites": door_frames(sprite), "elementType": "Block",
                        "ArrivedEvents": [{"eventType": "OpenBlock"}],
                        "blockAttributes": {"cannotPassNotice": notice,
                                            "openConditions": [{"eventType": condition, "Value": 1}],
                                            # The hero's opening plays the door's sound itself.
                                            "openEvents": [{"eventType": event, "Value": -1}]}})
    records.append({"tileID": "铁门", "tileIndex": 84, "showName": "铁门", "icon": "Sprites/Doors/door_iron",
                    "disappearSprites": door_frames("door_iron"), "elementType": "Block",
                    "ArrivedEvents": [{"eventType": "OpenBlock"}],
                    "blockAttributes": {"cannotPassNotice": "铁门纹丝不动，钥匙打不开它",
                                        "openConditions": [{"eventType": "Cannot"}]}})
    return records


# ---- items -----------------------------------------------------------------------------------------
def item(tile, index, icon, notice, events, prop_type="Item", **extra):
    attributes = {"propType": prop_type, "pickNotice": notice, "pickEvents": events}
    attributes.update(extra)
    return {"tileID": tile, "tileIndex": index, "showName": tile, "icon": f"Sprites/Items/{icon}",
            "elementType": "Prop", "canPass": True, "passWeight": 1,
            "EnterEvents": [{"eventType": "PickProp"}], "propAttributes": attributes}


def scaled(event, value):
    return {"eventType": event, "Value": value, "Switch": True, "Switch2": True}


def flat(event, value):
    return {"eventType": event, "Value": value, "Switch2": True}


# Potions and gems are scaled by the floor's itemRatio (1 on the first ten floors, 5 on the last ten).
POTIONS = [("红药水", 31, "potion_red", 100), ("蓝药水", 32, "potion_blue", 250), ("金药水", 33, "potion_large", 600)]
GEMS = [("红宝石", 34, "gem_attack", "AddATK", 2, "攻击"), ("蓝宝石", 35, "gem_defence", "AddDEF", 2, "防御"),
        ("大红宝石", 36, "gem_attack_large", "AddATK", 6, "攻击"), ("大蓝宝石", 37, "gem_defence_large", "AddDEF", 6, "防御")]
# Weapons and shields give a fixed amount wherever they lie.
WEAPONS = [("木剑", 41, "sword_wood", 6), ("铁剑", 42, "sword_iron", 14), ("银剑", 43, "sword_silver", 30),
           ("骑士剑", 44, "sword_knight", 50), ("圣剑", 45, "sword_holy", 80), ("龙剑", 46, "sword_dragon", 120)]
SHIELDS = [("木盾", 51, "shield_wood", 6), ("铁盾", 52, "shield_iron", 14), ("银盾", 53, "shield_silver", 30),
           ("骑士盾", 54, "shield_knight", 50), ("圣盾", 55, "shield_holy", 80), ("龙盾", 56, "shield_dragon", 120)]


def items():
    records = []
    for tile, index, icon, value in POTIONS:
        records.append(item(tile, index, icon, f"生命+&{value}*[GetLayerRatio]&", [scaled("AddHP", value)]))
    for tile, index, icon, event, value, word in GEMS:
        records.append(item(tile, index, icon, f"{word}+&{value}*[GetLayerRatio]&", [scaled(event, value)]))
    for tile, index, icon, value in WEAPONS:
        records.append(item(tile, index, icon, f"攻击+{value}", [flat("AddATK", value)], "Equip"))
    for tile, index, icon, value in SHIELDS:
        records.append(item(tile, index, icon, f"防御+{value}", [flat("AddDEF", value)], "Equip"))
    records += [
        item("金币袋", 38, "coin_bag", "金币+&30*[GetLayerRatio]&",
             [{"eventType": "AddCoin", "Value": "&30*[GetLayerRatio]&"}]),
        # The three items the game itself looks for in the inventory.
        item("幸运金币", 61, "lucky_coin", "战斗获得的金币翻倍", [], "Constant", showInPackage=True,
             discribe="一枚温热的古老金币。带在身上，每次打败怪物得到的金币翻倍。"),
        item("怪物图鉴", 62, "handbook", "点击“图鉴”查看本层怪物", [], "Constant", showInPackage=True,
             discribe="记录着塔中怪物的书。打开它可以看到本层每种怪物的能力，以及与它战斗将损失的生命。"),
        item("楼层跳跃", 63, "floor_jump", "站在楼梯旁可飞往去过的楼层", [], "Constant", showInPackage=True,
             discribe="一对轻盈的羽翼。站在楼梯旁使用“跳层”，可以飞往任何去过的楼层。"),
        # Usable tools.
        item("破墙镐", 64, "pickaxe", "可以凿开面前的裂缝墙", [], "Tool", showInPackage=True,
             discribe="结实的铁镐。面朝一面裂缝墙时使用，可以把它凿开。",
             useConditions=[{"eventType": "ForwordMETagIs", "Str": "可破"}],
             cannotUseNotice="面前没有可以凿开的裂缝墙",
             useEvents=[{"eventType": "Clean", "Pos": "-1,-1", "Value": 0},
                        {"eventType": "ShowLog", "Str": "墙被凿开了"}]),
        item("炸弹", 65, "bomb", "可以炸掉身边的怪物", [], "Tool", showInPackage=True,
             discribe="炸掉身边四格里所有的怪物（首领不怕炸弹），但得不到它们的金币以外的东西。",
             useConditions=[{"eventType": "CanUseBoom"}], cannotUseNotice="身边没有可以炸的怪物",
             useEvents=[{"eventType": "SpeedKill", "Pos": f"[{side}]"}
                        for side in ("PlayerLeft", "PlayerUp", "PlayerRight", "PlayerDown")]),
        item("圣水", 66, "potion_green", "生命翻倍的圣水", [], "Tool", showInPackage=True,
             discribe="传说中的圣水。使用后生命值翻倍。",
             useConditions=[],
             useEvents=[{"eventType": "AddHP", "Value": 0, "FloatValue": 1.0, "Switch2": True}]),
        # Items that make the hero strong against one race of monsters.
        item("圣十字架", 67, "cross", "对吸血鬼的攻击力加倍",
             [{"eventType": "AddPlayerAbilitiy", "Key": "VampireWeakness", "Str": ""}], "Constant",
             showInPackage=True, discribe="银制的十字架。带着它，对吸血鬼族的攻击力加倍。"),
        item("屠龙之戒", 68, "ring", "对龙族的攻击力加倍",
             [{"eventType": "AddPlayerAbilitiy", "Key": "DragonWeakness", "Str": ""}], "Constant",
             showInPackage=True, discribe="刻着龙纹的戒指。带着它，对龙族的攻击力加倍。"),
        item("兽人图腾", 69, "scroll", "对兽人的攻击力加倍",
             [{"eventType": "AddPlayerAbilitiy", "Key": "OrcWeakness", "Str": ""}], "Constant",
             showInPackage=True, discribe="兽人部落的图腾卷轴。读懂了它，对兽人族的攻击力加倍。"),
        item("冰晶", 70, "snowflake", "巫术再也伤不到你",
             [{"eventType": "AddPlayerAbilitiy", "Key": "ImmuneMagic", "Str": ""}], "Constant",
             showInPackage=True, discribe="冰冷的晶体。带着它，经过巫师和夹击怪物身边时不再受伤。"),
    ]
    return records


# ---- monsters --------------------------------------------------------------------------------------
# (tileID, tileIndex, sprite, hp, atk, def, coin, abilities as [(name, argument)])
MONSTERS = [
    # Tier 1: floors 1-10
    ("绿色史莱姆", 201, "slime_green", 35, 18, 1, 1, []),
    ("红色史莱姆", 202, "slime_red", 45, 20, 2, 2, []),
    ("小蝙蝠", 203, "bat_small", 35, 30, 3, 2, []),
    ("骷髅人", 204, "skeleton", 55, 35, 6, 3, []),
    ("初级法师", 205, "mage_junior", 60, 32, 8, 4, [("FixedDamage", "30")]),
    ("哥布林", 206, "goblin", 80, 42, 10, 5, [("OrcRace", "")]),
    ("骷髅士兵", 207, "skeleton_soldier", 70, 48, 12, 6, []),
    ("大蝙蝠", 208, "bat_big", 60, 36, 12, 6, [("Combo", "2")]),
    ("小偷", 209, "../Npcs/thief", 40, 30, 5, 12, [("KeepAway", "")]),
    ("骷髅队长", 210, "skeleton_captain", 400, 70, 15, 40, []),
    # Tier 2: floors 11-20
    ("蓝色史莱姆", 211, "slime_blue", 100, 60, 25, 6, []),
    ("僵尸", 212, "zombie", 160, 72, 22, 8, []),
    ("兽人", 213, "orc", 250, 85, 28, 10, [("OrcRace", "")]),
    ("巫师", 214, "mage_senior", 140, 100, 30, 10, [("AroundDanmage", "70")]),
    ("蜘蛛", 215, "spider", 120, 90, 30, 9, [("Combo", "2")]),
    ("守卫", 216, "guard", 200, 130, 35, 12, [("Clamp", "")]),
    ("幽灵", 217, "ghost", 120, 80, 35, 11, [("MagicAttack", "")]),
    ("兽人战士", 218, "orc_warrior", 360, 160, 40, 15, [("OrcRace", "")]),
    ("兽人酋长", 219, "ogre", 3000, 240, 80, 80, [("OrcRace", "")]),
    # Tier 3: floors 21-30
    ("黑色史莱姆", 221, "slime_black", 300, 180, 90, 14, []),
    ("毒蛇", 222, "snake", 300, 200, 95, 15, [("PercentageDamage", "10")]),
    ("吸血蝙蝠", 223, "bat_vampire", 320, 190, 100, 16, [("VampireRace", ""), ("Combo", "2")]),
    ("僵尸骑士", 224, "zombie_knight", 600, 230, 110, 20, []),
    ("石像魔", 225, "golem_stone", 30, 230, 10, 22, [("Solid", "")]),
    ("吸血鬼", 226, "vampire", 700, 260, 120, 25, [("VampireRace", "")]),
    ("狼人", 227, "wolf", 520, 240, 110, 22, [("Dauntless", "")]),
    ("吸血鬼伯爵", 228, "vampire_lord", 9000, 430, 150, 150, [("VampireRace", "")]),
    # Tier 4: floors 31-40
    ("巨魔", 231, "troll", 700, 360, 180, 28, []),
    ("蝎子", 232, "scorpion", 700, 380, 200, 30, [("FixedDamage", "200")]),
    ("骑士", 233, "knight", 1100, 460, 230, 34, [("Clamp", "")]),
    ("章鱼怪", 234, "octopus", 1000, 360, 220, 32, [("Combo", "3")]),
    ("火焰法师", 235, "mage_red", 500, 320, 200, 35, [("MagicAttack", ""), ("AroundDanmage", "200")]),
    ("绿龙", 236, "dragon_green", 2000, 480, 240, 45, [("DragonRace", "")]),
    ("铁魔像", 237, "golem_iron", 30, 480, 50, 40, [("Solid", "")]),
    ("暗黑骑士", 238, "knight_dark", 8000, 680, 300, 220, [("Dauntless", "")]),
    # Tier 5: floors 41-50
    ("暗影幽灵", 241, "ghost_dark", 800, 360, 260, 45, [("MagicAttack", ""), ("KeepAway", "")]),
    ("恶魔", 242, "demon", 1800, 600, 260, 50, [("PercentageDamage", "10")]),
    ("红龙", 243, "dragon_red", 3000, 680, 280, 60, [("DragonRace", ""), ("FixedDamage", "300")]),
    ("黄金骑士", 244, "knight_gold", 1800, 700, 300, 58, [("Halo", "Sente")]),
    ("水晶魔像", 245, "golem_crystal", 25, 840, 100, 60, [("Solid", ""), ("Dauntless", "")]),
    ("黑暗大法师", 246, "mage_dark", 1000, 360, 280, 62, [("MagicAttack", ""), ("Combo", "2")]),
    ("黑龙", 247, "dragon_black", 6000, 820, 320, 120, [("DragonRace", ""), ("Combo", "2")]),
    ("魔王", 248, "demon_lord", 10000, 1000, 400, 0, [("Halo", "Sente"), ("Combo", "2")]),
]


def monster_record(row):
    """The element record of a monster row (tile, index, picture, hp, atk, def, coin, abilities)."""
    tile, index, sprite, hp, atk, df, coin, abilities = row
    path = f"Sprites/Npcs/{sprite[8:]}" if sprite.startswith("../Npcs/") else f"Sprites/Monsters/{sprite}"
    return {
        "tileID": tile, "tileIndex": index, "showName": tile, "icon": path,
        "animSprites": [f"{path}_0", f"{path}_1"],
        "elementType": "Monster", "ArrivedEvents": [{"eventType": "Battle"}],
        "monsterAttributes": {"hp": hp, "atk": atk, "def": df, "coin": coin, "exp": max(1, coin // 2),
                              "abilities": [name for name, _ in abilities],
                              "abilitiesArgs": [arg for _, arg in abilities]}}


def monsters():
    return [monster_record(row) for row in MONSTERS]


# ---- characters ------------------------------------------------------------------------------------
def npc(tile, index, sprite, events, dialogs=None):
    record = {"tileID": tile, "tileIndex": index, "showName": tile, "icon": f"Sprites/Npcs/{sprite}",
              "animSprites": [f"Sprites/Npcs/{sprite}_0", f"Sprites/Npcs/{sprite}_1"],
              "elementType": "Npc", "ArrivedEvents": events}
    if dialogs is not None:
        record["npcAttributes"] = {"dialogs": dialogs}
    return record


def characters():
    # The first altar found opens the quick shop's button (the dialogue's start condition).
    altar = npc("商店", 301, "shop_altar", [{"eventType": "AddPlayerFlags", "Key": "神坛", "Str": "1"},
                                           {"eventType": "StartDialogue", "Str": "快速商店"},
                                           {"eventType": "ChangeGameSetting", "Key": "Shop", "Str": "True",
                                            "Value": 0}])
    altar["showName"] = "神坛"
    del altar["animSprites"]  # the altar stands still
    return [
        altar,
        npc("精灵", 302, "fairy", [{"eventType": "StartDialogue", "Str": "精灵强化"}]),
        npc("老人", 303, "old_man", [{"eventType": "DialogueNpc"}],
            [{"dialogName": "老人的忠告", "findDialogByBame": True}]),
        npc("商人", 304, "merchant", [{"eventType": "DialogueNpc"}],
            [{"dialogName": "商人的钥匙", "findDialogByBame": True}]),
        npc("公主", 305, "princess", [{"eventType": "DialogueNpc"}]),
        npc("盗贼杰克", 306, "thief", [{"eventType": "DialogueNpc"}]),
        npc("卫兵", 307, "guard", [{"eventType": "DialogueNpc"}]),
    ]


# ---- dialogues -------------------------------------------------------------------------------------
def buy_option(label, event, value):
    return {"name": f"{label}+&{value}*[GetLayerRatio]&（[BuyCost]金币）",
            "selectConditions": [{"eventType": "CoinMoreThan", "Value": "[BuyCost]"}],
            "selectEvents": [{"eventType": "AddCoin", "Value": "-[BuyCost]"}, {"eventType": "AddBuyTime"},
                             {"eventType": event, "Value": value, "Switch": True, "Switch2": True},
                             {"eventType": "PlaySE", "Str": "coin"},
                             {"eventType": "ReflashDialogPanel"}],
            "notice": "金币不够，先去打些怪物吧"}


def video_option(label, counter, rewards):
    """An option of the fairy that plays a rewarded video; the reward runs `rewards` and uses up one of
    the counter's charges, which the game start (and the floor-50 refill) set."""
    parts = [json.dumps(event, ensure_ascii=False, separators=(",", ":")) for event in rewards]
    parts.append(json.dumps({"eventType": "AddPlayerFlags", "Key": counter,
                             "Str": f"&[GetPlayerFlags({counter})]-1&"}, ensure_ascii=False, separators=(",", ":")))
    return {"name": f"{label}（还剩[GetPlayerFlags({counter})]次）", "icon": "Sprites/Icons/video",
            "selectConditions": [{"eventType": "PlayerFlagsMoreThan", "Key": counter, "Value": 0}],
            "selectEvents": [{"eventType": "WatchVideo", "Str": "|".join(parts), "Switch": False},
                             {"eventType": "EndDialogue"}],
            "notice": "精灵的法力用完了"}


def enhancement_pages(pawn):
    """The pages of 精灵强化 (rewarded-video enhancements) spoken by `pawn`: a tower whose guide
    offers them gives her own copy, so that she does not change her name halfway."""
    leave = {"name": "离开", "mute": True, "selectEvents": [{"eventType": "EndDialogue"}]}
    return [
        {"Pawn": pawn, "content": "看一段视频，我就用法力帮你变强。法力用完了，要等它恢复哦。",
         "hasOption": True,
         "playerOptions": [
             video_option("生命+&500*[GetLayerRatio]&", "VideoHP",
                          [{"eventType": "AddHP", "Value": 500, "Switch": True, "Switch2": True}]),
             video_option("攻击+&3*[GetLayerRatio]&", "VideoATK",
                          [{"eventType": "AddATK", "Value": 3, "Switch": True, "Switch2": True}]),
             {"name": "更多……", "next": True},
             leave]},
        {"Pawn": pawn, "content": "防御和钥匙也可以哦。", "hasOption": True,
         "playerOptions": [
             video_option("防御+&3*[GetLayerRatio]&", "VideoDEF",
                          [{"eventType": "AddDEF", "Value": 3, "Switch": True, "Switch2": True}]),
             video_option("黄钥匙+1", "VideoYellowKey",
                          [{"eventType": "AddYellowKey", "Value": 1, "Switch2": True}]),
             video_option("蓝钥匙+1", "VideoBlueKey",
                          [{"eventType": "AddBlueKey", "Value": 1, "Switch2": True}]),
             leave]},
    ]


def dialogues():
    leave = {"name": "离开", "mute": True, "selectEvents": [{"eventType": "EndDialogue"}]}
    return {"dialogStructs": [
        {"dialogName": "快速商店", "startConditions": [{"eventType": "ContainsPlayerFlags", "Str": "神坛"}],
         "dialogItems": [{
            "Pawn": "商店", "content": "献上 [BuyCost] 枚金币，神明就赐你力量。每献一次，价钱都会上涨。",
            "hasOption": True,
            "playerOptions": [buy_option("生命", "AddHP", 200), buy_option("攻击", "AddATK", 2),
                              buy_option("防御", "AddDEF", 3), leave]}]},
        {"dialogName": "精灵强化", "dialogItems": enhancement_pages("精灵")},
        {"dialogName": "老人的忠告", "dialogItems": [
            {"Pawn": "老人", "content": "年轻人，打开图鉴看看再动手。怪物头上的数字，就是你要付出的生命。"},
            {"Pawn": "老人", "content": "钥匙比金子还珍贵。一扇门背后值不值得，先想清楚。"}]},
        {"dialogName": "商人的钥匙", "dialogItems": [{
            "Pawn": "商人", "content": "钥匙，上好的钥匙！黄钥匙 10 金币一把。", "hasOption": True,
            "playerOptions": [
                {"name": "买一把黄钥匙（10金币）",
                 "selectConditions": [{"eventType": "CoinMoreThan", "Value": 10}],
                 "selectEvents": [{"eventType": "AddCoin", "Value": -10},
                                  {"eventType": "AddYellowKey", "Value": 1, "Switch2": True}],
                 "notice": "金币不够"},
                leave]}]},
    ]}
