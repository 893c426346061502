"""The 21 floors of VeskEmber, the tower of professions, drawn by hand, with its characters,
monsters, stories and the trainers that turn experience into levels.

Floor 0 is the hall where the hero chooses a profession; floors 1-10 are 灰岩地窟 (its boss, the
灰烬骑士, on floor 10), floors 11-20 熔火回廊 (the 堕火凤凰 on floor 20). Each floor is drawn with
11 rows of 11 characters, the top row first; the zone's legend gives the common characters their
meaning and a floor adds its own. `.` is an empty cell.
"""

import common_mod
import tower_kit

# ---- the professions -------------------------------------------------------------------------------
# (name, flag, what the elder says of it, the start gift as events)
PROFESSIONS = [
    ("剑士", "剑士", "剑士：出手凌厉，攻击+5。转职后一回合连斩三次，每次八成力道——对付皮薄的怪物最快。",
     [{"eventType": "AddATK", "Value": 5, "Switch2": True}]),
    ("骑士", "骑士", "骑士：铠甲厚重，防御+5、生命+200。转职后每打败一个敌人，防御就永久+1。",
     [{"eventType": "AddDEF", "Value": 5, "Switch2": True}, {"eventType": "AddHP", "Value": 200, "Switch2": True}]),
    ("刺客", "刺客", "刺客：身法诡秘，暴击+20、闪避+12。转职后暴击再+15、闪避再+8，生死全凭一瞬。",
     [{"eventType": "AddCrit", "Value": 20}, {"eventType": "AddDodge", "Value": 12}]),
]
ASSASSIN_UPGRADE = [{"eventType": "AddCrit", "Value": 15}, {"eventType": "AddDodge", "Value": 8}]
UPGRADE_LEVEL = 5  # the level the mentor of floor 11 asks for

# ---- the hero's levels -----------------------------------------------------------------------------
MAX_LEVEL = 15


def level_cost(level):
    """Experience the trainers ask to raise the hero from `level` to the next."""
    return 10 * level


def level_reward(level):
    """(hp, atk, def) gained on reaching level + 1."""
    return 100 * level, 2 + level // 3, 2 + level // 3


# Crit and dodge lessons spend experience the levels need; the level seals count levels only, so
# the trainers teach them only from the level of the highest seal on, when no seal is left that
# spent experience could keep shut.
LESSON_LEVEL = 8


def training_cost_formula():
    """Crit and dodge training share one counter; each lesson costs 10 more experience."""
    return "&20+10*[GetPlayerFlags(磨炼)]&"


# ---- own monsters (tileIndex 500-599) --------------------------------------------------------------
# (tileID, tileIndex, sprite, hp, atk, def, coin, exp, crit, dodge, abilities)
OWN_MONSTERS = [
    ("余烬史莱姆", 501, "Monsters/ember_slime", 50, 24, 4, 1, 6, 0, 0, []),
    ("狂骷髅", 502, "Monsters/skeleton_berserk", 70, 40, 8, 4, 4, 30, 0, []),
    ("幻影蝠", 503, "Monsters/bat_phantom", 45, 34, 5, 3, 3, 0, 30, []),
    ("灰烬骑士", 509, "Monsters/knight_ash", 900, 75, 28, 50, 30, 10, 0, []),
    ("残焰骑士", 508, "Monsters/knight_ash", 500, 95, 22, 30, 20, 20, 0, []),
    ("熔岩史莱姆", 511, "Monsters/lava_slime", 160, 80, 24, 3, 14, 0, 0, []),
    ("影舞者", 512, "Monsters/shadow_dancer", 200, 120, 34, 12, 9, 20, 30, []),
    ("铁甲龟", 513, "Monsters/iron_turtle", 40, 130, 62, 10, 7, 0, 0, []),
    ("护宝火灵", 518, "Monsters/lava_slime", 600, 360, 90, 20, 20, 0, 0, []),
    ("堕火凤凰", 519, "Monsters/phoenix", 8000, 310, 85, 0, 0, 15, 10, []),
]
BOSSES = {
    "灰烬骑士": ["我曾是公会最强的骑士，直到余烬把我烧成了灰。", "想上去？先让我看看你的职业配不配得上你的野心！"],
    "残焰骑士": ["铁甲碎了……可盔甲里的余火还在烧！", "这一回，我不再留手！"],
    "堕火凤凰": ["渺小的凡人，你也想夺回余烬？", "这团火早已是我的。来吧——化作灰吧！"],
}
# What the handbook calls them: the name says there is more to the fight than one row of numbers.
BOSS_NAMES = {"灰烬骑士": "灰烬骑士·铁甲", "残焰骑士": "灰烬骑士·残焰", "堕火凤凰": "堕火凤凰·守宝"}
# The armoured knight's defeat is not the end of him: his second form rises where he fell, in
# front of the stairs up.
KNIGHT_CELL = (5, 9)
KNIGHT_LAST_WORDS = ["……原来这就是职业的觉醒。", "上去吧。告诉凤凰，灰烬骑士终于可以安息了。"]
PHOENIX_LAST_WORDS = "凤凰的悲鸣渐渐弱了下去：“余烬……终究……还是你们的……”"
# The phoenix's hoard on floor 20: taking one of its gold potions calls a guard of fire into the
# cell named, on the only way to the phoenix. (potion cell, guard cell)
HOARD = [((1, 9), (5, 7)), ((9, 9), (5, 6))]
HOARD_GUARD = "护宝火灵"

ZONES = [
    # (name, wall, music, item ratio, monster legend "1".."9", "0", boss)
    ("灰岩地窟", "石墙", "Audio/BGM/floors_low", 1,
     ["绿色史莱姆", "红色史莱姆", "小蝙蝠", "骷髅人", "初级法师", "骷髅士兵", "大蝙蝠", "余烬史莱姆", "狂骷髅", "幻影蝠"],
     "灰烬骑士"),
    ("熔火回廊", "砖墙", "Audio/BGM/floors_mid", 2,
     ["蓝色史莱姆", "僵尸", "兽人", "巫师", "蜘蛛", "幽灵", "兽人战士", "熔岩史莱姆", "影舞者", "铁甲龟"],
     "堕火凤凰"),
]

COMMON_LEGEND = {
    "U": "上楼梯", "D": "下楼梯", "X": "裂缝墙", "H": "暗墙", "L": "岩浆", "W": "水",
    "y": "黄钥匙", "b": "蓝钥匙", "r": "红钥匙", "Y": "黄门", "B": "蓝门", "R": "红门",
    "p": "红药水", "P": "蓝药水", "q": "金药水", "a": "红宝石", "d": "蓝宝石", "A": "大红宝石", "E": "大蓝宝石",
    "c": "金币袋", "h": "圣水", "o": "炸弹", "$": "商店", "教": "训练师", "老": "老兵", "商": "游商", "锁": "锁匠", "经": "试炼之门", "封": "等级封印",
}

START = {"x": 5, "y": 1}
# The fairy's advert rewards and how many of each a game has: few keys, since keys are the tower's
# tightest resource (the shared refill would give five of each).
VIDEO_CHARGES = [("VideoHP", 3), ("VideoATK", 2), ("VideoDEF", 2), ("VideoYellowKey", 1), ("VideoBlueKey", 0)]
FLOOR_1_ARRIVAL = (5, 1)

GLOBAL = {
    "displayName": "维斯克 · 余烬",
    "showExp": True, "hasShopBtn": True, "jumpNeedNotStairs": False, "dodgeCritEnable": True,
    "topUiName": "Ember",
    "onGameStart": [{"eventType": "AddPlayerFlags", "Key": counter, "Str": str(charges)}
                    for counter, charges in VIDEO_CHARGES] + [
                    {"eventType": "ShowLog", "Str": "维斯克的圣火“余烬”将熄，堕火凤凰盘踞在余烬之塔的第20层。"},
                    {"eventType": "ShowLog", "Str": "先去和大厅里的长老说说话，选一条自己的路。"}],
    "playerAttributes": {"hp": 1000, "atk": 10, "def": 10, "crit": 0, "dodge": 0, "level": 1, "coin": 0, "exp": 0,
                         "yellowKey": 0, "blueKey": 0, "redKey": 0, "profession": "学徒", "layer": 0,
                         "cellPos": START, "toward": 3, "buyTime": 0, "maxLayer": 0, "minLayer": 0,
                         "abilities": [], "abilitiesArgs": []},
    "playerInfo": {"name": "学徒", "icon": "Sprites/Hero/hero",
                   "moveSprites": tower_kit.HERO_MOVE_SPRITES},
}

FLOORS = {}


# floor(number, rows, legend, **fields): `fields` are floor-record fields, or `hint` (the old
# soldier's words) and `deal` (the peddler's offer) for the characters on it.
floor = tower_kit.floor_table(FLOORS)


def stats(tile):
    """The hit points, attack and defence of a monster of this tower, for the old soldiers' words."""
    for row in common_mod.MONSTERS:
        if row[0] == tile:
            return row[3], row[4], row[5]
    row = next(r for r in OWN_MONSTERS if r[0] == tile)
    return row[3], row[4], row[5]


# ==== floor 0: the hall of professions ===============================================================
floor(0, [
    "#####阶#####",
    "#####长#####",
    "###.....###",
    "##.......##",
    "#p.......p#",
    "#....火....#",
    "#.........#",
    "##.......##",
    "###.....###",
    "####...####",
    "###########"], {"长": "余烬长老", "火": "圣火", "阶": "入塔阶梯"})

# ==== zone 1: 灰岩地窟 (floors 1-10) ===================================================================
floor(1, [
    "###########",
    "#a.1#U#.d.#",
    "#.8.#1#.2.#",
    "##Y##.##Y##",
    "#.........#",
    "#.###3###.#",
    "#.#p...2#.#",
    "#y#..8..#1#",
    "#2###.###.#",
    "#........p#",
    "###########"])

floor(2, [
    "###########",
    "#U.3.Y.4.c#",
    "#.#######.#",
    "#.#a.5.d#.#",
    "#Y#..8..#3#",
    "#.###Y###.#",
    "#2#p老..p#.#",
    "#.#.....#.#",
    "#.#.#.#.#.#",
    "#y..2D2...#",
    "###########"],
    hint=["经验也是本钱。打怪得来的经验，交给训练师就能升级。",
          "第3层就有一位训练师。升级越高，要的经验越多，给的也越多。"])

floor(3, [
    "###########",
    "#剑#盾#...1U#",
    "#B#B#.#####",
    "#.4.#.#.8b#",
    "#.###.#.###",
    "#y..Y....教#",
    "#.#####.###",
    "#.2..a.3..#",
    "#.###.###.#",
    "#...8.#D..#",
    "###########"], {"剑": "木剑", "盾": "木盾"})

floor(4, [
    "###########",
    "#P...#.5.P#",
    "#.##H#.##.#",
    "#5##$H....#",
    "#.####.##.#",
    "#..Y.4...2#",
    "#d#.#.#4#a#",
    "###.#3#.###",
    "#y..#.#..U#",
    "#####D#####",
    "###########"],
    listeners=[("两名法师倒下，暗墙就打开了", [(1, 7), (7, 9)], [(4, 8), (5, 7)], "墙壁轰然打开，里面是一座祭坛！")])

floor(5, [
    "###########",
    "#U.9.#0.a.#",
    "#.##.#.##.#",
    "#p#..Y..#.#",
    "#.#.###.#9#",
    "#.#.8.8.#.#",
    "#3#######.#",
    "#.Y.y.p.Y.#",
    "###.#.#.###",
    "#d.0#D#0.p#",
    "###########"])

floor(6, [
    "###########",
    "#A经..#..7U#",
    "###.#..#.##",
    "#p..#6.Y.p#",
    "#.####.##.#",
    "#...Y..4..#",
    "#.#.####.##",
    "#.#y.....4#",
    "#.#.####..#",
    "#..D##....#",
    "###########"])

floor(7, [
    "###########",
    "#y.6.Y.6.p#",
    "#.#######.#",
    "#.#..商..#.#",
    "#7#.....#7#",
    "#...#Y#...#",
    "###.#.#.###",
    "#U..#.#.0a#",
    "#.###.###.#",
    "#d9..D..9p#",
    "###########"],
    deal=(30, "黄钥匙", 2))

floor(8, [
    "###########",
    "#D...5...U#",
    "#.#######.#",
    "#.#剑R.R盾#.#",
    "#.###.###.#",
    "#6..教.6...#",
    "##Y#####Y##",
    "#..#.r.#..#",
    "#a.7.#.7.d#",
    "#...###...#",
    "###########"], {"剑": "铁剑", "盾": "铁盾"})

floor(9, [
    "###########",
    "#P.9#U#9.P#",
    "###.#封#.###",
    "#...6.6...#",
    "#.#######.#",
    "#0..老#$..0#",
    "###.###.###",
    "#p..#.#..p#",
    "#.8.Y.Y.8.#",
    "#y..#D#..a#",
    "###########"],
    hint=["楼上的灰烬骑士有 %d 点生命、%d 点攻击、%d 点防御，出手还会暴击。" % stats("灰烬骑士"),
          "通往他的路被等级封印挡着：不到 4 级，门不会开。",
          "听说他的铁甲碎了也不会倒下：甲里的残焰还会再站起来，别把生命全押在第一仗上。"])

floor(10, [
    "#####U#####",
    "##..#K#..d#",
    "#..##.##..#",
    "#.6#a..#6.#",
    "#..#.#.#..#",
    "#P.....#.P#",
    "###.####..#",
    "#...#.....#",
    "#.###.##.##",
    "#.....#...#",
    "#####D#####"])

# ==== zone 2: 熔火回廊 (floors 11-20) =================================================================
floor(11, [
    "###########",
    "#D.1.#导..U#",
    "#..##..Y#.#",
    "#.2.#a#.8.#",
    "#P#.#.###.#",
    "#.#.Y...#c#",
    "#.###.#.#.#",
    "#..3..#.8.#",
    "###.###.#.#",
    "#y..d..#.P#",
    "###########"], {"导": "转职导师"})

floor(12, [
    "###########",
    "#U.LLLLL.q#",
    "#.######..#",
    "#.Y.2.5.Y.#",
    "#.#.....#.#",
    "#6#.#B#.#6#",
    "#.#.#E#...#",
    "#...###.#.#",
    "###.....###",
    "#y..8D8..b#",
    "###########"])

floor(13, [
    "###########",
    "#D..9#a..c#",
    "##3#.#.####",
    "#..#...#P.#",
    "#.#####p#.#",
    "#...3.#.#Y#",
    "###.#.#...#",
    "#d..#教#.#.#",
    "#.####..#0#",
    "#y.1.Y..#U#",
    "###########"])

floor(14, [
    "###########",
    "#c..#$....#",
    "#.4.#.o#4.#",
    "###.#.#y..#",
    "#P..Y.#####",
    "#.###...商.#",
    "###a#.#.#P#",
    "#.#.1.#.2.#",
    "#.2.#.###.#",
    "#U#d#D1..P#",
    "###########"],
    deal=(60, "蓝钥匙", 1))

floor(15, [
    "###########",
    "#D..9.#...#",
    "#####.#.E.#",
    "#h.#..#B###",
    "#.5B.9....#",
    "###.#.##8.#",
    "#q.9#.##.5#",
    "#####Y##..#",
    "#y.8.....c#",
    "#####U#####",
    "###########"])

floor(16, [
    "###########",
    "#a.6U#..R剑#",
    "#d#####.###",
    "#.#.A..Y.r#",
    "#.#.####.##",
    "#3#..7.#..#",
    "#.###.##6.#",
    "#.#a.2#d..#",
    "#Y..#.#.#.#",
    "#y..#D#..P#",
    "###########"], {"剑": "银剑"})

floor(17, [
    "###########",
    "#D.5.Y..7a#",
    "#.###.###.#",
    "#..锁#.#盾R.#",
    "##.##.##.##",
    "#P.0..Y.6.#",
    "#.##.####.#",
    "#.2.#.Y.d.#",
    "#.#.#.#.#.#",
    "#P..4.#..U#",
    "###########"], {"盾": "银盾"})

floor(18, [
    "###########",
    "#U..经..A..#",
    "#.#####.#.#",
    "#.#...#.#.#",
    "#9#.教.Y.#9#",
    "#..##.#.#.#",
    "#0.#..##..#",
    "#.##.##E#.#",
    "#P#...#.#.#",
    "#y..7D70.c#",
    "###########"])

floor(19, [
    "###########",
    "##U##q.9.q#",
    "#.封.#.##9##",
    "#.7.7.Y..8#",
    "#L###.#.#.#",
    "#L老#$..0.P#",
    "#L.##.#.###",
    "#.8..Y.0.P#",
    "#.####.##.#",
    "#P..P#D.y.#",
    "###########"],
    hint=["堕火凤凰有 %d 点生命、%d 点攻击、%d 点防御，还会闪避你的攻击。" % stats("堕火凤凰"),
          "等级封印要 8 级才肯打开。经验不够，就回头打掉之前落下的怪物，再去找训练师升级。",
          "塔顶那两瓶金药水是凤凰的宝藏：拿走一瓶，它就唤来一团火灵守在身前。"])

floor(20, [
    "###########",
    "#q.9#K#LLq#",
    "#.###.###.#",
    "#...L.L.7.#",
    "##.#...#.##",
    "#A..#.#..E#",
    "#.##P.P#.##",
    "#.#.....#.#",
    "#.#.##.##.#",
    "#...#D....#",
    "###########"])

LEVEL_SEALS = {9: 4, 19: 8}


# ==== building the records ===========================================================================
def zone_of(number):
    return 0 if number <= 10 else 1


def floors():
    records = []
    for number in sorted(FLOORS):
        rows, extra, fields = FLOORS[number]
        name, wall, music, ratio, monsters, boss = ZONES[zone_of(number)]
        legend = dict(COMMON_LEGEND)
        legend["#"] = wall
        legend.update({str((i + 1) % 10): tile for i, tile in enumerate(monsters)})
        legend["K"] = boss
        if number in LEVEL_SEALS:
            legend["封"] = seal_name(LEVEL_SEALS[number])
        legend.update(extra)
        bgm = "Audio/BGM/boss" if number in (10, 20) else music
        listeners = tower_kit.listener_records(fields) + (hoard_listeners() if number == 20 else [])
        records.append(tower_kit.floor_record(number, rows, legend, fields, ratio, bgm, START, listeners))
    return records


def seal_name(level):
    return f"{level}级封印"








def elder_dialogs():
    choose = []
    for name, flag, _, gifts in PROFESSIONS:
        choose.append({
            "name": f"成为{name}",
            "selectEvents": [{"eventType": "SetPlayerProfession", "Str": name},
                             {"eventType": "AddPlayerFlags", "Key": flag, "Str": "1"}] + gifts
            + [{"eventType": "GetProp", "Str": "怪物图鉴"}, {"eventType": "GetProp", "Str": "楼层跳跃"},
               {"eventType": "ChangeGameSetting", "Key": "ShowDanmage", "Str": "True", "Value": 0},
               {"eventType": "ShowLog", "Str": f"你成为了一名{name}"},
               {"eventType": "PlaySE", "Str": "level_up"},
               {"eventType": "Clean", "Pos": "5,9", "Value": 0},
               {"eventType": "EndDialogue"}]})
    pages = [
        {"Pawn": "余烬长老", "content": "学徒，你来了。维斯克的圣火“余烬”被堕火凤凰夺到塔顶，大厅里的火光一天比一天暗。"},
        {"Pawn": "余烬长老", "content": "塔里的怪物会给你经验。把经验交给训练师，就能升级；升到 %d 级，第11层的转职导师会让你的职业觉醒。"
         % UPGRADE_LEVEL},
    ] + [{"Pawn": "余烬长老", "content": words} for _, _, words, _ in PROFESSIONS] + [
        {"Pawn": "余烬长老", "content": "选吧，选了就不能回头。图鉴和这对羽翼也归你：站在楼梯旁展开羽翼，就能飞回去过的楼层。", "hasOption": True, "playerOptions": choose}]
    return [{"dialogName": "长老的选择", "dialogItems": pages}]


def trainer_dialogs():
    cost = training_cost_formula()
    dialogs = []
    for level in range(1, MAX_LEVEL + 1):
        options = []
        if level < MAX_LEVEL:
            need = level_cost(level)
            hp, atk, df = level_reward(level)
            options.append({
                "name": f"升到{level + 1}级（{need}经验）",
                "selectConditions": [{"eventType": "ExpMoreThan", "Value": need}],
                "selectEvents": [{"eventType": "AddExp", "Value": -need}, {"eventType": "AddLevel", "Value": 1},
                                 {"eventType": "AddHP", "Value": hp, "Switch2": True},
                                 {"eventType": "AddATK", "Value": atk, "Switch2": True},
                                 {"eventType": "AddDEF", "Value": df, "Switch2": True},
                                 {"eventType": "ShowLog", "Str": f"升到了 {level + 1} 级！"},
                                 {"eventType": "PlaySE", "Str": "level_up"}, {"eventType": "EndDialogue"}],
                "notice": "经验不够，再去多打几只怪物吧"})
            words = f"升到 {level + 1} 级要 {need} 点经验：生命+{hp}，攻击+{atk}，防御+{df}。"
            if level >= LESSON_LEVEL:
                words += "也可以跟我练练暴击和闪避。"
            else:
                words += (f"暴击和闪避，等你到了 {LESSON_LEVEL} 级再来学：塔里的等级封印只认等级，"
                          "经验先留着升级。")
        else:
            words = "你已经出师了。想练暴击和闪避，我还能陪你。"
        for label, event in (("暴击", "AddCrit"), ("闪避", "AddDodge")) if level >= LESSON_LEVEL else ():
            options.append({
                "name": f"练{label}+3（{cost}经验）",
                "selectConditions": [{"eventType": "ExpMoreThan", "Value": cost}],
                "selectEvents": [{"eventType": "AddExp", "Value": "-" + cost}, {"eventType": event, "Value": 3},
                                 {"eventType": "AddPlayerFlags", "Key": "磨炼", "Str": "&[GetPlayerFlags(磨炼)]+1&"},
                                 {"eventType": "ShowLog", "Str": f"{label}提高了 3"}, {"eventType": "EndDialogue"}],
                "notice": "经验不够"})
        options.append(tower_kit.leave())
        dialogs.append({"dialogName": f"训练{level}", "startConditions": [{"eventType": "LevelMoreThan", "Value": level}],
                        "dialogItems": [{"Pawn": "训练师", "content": words, "hasOption": True,
                                         "playerOptions": options}]})
    return dialogs


def mentor_dialogs():
    def upgrade(extra, notice):
        return {"name": f"请为我转职（需要{UPGRADE_LEVEL}级）",
                "selectConditions": [{"eventType": "LevelMoreThan", "Value": UPGRADE_LEVEL}],
                "selectEvents": [{"eventType": "GetEmberProfessionUp", "Key": "Ember"}] + extra
                + [{"eventType": "AddPlayerFlags", "Key": "转职", "Str": "1"},
                   {"eventType": "ShowLog", "Str": notice},
                   {"eventType": "PlaySE", "Str": "level_up"}, {"eventType": "EndDialogue"}],
                "notice": "等级不够，导师摇了摇头"}

    return [
        {"dialogName": "转职", "dialogItems": [
            {"Pawn": "转职导师", "content": "[GetEmberProfessionInfo]。到了 %d 级，我就为你转职。" % UPGRADE_LEVEL,
             "hasOption": True,
             "playerOptions": [upgrade([], "转职成功：[GetEmberProfessionInfo]"), tower_kit.leave("再想想")]}]},
        {"dialogName": "刺客转职", "startConditions": [{"eventType": "ContainsPlayerFlags", "Str": "刺客"}],
         "dialogItems": [
             {"Pawn": "转职导师", "content": "刺客的觉醒：暴击再+15，闪避再+8。到了 %d 级，我就为你转职。" % UPGRADE_LEVEL,
              "hasOption": True,
              "playerOptions": [upgrade(ASSASSIN_UPGRADE, "转职成功：暴击+15，闪避+8"), tower_kit.leave("再想想")]}]},
        {"dialogName": "转职之后", "startConditions": [{"eventType": "ContainsPlayerFlags", "Str": "转职"}],
         "dialogItems": [{"Pawn": "转职导师", "content": "你的职业已经觉醒。去吧，把余烬带回来。"}]},
    ]




# The locksmith of floor 17, where no key lies on the floor: (key, price, how many he has).
LOCKSMITH_STOCK = [("黄钥匙", 25, 3), ("红钥匙", 80, 1)]


def locksmith_dialogs():
    """One dialogue for every count of keys sold; the game takes the last whose conditions hold,
    so the dialogue for what is sold so far comes after those for less (a flag per key counts)."""
    def counts(i):
        if i == len(LOCKSMITH_STOCK):
            yield []
            return
        for rest in counts(i + 1):
            for sold in range(LOCKSMITH_STOCK[i][2] + 1):
                yield [sold] + rest

    dialogs = []
    for sold in sorted(counts(0)):
        conditions = tower_kit.on_floor(17) + [
            {"eventType": "PlayerFlagsMoreThan", "Key": f"锁匠{tile}", "Value": n - 1}
            for (tile, _, _), n in zip(LOCKSMITH_STOCK, sold) if n > 0]
        options = []
        for (tile, price, stock), n in zip(LOCKSMITH_STOCK, sold):
            if n < stock:
                options.append({
                    "name": f"买一把{tile}（{price}金币，还剩{stock - n}把）",
                    "selectConditions": [{"eventType": "CoinMoreThan", "Value": price}],
                    "selectEvents": [{"eventType": "AddCoin", "Value": -price}, {"eventType": "GetProp", "Str": tile},
                                     {"eventType": "AddPlayerFlags", "Key": f"锁匠{tile}", "Str": str(n + 1)},
                                     {"eventType": "PlaySE", "Str": "coin"}, {"eventType": "EndDialogue"}],
                    "notice": "金币不够"})
        words = ("这层楼的钥匙都在我手里：门后的东西值多少，你自己掂量。" if options
                 else "钥匙都卖光了。门后的东西，就看你自己的本事了。")
        options.append(tower_kit.leave())
        dialogs.append({"dialogName": "锁匠" + "-".join(map(str, sold)), "startConditions": conditions,
                        "dialogItems": [{"Pawn": "锁匠", "content": words, "hasOption": True,
                                         "playerOptions": options}]})
    return dialogs


def characters():
    soldier, peddler = [], []
    for number in sorted(FLOORS):
        fields = FLOORS[number][2]
        if "hint" in fields:
            soldier.append(tower_kit.hint_dialogue(f"老兵{number}", "老兵", number, fields["hint"]))
        if "deal" in fields:
            price, tile, count = fields["deal"]
            offer = f"{price} 枚金币，换我 {count} {tower_kit.measure_word(tile)}{tile}。买不买？"
            peddler.append(tower_kit.deal_dialogue(f"游商{number}", "游商", number, offer, price,
                                                   tower_kit.props(tile, count), "游商收起金币，走远了"))
    return [
        tower_kit.npc("余烬长老", 520, "Npcs/ember_elder", elder_dialogs()),
        tower_kit.npc("训练师", 521, "Npcs/trainer", trainer_dialogs()),
        tower_kit.npc("转职导师", 522, "Npcs/mentor", mentor_dialogs()),
        tower_kit.npc("老兵", 523, "Npcs/guard", soldier),
        tower_kit.npc("游商", 524, "Npcs/merchant", peddler),
        tower_kit.npc("锁匠", 525, "Npcs/merchant", locksmith_dialogs()),
    ]


def gate(tile, index, icon, conditions, events, notice):
    return {"tileID": tile, "tileIndex": index, "showName": tile, "icon": f"Sprites/{icon}",
            "disappearSprites": [f"Sprites/{icon}_{i}" for i in (1, 2, 3)], "elementType": "Block",
            "ArrivedEvents": [{"eventType": "OpenBlock"}],
            "blockAttributes": {"cannotPassNotice": notice, "openConditions": conditions,
                                "openEvents": events}}  # the hero's opening plays the door's sound


TRIAL_GATE_EXP = 20


def story_elements():
    records = [
        # The hall's stairs take the hero to a cell of floor 1, which has no stairs back down: the
        # choice of a profession is made once.
        {"tileID": "入塔阶梯", "tileIndex": 541, "showName": "上楼梯", "icon": "Sprites/Terrain/stairs_up",
         "elementType": "Terrain", "canPass": True, "passWeight": 20,
         "EnterEvents": [{"eventType": "SetLayer", "Value": 1, "Pos": f"{FLOOR_1_ARRIVAL[0]},{FLOOR_1_ARRIVAL[1]}"}]},
        {"tileID": "圣火", "tileIndex": 540, "showName": "圣火", "icon": "Sprites/Npcs/sacred_fire",
         "animSprites": ["Sprites/Npcs/sacred_fire_0", "Sprites/Npcs/sacred_fire_1"], "elementType": "Terrain"},
        gate("试炼之门", 530, "Doors/door_trial", [{"eventType": "ExpMoreThan", "Value": TRIAL_GATE_EXP}],
             [{"eventType": "AddExp", "Value": -TRIAL_GATE_EXP},
              {"eventType": "ShowLog", "Str": f"试炼之门吸走了 {TRIAL_GATE_EXP} 点经验"}],
             f"试炼之门：献上 {TRIAL_GATE_EXP} 点经验才能通过"),
    ]
    for i, level in enumerate(sorted(set(LEVEL_SEALS.values()))):
        records.append(gate(seal_name(level), 531 + i, "Doors/door_seal",
                            [{"eventType": "LevelMoreThan", "Value": level}],
                            [{"eventType": "ShowLog", "Str": f"等级封印认出了 {level} 级的你，消散了"}],
                            f"等级封印：需要 {level} 级"))
    return records


def monsters():
    records = []
    for tile, index, sprite, hp, atk, df, coin, exp, crit, dodge, abilities in OWN_MONSTERS:
        path = f"Sprites/{sprite}"
        attributes = {"hp": hp, "atk": atk, "def": df, "coin": coin, "exp": exp, "crit": crit, "dodge": dodge,
                      "abilities": [name for name, _ in abilities], "abilitiesArgs": [arg for _, arg in abilities]}
        if tile in BOSSES:
            pages = [{"Pawn": tile, "content": text} for text in BOSSES[tile]]
            pages[-1]["gameEvent"] = [{"eventType": "Battle", "Switch": True}]
            attributes["CannotSpeedKill"] = True
            attributes["beforeBattle"] = [{"dialogName": f"{tile}的挑战", "dialogItems": pages}]
            attributes["onVictory"] = boss_victory(tile)
        elif tile == HOARD_GUARD:
            attributes["CannotSpeedKill"] = True
        records.append({"tileID": tile, "tileIndex": index, "showName": BOSS_NAMES.get(tile, tile), "icon": path,
                        "animSprites": [f"{path}_0", f"{path}_1"], "elementType": "Monster",
                        "ArrivedEvents": [{"eventType": "Battle"}], "monsterAttributes": attributes})
    return records


def boss_victory(tile):
    """What follows a boss's defeat: the armoured knight rises again as his second form, the
    second form speaks his last words, the phoenix's fall opens the story of the win."""
    if tile == "灰烬骑士":
        return [{"eventType": "ShowLog", "Str": "铁甲碎落一地，盔甲缝里升起一团残焰……"},
                {"eventType": "Insert", "Pos": f"{KNIGHT_CELL[0]},{KNIGHT_CELL[1]}", "Str": "残焰骑士"}]
    if tile == "残焰骑士":
        return [{"eventType": "StartDialogue", "Str": "灰烬骑士的遗言"},
                {"eventType": "ShowLog", "Str": "灰烬骑士化作一缕青烟，通往上层的路打开了"}]
    return [{"eventType": "ShowLog", "Str": PHOENIX_LAST_WORDS},
            {"eventType": "ShowStory", "Str": "Win", "Delay": 1.5}]


def hoard_listeners():
    """Floor 20's listeners: each gold potion of the hoard, once taken, calls a guard of fire."""
    return [{"name": f"凤凰的宝藏 {x},{y}", "listenPoss": [{"x": x, "y": y}],
             "conditions": [{"eventType": "PosNoME", "Pos": f"{x},{y}"}],
             "events": [{"eventType": "Insert", "Pos": f"{gx},{gy}", "Str": HOARD_GUARD},
                        {"eventType": "ShowLog", "Str": "凤凰一声尖啸：一团火灵从岩浆里站起，挡在了它的身前！"}]}
            for (x, y), (gx, gy) in HOARD]


def dialogues():
    return {"dialogStructs": [{"dialogName": "灰烬骑士的遗言", "dialogItems": [
        {"Pawn": "残焰骑士", "content": text} for text in KNIGHT_LAST_WORDS]}]}






def stories():
    return {
        "Die": tower_kit.die_story("火光熄灭了……", "你倒在了余烬之塔的石阶上。\n维斯克的圣火，又暗了一分。"),
        "Win": tower_kit.win_story("余烬重燃", [
            ("堕火凤凰化作一地灰烬，", 200),
            ("灰烬里，一点火星慢慢亮了起来。", 160),
            ("你捧着它走下二十层石阶，", 80),
            ("维斯克的圣火，重新燃了起来。", 40),
            ("长老笑了：", -20),
            ("“学徒，你已经是真正的勇士了。”", -60)], end_y=-160),
    }
