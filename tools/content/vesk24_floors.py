"""The 25 floors of Vesk24 (残灯塔), drawn by hand, with the characters, stories and bosses that
belong to them.

A short, tight tower: floor 0 is the prologue at the foot of the tower, three zones of eight floors
follow, and the shadow that swallowed the beacon waits on floor 24. Each floor is drawn with 11
rows of 11 characters, the top row first; the zone's legend gives the common characters their
meaning and a floor adds its own. `.` is an empty cell.
"""

import json

import common_mod
import tower_kit

ZONES = [
    # (name, wall, music, item ratio, monster legend "1".."9", "K" the zone's boss)
    ("灰石层", "石墙", "Audio/BGM/floors_low", 1,
     ["绿色史莱姆", "红色史莱姆", "小蝙蝠", "骷髅人", "初级法师", "哥布林", "骷髅士兵", "大蝙蝠", "蓝色史莱姆"], "石门守卫"),
    ("锈砖层", "砖墙", "Audio/BGM/floors_mid", 2,
     ["蓝色史莱姆", "僵尸", "兽人", "巫师", "蜘蛛", "守卫", "幽灵", "兽人战士", "骷髅士兵"], "影骑士"),
    ("荆棘层", "树篱", "Audio/BGM/floors_garden", 3,
     ["黑色史莱姆", "毒蛇", "吸血蝙蝠", "僵尸骑士", "石像魔", "吸血鬼", "狼人", "巨魔", "兽人战士"], "吞灯影主"),
]

COMMON_LEGEND = {
    "U": "上楼梯", "D": "下楼梯", "H": "暗墙", "L": "岩浆", "W": "水",
    "y": "黄钥匙", "b": "蓝钥匙", "r": "红钥匙", "Y": "黄门", "B": "蓝门", "R": "红门", "I": "铁门",
    "p": "红药水", "P": "蓝药水", "q": "金药水", "a": "红宝石", "d": "蓝宝石", "A": "大红宝石", "E": "大蓝宝石",
    "c": "金币袋", "$": "商店", "O": "守塔人", "M": "货郎", "T": "换骨匠",
}

START = {"x": 5, "y": 1}

GLOBAL = {
    "displayName": "维斯克 24 层",
    "showExp": False, "hasShopBtn": True, "jumpNeedNotStairs": False, "dodgeCritEnable": False,
    "topUiName": "Default",
    "onGameStart": [{"eventType": "ShowLog", "Str": "维斯克的残灯塔，塔顶的长明灯熄灭了，影子正一层层往下爬。"},
                    {"eventType": "ShowLog", "Str": "去和身边的灯灵说说话。"}],
    "playerAttributes": {"hp": 1200, "atk": 10, "def": 10, "crit": 0, "dodge": 0, "level": 1, "coin": 0, "exp": 0,
                         "yellowKey": 1, "blueKey": 0, "redKey": 0, "layer": 0, "cellPos": dict(START),
                         "toward": 3, "buyTime": 0, "maxLayer": 0, "minLayer": 0,
                         "abilities": [], "abilitiesArgs": []},
    "playerInfo": {"name": "守灯人", "icon": "Sprites/Hero/hero",
                   "moveSprites": tower_kit.HERO_MOVE_SPRITES},
}

# The tower's own monsters: (tileID, tileIndex, sprite, hp, atk, def, coin, abilities)
MONSTERS = [
    ("石门守卫", 401, "golem_stone", 200, 60, 16, 15, []),
    # The shadow fights for the knight and its blade passes through armour (magic attack).
    ("影骑士", 402, "knight_dark", 1700, 66, 50, 60, [("MagicAttack", "")]),
    # The shadow bites through armour (its attack ignores the hero's defence): attack, not
    # defence, shortens this fight, and the holy cross doubles it.
    ("吞灯影主", 403, "demon_lord", 5000, 125, 170, 0, [("VampireRace", ""), ("MagicAttack", ""), ("Combo", "2")]),
    # The gatekeeper's second form: what stands up from the rubble of the first.
    ("石门之心", 404, "golem_crystal", 120, 70, 20, 15, []),
    # The shadow knight after the bargain: his shadow armour sold for the hero's coins.
    ("失影骑士", 405, "knight", 1700, 66, 25, 60, [("MagicAttack", "")]),
    # The two shadow candles of the last floor; while both burn, the shadow strikes twice.
    ("影烛", 406, "ghost_dark", 600, 360, 150, 10, [("VampireRace", "")]),
    ("孤影主", 407, "demon_lord", 5000, 125, 170, 0, [("VampireRace", ""), ("MagicAttack", "")]),
]

# Boss tileID -> (the handbook's name, what it says before the fight, the options of its last page
# or None, what happens after its fall). A boss's last page starts the fight unless it has options.
BOSS_PRICE = 150  # coins the shadow knight's bargain takes
BOSSES = {
    "石门守卫": ("石门守卫（石壳）", ["……石门之后，是影子的地盘。",
                             "守灯人？灯早就灭了。回去吧——要么，就从我身上踏过去。"], None,
             [{"eventType": "Insert", "Pos": "5,9", "Str": "石门之心", "Value": 0},
              {"eventType": "StartDialogue", "Str": "石壳碎裂"}]),
    "石门之心": ("石门之心", ["石壳下面，还有一颗石头的心。它还在跳。"], None,
             [{"eventType": "StartDialogue", "Str": "石门打开"}]),
    "影骑士": ("影骑士（可议价）", ["我曾是这座塔的守灯人，和你一样。",
                            "影子答应我永远不会老。它替我出剑，你的铠甲挡不住它。",
                            f"……不过影子也认金子。给我 {BOSS_PRICE} 枚金币，我就把这身影甲卖回给它们，光着身子和你打。"],
            "bargain", [{"eventType": "StartDialogue", "Str": "影骑士倒下"}]),
    "失影骑士": ("失影骑士", ["没有影甲，我也还是个骑士。来吧。"], None,
             [{"eventType": "StartDialogue", "Str": "影骑士倒下"}]),
    "吞灯影主": ("吞灯影主（双烛护身）", ["那一点火苗，在我肚子里暖和得很。",
                                "两支影烛还亮着，我就一口气咬你两下。想把火苗拿回去？那就连你一起吞掉！"],
             None, [{"eventType": "ShowStory", "Str": "Win", "Delay": 1.5}]),
    "孤影主": ("吞灯影主（烛灭）", ["我的烛……你把我的烛吹灭了？！", "没关系。一口，也够吞掉你。"], None,
            [{"eventType": "ShowStory", "Str": "Win", "Delay": 1.5}]),
}

FLOORS = {}


# floor(number, rows, legend, **fields): `fields` are floor-record fields, or `hint` (the tower
# keeper's words), `deal` (the pedlar's offer) and `trade` (the bone-setter's two bargains).
floor = tower_kit.floor_table(FLOORS)


def stats(tile):
    row = next(r for r in MONSTERS + common_mod.MONSTERS if r[0] == tile)
    return row[3], row[4], row[5]


# ==== prologue: the foot of the tower (floor 0) =====================================================
floor(0, [
    "###########",
    "#####U#####",
    "#####.#####",
    "#a...3.Y.d#",
    "#..#...#y.#",
    "####...####",
    "#y..#.#..p#",
    "#...#.#...#",
    "##2##.灵#1##",
    "#.........#",
    "###########"], {"灵": "灯灵"})

# ==== zone 1: 灰石层 (floors 1-8) ====================================================================
floor(1, [
    "###########",
    "#U.2#a...y#",
    "#...Y.3...#",
    "##Y######.#",
    "#d.1#Py.#1#",
    "#...#.#.Y.#",
    "#####.#####",
    "#y..Y.2..c#",
    "#.2.#.#.1.#",
    "#...#.#...#",
    "#####D#####"])

floor(2, [
    "###########",
    "#D..#翼#d.U#",
    "#...#3#4###",
    "#...#.#...#",
    "##3##.###Y#",
    "#.........#",
    "#.###Y###.#",
    "#.#a...y#.#",
    "#2#..O..#6#",
    "#P#######c#",
    "###########"], {"翼": "楼层跳跃"},
    hint=["那对羽翼能带你飞回去过的楼层，但只在楼梯旁才飞得起来。",
          "这座塔里钥匙比金子还少。推门之前，先数一数门后有什么。"])

floor(3, [
    "###########",
    "#剑B.3p#..U#",
    "###.###4###",
    "#盾B.4.....#",
    "#####.###.#",
    "#.3...#..b#",
    "#.###Y#.###",
    "#.#a2y#...#",
    "#.####..#.#",
    "#D.2.....c#",
    "###########"], {"剑": "木剑", "盾": "木盾"})

floor(4, [
    "###########",
    "#d..#.5..$#",
    "#5#.#.#####",
    "#.#4..3..a#",
    "#Y######Y##",
    "#...#4...P#",
    "###.#.###.#",
    "#y..#.#...#",
    "#.###.###4#",
    "#D...6.##U#",
    "###########"])

floor(5, [
    "###########",
    "#U###.a.#b#",
    "#.#####.#7#",
    "#.#币B...#.#",
    "#.###T###.#",
    "#.6.....6.#",
    "###Y#.#Y###",
    "#y.4#.#4.P#",
    "#...#.#...#",
    "#d..#D#..c#",
    "###########"], {"币": "幸运金币"},
    trade=[("攻击减 4，防御加 7", [("AddATK", -4), ("AddDEF", 7)]),
           ("防御减 4，攻击加 6", [("AddDEF", -4), ("AddATK", 6)])])

floor(6, [
    "###########",
    "#y.p#.U#..#",
    "#y..#..#E.#",
    "##H##.###H#",
    "#..7.....8#",
    "#.#######.#",
    "#.Y.a.dY..#",
    "#.#######.#",
    "#P..5....c#",
    "###.#######",
    "###D#######"],
    race=[("骷髅士兵先倒下，左边的暗墙打开", (3, 6), (9, 6), (2, 7), "左边的墙缝里透出一道光！"),
          ("大蝙蝠先倒下，右边的暗墙打开", (9, 6), (3, 6), (9, 7), "右边的墙缝里透出一道光！")])

floor(7, [
    "#######U###",
    "#剑R..#.7.P#",
    "###.8.#.#.#",
    "#y..#...#r#",
    "#.#.#Y#.#Y#",
    "#.#8..6...#",
    "#.#####.#.#",
    "#p..6.8...#",
    "#.##.####.#",
    "#d..D...8.#",
    "###########"], {"剑": "铁剑"})

floor(8, [
    "#####U#####",
    "####.K.####",
    "###.....###",
    "##P.....P##",
    "#####.#####",
    "#盾R.9.9..r#",
    "###.###.###",
    "#.7.....7.#",
    "#.##...##.#",
    "#d#..D..#y#",
    "###########"], {"盾": "铁盾"})

# ==== zone 2: 锈砖层 (floors 9-16) ===================================================================
floor(9, [
    "#D#######U#",
    "#.#a.2.y#.#",
    "#.#.###.#1#",
    "#.Y.#O#.Y.#",
    "#2#.....#.#",
    "#d###Y###.#",
    "#a#P.3.d#.#",
    "#1#######.#",
    "#.........#",
    "#y..2.1..c#",
    "###########"],
    hint=["第13层的楼梯已经朽了，一踏上去就会塌。上去了，就只能往上走，也飞不下来。",
          "那一层一进门就是一扇黄门：上去的时候，身上至少要留一把黄钥匙。把第12层能拿的都拿上。"])

floor(10, [
    "###########",
    "#U.1.Y.9.a#",
    "#..########",
    "#y#a.2.d#M#",
    "#.#.###.#.#",
    "#rY.#P#.Y.#",
    "#d###Y###.#",
    "#.2.....2.#",
    "#####.#####",
    "#####D#####",
    "###########"],
    deal=(50, "红钥匙", 1))

floor(11, [
    "###########",
    "#P.4.$.4.P#",
    "#.#######.#",
    "#.#a...d#.#",
    "#.#..3..#.#",
    "#.###Y###.#",
    "#.3.....3.#",
    "###Y#.#Y###",
    "#y..#.#.dy#",
    "#.2.#D#.2U#",
    "###########"])

floor(12, [
    "#####D#####",
    "#a..#.#..d#",
    "#.5.Y.Y.5.#",
    "#...#.#...#",
    "##Y##.##Y##",
    "#P..7.7..P#",
    "#d#######a#",
    "#.2.y.c.2.#",
    "###.#.#.###",
    "#...#U#..P#",
    "###########"])

floor(13, [
    "###########",
    "#U..4#.4R剑#",
    "####.#.####",
    "#.2..#.23.#",
    "#.#######Y#",
    "#a.31...P.#",
    "###.#.#####",
    "#d.5#.y####",
    "#####Y#####",
    "#####..7.A#",
    "#####塌#####"], {"剑": "银剑", "塌": "断梯"}, banJump=True, downPoint={"x": 5, "y": 1})

floor(14, [
    "#####U#####",
    "#d1.H6...a#",
    "#.#H图##.#.#",
    "#.#####.#P#",
    "#5..1..Y..#",
    "###.#####.#",
    "#P8.#c.8.5#",
    "#.#.#.#.###",
    "#.#.Y.#...#",
    "#y..4D#..y#",
    "###########"], {"图": "兽人图腾"},
    listeners=[("两只蜘蛛倒下，暗墙就打开了", [(1, 6), (9, 4)], [(4, 9), (3, 8)],
                "暗墙轰然打开了！")])

floor(15, [
    "###########",
    "#U4..#..1d#",
    "###.##.####",
    "#盾R.7.2.Y.#",
    "#####.###.#",
    "#P.6.$#a6.#",
    "#.###M#.#8#",
    "#y.3Y...#.#",
    "###.###.#.#",
    "#D..2.y.2.#",
    "###########"], {"盾": "银盾"}, buyer=True)

floor(16, [
    "#####U#####",
    "#P..#K#..P#",
    "#.8.#.#.8.#",
    "#...#.#...#",
    "##Y##.##Y##",
    "#.........#",
    "###.#.#.###",
    "#A.7#.#7.E#",
    "#...#.#...#",
    "#q..#D#...#",
    "###########"])

# ==== zone 3: 荆棘层 (floors 17-24) ==================================================================
floor(17, [
    "#####D#####",
    "#剑..#.O..盾#",
    "#..9Y.Y9..#",
    "#..##.#...#",
    "#####.#####",
    "#...2.1...#",
    "#.###.###.#",
    "#.#y.9.P#.#",
    "#.###Y###.#",
    "#c..7.7..P#",
    "#####U#####"], {"剑": "骑士剑", "盾": "骑士盾"},
    hint=["骑士剑和骑士盾，只能带走一样：拿起一样，另一间屋子的门就变成铁门，钥匙再多也打不开。",
          "毒蛇吸走的是你现有生命的一成：血少的时候去打它，最划算。",
          "吸血鬼只怕十字架。第22层暗墙后的圣十字架，是给楼顶那位准备的。"],
    # One of the two: taking either shuts the other room for good.
    inserts=[("拿走骑士剑，骑士盾的门锁死", [(1, 9)], [((6, 8), "铁门")], "右边屋子的门变成了铁门。"),
             ("拿走骑士盾，骑士剑的门锁死", [(9, 9)], [((4, 8), "铁门")], "左边屋子的门变成了铁门。")])

floor(18, [
    "###########",
    "#P.9.E#.2.#",
    "#.###Y#U#.#",
    "#.#d9.###2#",
    "#Y###...Y.#",
    "#D....###.#",
    "###.$M#c9.#",
    "#p#.###.#.#",
    "#.2.Y...#1#",
    "#.#.#P#...#",
    "###########"],
    sells=(60, 40, "黄钥匙"))

floor(19, [
    "###########",
    "#U.#...#a.#",
    "##4#.#.##2#",
    "#....#.L..#",
    "#.####.##.#",
    "#.#AR..#r.#",
    "#1####L##.#",
    "#..2.#.2.Y#",
    "####Y#.##.#",
    "#y...D.#q.#",
    "###########"])

floor(20, [
    "###########",
    "#D.3..Y.4E#",
    "####.####.#",
    "#a..2#...3#",
    "#.#.##.#..#",
    "#.#..T.####",
    "#P##a#.#.p#",
    "#...##.2..#",
    "#y.#####.##",
    "#炸....7U7y#",
    "###########"], {"炸": "炸弹"},
    trade=[("攻击减 10，防御加 16", [("AddATK", -10), ("AddDEF", 16)]),
           ("防御减 10，攻击加 14", [("AddDEF", -10), ("AddATK", 14)])])

floor(21, [
    "#####U#####",
    "#q.#.4.#.a#",
    "#..#...#..#",
    "#.2Y...Y2.#",
    "#####.#####",
    "#ER..7..r.#",
    "###.#.#.###",
    "#y..#.#..d#",
    "#...4.4...#",
    "#P..#D#...#",
    "###########"])

floor(22, [
    "###D#######",
    "#a...1Y..d#",
    "###.##.##.#",
    "#4...3..#.#",
    "#.#####H###",
    "#.#p圣十.P#c#",
    "#.#######.#",
    "#..2.Y..4.#",
    "#y#..#.##.#",
    "#.#..#U..y#",
    "###########"], {"十": "圣十字架", "圣": "圣水"},
    listeners=[("两名僵尸骑士倒下，暗墙就打开了", [(1, 7), (8, 3)], [(7, 6)], "墙里传来石块滚落的声音。")])

floor(23, [
    "#######U###",
    "#P4.#..7.P#",
    "#.#.Y.###.#",
    "#####.#4..#",
    "#O....#Y###",
    "###.#...$.#",
    "#A6.#.###.#",
    "###.#.6..E#",
    "#M....#####",
    "#c..D######",
    "###########"],
    hint=["吞灯影主有 %d 点生命、%d 点攻击、%d 点防御。它身边的两支影烛还亮着，它就一回合咬两下。" % stats("吞灯影主"),
          "两支影烛都打灭了，它就只剩一口。站在它面前扔一颗炸弹，两支影烛一起灭——炸弹伤不到它自己。",
          "它的牙咬得穿铠甲，防御再高也挡不住；能让这一仗变短的只有攻击。它是影子，也是吸血的东西：带着十字架，你的每一击都算两下。",
          "图鉴里那个数字比你的生命少，才能上去。"],
    deal=(160, "大蓝宝石", 1))

floor(24, [
    "#####灯#####",
    "####.K.####",
    "###.烛.烛.###",
    "##.......##",
    "#####.#####",
    "#A.6...6.E#",
    "#####.#####",
    "#p.8...8.p#",
    "#####.#####",
    "#####.#####",
    "#####D#####"], {"灯": "长明灯", "烛": "影烛"}, banJump=True, banQuickShop=True,
    # Both candles out: the shadow that struck twice strikes once.
    inserts=[("两支影烛熄灭，影主只剩一口", [(4, 8), (6, 8)], [((5, 9), "孤影主")],
              "两支影烛都灭了，影主的影子缩成了一团！")])


# ==== building the records ===========================================================================
def zone_of(number):
    return 0 if number <= 8 else 1 if number <= 16 else 2


def boss_floor(number):
    return number in (8, 16, 24)


def floors():
    records = []
    for number in sorted(FLOORS):
        rows, extra, fields = FLOORS[number]
        name, wall, music, ratio, monsters, boss = ZONES[zone_of(number)]
        legend = dict(COMMON_LEGEND)
        legend["#"] = wall
        legend.update({str(i + 1): tile for i, tile in enumerate(monsters)})
        legend["K"] = boss
        legend.update(extra)
        listeners = tower_kit.listener_records(fields)
        for label, listen, puts, notice in fields.get("inserts", []):
            listeners.append({
                "name": label, "listenPoss": [{"x": x, "y": y} for x, y in listen],
                "conditions": [{"eventType": "PosNoME", "Pos": f"{x},{y}"} for x, y in listen],
                "events": [{"eventType": "Insert", "Pos": f"{x},{y}", "Str": tile, "Value": 0}
                           for (x, y), tile in puts] + [{"eventType": "ShowLog", "Str": notice}]})
        # A race of two: the listener of the first to fall holds while the other still stands.
        for label, (x, y), (ox, oy), (wx, wy), notice in fields.get("race", []):
            listeners.append({
                "name": label, "listenPoss": [{"x": x, "y": y}],
                "conditions": [{"eventType": "PosNoME", "Pos": f"{x},{y}"},
                               {"eventType": "PosHasME", "Pos": f"{ox},{oy}"}],
                "events": [{"eventType": "Clean", "Pos": f"{wx},{wy}", "Value": 0},
                           {"eventType": "ShowLog", "Str": notice}]})
        bgm = "Audio/BGM/boss" if boss_floor(number) else music
        records.append(tower_kit.floor_record(number, rows, legend, fields, ratio, bgm, START, listeners))
    return records


def monsters():
    records = []
    for tile, index, sprite, hp, atk, df, coin, abilities in MONSTERS:
        path = f"Sprites/Monsters/{sprite}"
        numbers = {"hp": hp, "atk": atk, "def": df, "coin": coin, "exp": max(1, coin // 2)}
        if tile in BOSSES:
            show, words, options, after = BOSSES[tile]
            numbers.update({"CannotSpeedKill": True, "onVictory": after,
                            "beforeBattle": [{"dialogName": f"{tile}的挑战", "dialogItems": boss_pages(tile, words, options)}]})
        else:
            show = tile
        numbers["abilities"] = [name for name, _ in abilities]
        numbers["abilitiesArgs"] = [arg for _, arg in abilities]
        records.append({
            "tileID": tile, "tileIndex": index, "showName": show, "icon": path,
            "animSprites": [f"{path}_0", f"{path}_1"],
            "elementType": "Monster", "ArrivedEvents": [{"eventType": "Battle"}],
            "monsterAttributes": numbers})
    return records


def boss_pages(tile, words, options):
    """A boss's words; the last page starts the fight, or (the bargain) asks fight or pay."""
    pages = [{"Pawn": tile, "content": text} for text in words]
    if options != "bargain":
        pages[-1]["gameEvent"] = [{"eventType": "Battle", "Switch": True}]
        return pages
    pages[-1].update({"hasOption": True, "playerOptions": [
        {"name": "不和影子做买卖，拔剑！", "next": True},
        {"name": f"成交（{BOSS_PRICE}金币，影骑士防御 50→25）",
         "selectConditions": [{"eventType": "CoinMoreThan", "Value": BOSS_PRICE}],
         "selectEvents": [{"eventType": "AddCoin", "Value": -BOSS_PRICE},
                          {"eventType": "Insert", "Pos": "-1,-1", "Str": "失影骑士", "Value": 0},
                          {"eventType": "ShowLog", "Str": "影甲从影骑士身上剥落，化成了黑烟"},
                          {"eventType": "EndDialogue"}],
         "notice": "金币不够"}]})
    pages.append({"Pawn": tile, "content": "好。守灯人打守灯人——来吧！",
                  "gameEvent": [{"eventType": "Battle", "Switch": True}]})
    return pages




def characters():
    keeper = []
    pedlar = []
    trader = []
    for number in sorted(FLOORS):
        fields = FLOORS[number][2]
        if "hint" in fields:
            keeper.append(tower_kit.hint_dialogue(f"守塔人{number}", "守塔人", number, fields["hint"]))
        if "deal" in fields:
            pedlar.append(deal_dialog(number, *fields["deal"]))
        if fields.get("buyer"):
            pedlar.append(key_buyer(number))
        if "sells" in fields:
            pedlar.append(key_seller(number, *fields["sells"]))
        if "trade" in fields:
            trader.append(trade_dialog(number, fields["trade"]))
    return [
        character("守塔人", 411, "Npcs/old_man", keeper, "守塔人"),
        character("货郎", 412, "Npcs/merchant", pedlar, "货郎"),
        character("换骨匠", 413, "Npcs/genie", trader, "换骨匠"),
    ]


def character(tile, index, icon, dialogs, name):
    return {"tileID": tile, "tileIndex": index, "showName": name, "icon": f"Sprites/{icon}",
            "animSprites": [f"Sprites/{icon}_0", f"Sprites/{icon}_1"], "elementType": "Npc",
            "ArrivedEvents": [{"eventType": "DialogueNpc"}], "npcAttributes": {"dialogs": dialogs}}


def leaving(text):
    return [{"eventType": "ShowLog", "Str": text}, {"eventType": "Clean", "Pos": "-1,-1", "Value": 0},
            {"eventType": "EndDialogue"}]


def not_now():
    return {"name": "再想想", "mute": True, "selectEvents": [{"eventType": "EndDialogue"}]}


def deal_dialog(number, price, tile, count):
    offer = f"好东西，不赊账：{price} 枚金币，换 {count} {tower_kit.measure_word(tile)}{tile}。"
    return tower_kit.deal_dialogue(f"货郎{number}", "货郎", number, offer, price, tower_kit.props(tile, count),
                                   "货郎挑起担子走了")


def key_buyer(number):
    """The pedlar of floor 15 buys keys back: coins for the shop, or keys for the doors."""
    return {"dialogName": f"货郎{number}", "startConditions": tower_kit.on_floor(number), "dialogItems": [{
        "Pawn": "货郎", "content": "钥匙我也收。两把黄钥匙，换你 60 枚金币；一把蓝钥匙，换你 70 枚。",
        "hasOption": True, "playerOptions": [
            {"name": "卖两把黄钥匙（+60金币）",
             "selectConditions": [{"eventType": "YellowKeyMoreThan", "Value": 2}],
             "selectEvents": [{"eventType": "AddYellowKey", "Value": -2}, {"eventType": "AddCoin", "Value": 60}]
             + leaving("货郎收起钥匙走了"), "notice": "你的黄钥匙不够两把"},
            {"name": "卖一把蓝钥匙（+70金币）",
             "selectConditions": [{"eventType": "BlueKeyMoreThan", "Value": 1}],
             "selectEvents": [{"eventType": "AddBlueKey", "Value": -1}, {"eventType": "AddCoin", "Value": 70}]
             + leaving("货郎收起钥匙走了"), "notice": "你没有蓝钥匙"},
            not_now()]}]}


def key_seller(number, price, rise, tile):
    """The pedlar of a floor without keys: he sells them one at a time, each dearer than the last."""
    event = {"黄钥匙": "AddYellowKey", "蓝钥匙": "AddBlueKey", "红钥匙": "AddRedKey"}[tile]
    sold = f"货郎{number}卖出"
    cost = f"&{price}+{rise}*[GetPlayerFlags({sold})]&"
    return {"dialogName": f"货郎{number}", "startConditions": tower_kit.on_floor(number), "dialogItems": [{
        "Pawn": "货郎", "content": f"这一层一把钥匙也没有——都在我担子里。{tile}一把一把地卖，每卖一把，价钱涨 {rise}。",
        "hasOption": True, "playerOptions": [
            {"name": f"买一把{tile}（{cost}金币）",
             "selectConditions": [{"eventType": "CoinMoreThan", "Value": cost}],
             "selectEvents": [{"eventType": "AddCoin", "Value": f"&-{price}-{rise}*[GetPlayerFlags({sold})]&"},
                              {"eventType": event, "Value": 1, "Switch2": True},
                              {"eventType": "AddPlayerFlags", "Key": sold, "Str": f"&[GetPlayerFlags({sold})]+1&"},
                              {"eventType": "PlaySE", "Str": "coin"},
                              {"eventType": "ReflashDialogPanel"}],
             "notice": "金币不够"},
            {"name": "够了", "mute": True, "selectEvents": [{"eventType": "EndDialogue"}]}]}]}


def trade_dialog(number, bargains):
    options = []
    for label, changes in bargains:
        events = [{"eventType": event, "Value": value, "Switch2": True} for event, value in changes]
        options.append({"name": label, "selectEvents": events + leaving("换骨匠收起骨锤，化作一阵烟")})
    options.append({"name": "什么也不换，请让让路", "selectEvents": leaving("换骨匠耸耸肩，化作一阵烟")})
    return {"dialogName": f"换骨匠{number}", "startConditions": tower_kit.on_floor(number), "dialogItems": [
        {"Pawn": "换骨匠", "content": "咯咯……我能把你的骨头拆开重装。剑变盾，盾变剑，只换一次。",
         "hasOption": True, "playerOptions": options + [not_now()]}]}


def story_elements():
    spirit_pages = [
        {"Pawn": "灯灵", "content": "守灯人，你可算醒了！影主吞了塔顶的长明灯，我是从灯芯里逃出来的最后一点火。"},
        {"Pawn": "灯灵", "content": "这本图鉴给你。怪物头上的数字，就是和它打一仗要丢的生命。",
         "gameEvent": [{"eventType": "GetProp", "Str": "怪物图鉴"},
                       {"eventType": "ChangeGameSetting", "Key": "ShowDanmage", "Str": "True", "Value": 0},
                       {"eventType": "ReflashVideoTime", "Key": "50"},
                       # A tower this short on keys lets the advert give one yellow key, not three and a blue.
                       {"eventType": "AddPlayerFlags", "Key": "VideoYellowKey", "Str": "1"},
                       {"eventType": "AddPlayerFlags", "Key": "VideoBlueKey", "Str": "0"},
                       {"eventType": "AddPlayerFlags", "Key": "灯灵", "Str": "1"}]},
        {"Pawn": "灯灵", "content": "这座塔只有二十四层，可钥匙少、药也少。每一把钥匙，都想好了再用。"},
        {"Pawn": "灯灵", "content": "想变强的时候，点左上角的按钮来找我。去吧，第24层见！"},
    ]
    return [
        {"tileID": "灯灵", "tileIndex": 421, "showName": "灯灵", "icon": "Sprites/Npcs/lamp_spirit",
         "animSprites": ["Sprites/Npcs/lamp_spirit_0", "Sprites/Npcs/lamp_spirit_1"], "elementType": "Npc",
         "ArrivedEvents": [{"eventType": "DialogueNpc"}], "npcAttributes": {"dialogs": [
             {"dialogName": "灯灵的指引", "dialogItems": spirit_pages},
             {"dialogName": "精灵强化", "dialogItems": without_blue_keys(common_mod.enhancement_pages("灯灵")),
              "startConditions": [{"eventType": "ContainsPlayerFlags", "Str": "灯灵"}]}]}},
        # The rotten stairs of floor 13: they fell in when the hero came up.
        {"tileID": "断梯", "tileIndex": 422, "showName": "塌掉的楼梯", "icon": "Sprites/Terrain/stairs_down",
         "showAlpha": 0.35, "elementType": "Terrain", "tag": "墙"},
        {"tileID": "长明灯", "tileIndex": 423, "showName": "长明灯", "icon": "Sprites/Npcs/beacon",
         "elementType": "Npc", "ArrivedEvents": [{"eventType": "ShowLog", "Str": "灯座冰凉。火苗还在影主肚子里。"}]},
    ]


def without_blue_keys(pages):
    """The enhancement pages without the blue-key video: this tower's advert gives none."""
    for page in pages:
        page["playerOptions"] = [o for o in page["playerOptions"] if "VideoBlueKey" not in json.dumps(o)]
    return pages


def dialogues():
    """What the bosses say after a fall: the gatekeeper's shell, his heart, the shadow knight."""
    def said(name, pawn, pages):
        return {"dialogName": name, "dialogItems": [{"Pawn": pawn, "content": text} for text in pages]}
    return {"dialogStructs": [
        said("石壳碎裂", "石门之心", ["石壳哗啦啦碎了一地。碎石里站起来一个小一些的东西——",
                                  "它没有脸，胸口嵌着一颗发亮的石头心。打败一副石壳，还有一颗心。"]),
        said("石门打开", "灯灵", ["石门守卫只剩一地碎石了。", "上面是锈砖层，影子的骑士在等你。别把金币都花光。"]),
        said("影骑士倒下", "灯灵", ["他倒下的时候，影子从他身上散开了。", "守灯人……他最后一句话是“替我把灯点上”。"]),
    ]}


def stories():
    return {
        "Die": tower_kit.die_story("守灯人倒下了……", "影子又往下爬了一层。\n山下的村子，今夜也没有灯。"),
        "Win": tower_kit.win_story("长明灯又亮了", [
            ("影主散成了一地灰，火苗跳回了灯芯。", 200),
            ("灯灵绕着灯座转了三圈：", 120),
            ("“我就知道，守灯人一定会上来。”", 80),
            ("二十四层的石阶、钥匙和伤口，", 0),
            ("都照在了这一盏灯下。", -40)]),
    }
