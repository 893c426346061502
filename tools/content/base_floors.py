"""The 50 floors of Base, drawn by hand, with the characters, stories and bosses that belong to them.

Each floor is drawn with 11 rows of 11 characters, the top row first. The zone's legend (below)
gives every floor the same meaning of the common characters; a floor adds its own. In the
drawings `.` is an empty cell.
"""

import common_mod
import tower_kit


# Base's own hit points for a boss of Common.
BOSS_HP = {"吸血鬼伯爵": 10000, "魔王": 9500}


def stats(tile):
    """The hit points, attack and defence of a Common monster as Base fields it, for the old men's true words."""
    row = next(r for r in common_mod.MONSTERS if r[0] == tile)
    return BOSS_HP.get(tile, row[3]), row[4], row[5]

ZONES = [
    # (name, wall, music, monster legend "1".."9" and "K" the zone's boss)
    ("石之塔", "石墙", "Audio/BGM/floors_low",
     ["绿色史莱姆", "红色史莱姆", "小蝙蝠", "骷髅人", "初级法师", "哥布林", "骷髅士兵", "大蝙蝠", "小偷"], "骷髅队长"),
    ("红砖回廊", "砖墙", "Audio/BGM/floors_mid",
     ["蓝色史莱姆", "僵尸", "兽人", "巫师", "蜘蛛", "守卫", "幽灵", "兽人战士", "骷髅士兵"], "兽人酋长"),
    ("空中花园", "树篱", "Audio/BGM/floors_garden",
     ["黑色史莱姆", "毒蛇", "吸血蝙蝠", "僵尸骑士", "石像魔", "吸血鬼", "狼人", "兽人战士", "幽灵"], "吸血鬼伯爵"),
    ("冰封王座", "冰墙", "Audio/BGM/floors_ice",
     ["巨魔", "蝎子", "骑士", "章鱼怪", "火焰法师", "绿龙", "铁魔像", "狼人", "僵尸骑士"], "暗黑骑士"),
    ("魔王殿", "水晶墙", "Audio/BGM/floors_high",
     ["暗影幽灵", "恶魔", "红龙", "黄金骑士", "水晶魔像", "黑暗大法师", "黑龙", "绿龙", "骑士"], "魔王"),
]

COMMON_LEGEND = {
    "U": "上楼梯", "D": "下楼梯", "X": "裂缝墙", "H": "暗墙", "L": "岩浆", "W": "水",
    "y": "黄钥匙", "b": "蓝钥匙", "r": "红钥匙", "Y": "黄门", "B": "蓝门", "R": "红门", "I": "铁门",
    "p": "红药水", "P": "蓝药水", "q": "金药水", "a": "红宝石", "d": "蓝宝石", "A": "大红宝石", "E": "大蓝宝石",
    "c": "金币袋", "$": "商店", "F": "精灵", "O": "智者", "M": "行商", "炸": "炸弹", "圣": "圣水",
}

GLOBAL = {
    "displayName": "基础之塔",
    "showExp": False, "hasShopBtn": True, "jumpNeedNotStairs": False, "dodgeCritEnable": False,
    "topUiName": "Default",
    "onGameStart": [{"eventType": "ReflashVideoTime", "Key": "50"},
                    {"eventType": "ShowLog", "Str": "勇者踏进了石之塔。公主就在第50层。"},
                    {"eventType": "ShowLog", "Str": "点一点身边的仙子，和她说说话。"}],
    "playerAttributes": {"hp": 1000, "atk": 10, "def": 10, "crit": 0, "dodge": 0, "level": 1, "coin": 0, "exp": 0,
                         "yellowKey": 1, "blueKey": 0, "redKey": 0, "layer": 1, "cellPos": {"x": 5, "y": 1},
                         "toward": 3, "buyTime": 0, "maxLayer": 1, "minLayer": 1,
                         "abilities": [], "abilitiesArgs": []},
    "playerInfo": {"name": "勇者", "icon": "Sprites/Hero/hero",
                   "moveSprites": tower_kit.HERO_MOVE_SPRITES},
}

FLOORS = {}


# floor(number, rows, legend, **fields): `fields` are floor-record fields, or `hint` (the old
# man's words), `deal` (the merchant's offer) and `jack` (the thief's words) for its characters.
floor = tower_kit.floor_table(FLOORS)


# ==== zone 1: 石之塔 (floors 1-10) ====================================================================
floor(1, [
    "###########",
    "#a.2#U#y..#",
    "#...#1#.3.#",
    "##Y##.##Y##",
    "#p.1...1.p#",
    "#####.#####",
    "#d.1Y.Y.2y#",
    "#.y.#.#...#",
    "#####.#####",
    "#.....仙####",
    "###########"], {"仙": "引路仙子"})

floor(2, [
    "#U..#a.d..#",
    "#.3.#.4.3.#",
    "##Y###Y####",
    "#.....2...#",
    "#.##Y##.#.#",
    "#.#p.y#.#b#",
    "#.#######.#",
    "#.#.杰#..y1#",
    "#.#I###.#.#",
    "#y..2.O2..#",
    "#####D#####"], {"杰": "杰克"},
    hint=["二楼那间带铁门的牢房，是魔王的手下关押闯塔者的地方。",
          "听说被关进去的人，会被夺走六百点生命和九十点攻防……不过总有人能逃出来。"])

floor(3, [
    "D..1#.3...U",
    "##.##.#.###",
    "#y.2#.#.4.#",
    "#.###.###.#",
    "#...Y..a#.#",
    "###.#####.#",
    "#剑B.#盾B..2#",
    "####p####.#",
    "#a.1.Y..d.#",
    "#.#####.#.#",
    "#M.....p#p#"], {"剑": "木剑", "盾": "木盾"},
    deal=(15, "黄钥匙", 2))

floor(4, [
    "###########",
    "#P.H.$.H.P#",
    "#..#...#..#",
    "#4##...##4#",
    "#.#######.#",
    "#.Y.3.3.Y.#",
    "#d#.....#a#",
    "###.#3#.###",
    "#U..#.#..y#",
    "#####D#####",
    "###########"],
    listeners=[("两名骷髅人倒下，暗墙就打开了", [(1, 7), (9, 7)],
                [(3, 9), (7, 9)], "墙壁轰然打开了！")])

floor(5, [
    "#####U#####",
    "#...#6#.O.#",
    "#.c.#.#...#",
    "#...#Y#.3.#",
    "#4...4....#",
    "#####.#####",
    "#币B..5...B#",
    "###.###.#d#",
    "#p..2.#.#a#",
    "#y#.D.#.###",
    "###########"], {"币": "幸运金币"},
    hint=["六楼的走廊里有魔王的埋伏，那是上楼唯一的路，谁也躲不开。踩上去要丢 600 点生命，上去之前把生命攒够。",
          "那枚幸运金币，要是早点拿到，以后每一仗的金币都能翻倍。"])


floor(6, [
    "#U#########",
    "#.#P.4.y..#",
    "#陷#.###.#.#",
    "#.#.#d.6#.#",
    "#.Y.#.###.#",
    "#.#.5..Y..#",
    "#.#####.#B#",
    "#p.4..#.#a#",
    "###.#.#.###",
    "#b.5#.y.2.#",
    "#####D#####"], {"陷": "陷阱"})

floor(7, [
    "#翼.5#U#5.c#",
    "#..##7#...#",
    "##Y##.##Y##",
    "#...6.6...#",
    "#..##.##..#",
    "#.#剑B.#a#.#",
    "#.####..#.#",
    "#p.4.Y.4.p#",
    "###.#.#####",
    "#y..3.3..y#",
    "#####D#####"], {"翼": "楼层跳跃", "剑": "铁剑"})

floor(8, [
    "#U.7..#8.r#",
    "#.###.#.###",
    "#.#a.5.d#M#",
    "#Y#.###.#.#",
    "#...4.4...#",
    "###.###.###",
    "#P.6#盾#6.P#",
    "#.###R###.#",
    "#y.......y#",
    "#####.#####",
    "#####D#####"], {"盾": "铁盾"},
    deal=(25, "蓝钥匙", 1))

floor(9, [
    "###U#######",
    "#P.7.#a..8#",
    "#.##..#.#.#",
    "#.#O..Y.#d#",
    "#.#.###.#.#",
    "#..5.##...#",
    "####B##.###",
    "#p...$#.4.#",
    "#.###.#Y#.#",
    "#y..5.....#",
    "#####D#####"],
    hint=["楼上的骷髅队长有 %d 点生命、%d 点攻击、%d 点防御。" % stats("骷髅队长"),
          "打开图鉴看看和他一战要付出多少生命。不够的话，就回头去把落下的宝石捡回来。"])

floor(10, [
    "#####U#####",
    "####.K.####",
    "###.....###",
    "##.......##",
    "#.7#...#7.#",
    "#P.#...#.P#",
    "#..#...#..#",
    "#a.#...#.d#",
    "####...####",
    "#.........#",
    "#####D#####"])



# ==== zone 2: 红砖回廊 (floors 11-20) =================================================================
floor(11, [
    "#D#....#.U#",
    "#.#.##.#.##",
    "#.Y.#a.1..#",
    "#.#.####.##",
    "#c..2..#.d#",
    "#.###Y##.##",
    "#.#p..#.1P#",
    "#.#.###.#.#",
    "#1#.O.B.#y#",
    "#y..2...#.#",
    "###########"],
    hint=["兽人皮糙肉厚，硬拼划不来。第13层有一卷兽人图腾，读懂它，对兽人的攻击就能加倍。",
          "图腾藏在两只蜘蛛守着的暗墙后面。"])

floor(12, [
    "#U#...#.d.#",
    "#.#.1.#.2.#",
    "#.#a.a#...#",
    "#2##Y###Y##",
    "#.........#",
    "####.$.####",
    "#.........#",
    "##Y###1##B#",
    "#p.2#y..#P#",
    "#...#.#.#.#",
    "#y.D#...#d#"])

floor(13, [
    "#####U#####",
    "#a.H.5.H.d#",
    "#.#H###H#.#",
    "#.#图###b#.#",
    "#5#######5#",
    "#.2.Y.Y.2.#",
    "###.#.#.###",
    "#p1.#D#.1p#",
    "#.###.###.#",
    "#y...1...y#",
    "###########"], {"图": "兽人图腾"},
    listeners=[("两只蜘蛛倒下，暗墙就打开了", [(1, 6), (9, 6)], [(3, 9), (3, 8), (7, 9), (7, 8)],
                "暗墙打开了，里面藏着什么？")])

floor(14, [
    "###########",
    "#U#.6.6.#r#",
    "#.Y.......#",
    "###.6.6.#.#",
    "#.#######.#",
    "#.#剑R.1.A.#",
    "#.#######.#",
    "#.2.y.y.2.#",
    "#.#######.#",
    "#P.......P#",
    "#####D#####"], {"剑": "银剑"})

floor(15, [
    "###########",
    "#D.2...#.c#",
    "###.##.#.##",
    "#M..#..Y..#",
    "#.#.#.###.#",
    "#d#4#.p#..#",
    "#.#.###.#7#",
    "#...Y.3...#",
    "#..####.#.#",
    "#U.ab..#.y#",
    "###########"],
    deal=(60, "红钥匙", 1))

floor(16, [
    "#U2.#y#.d.#",
    "#.a.Y.Y.7.#",
    "#...#.#...#",
    "##B#####Y##",
    "#...#.#...#",
    "#.3.B.Y.2.#",
    "#...#.#...#",
    "##Y##.##B##",
    "#...#..#..#",
    "#盾P.#yD#q.#",
    "###########"], {"盾": "银盾"})

floor(17, [
    "###########",
    "#D.......2#",
    "#########.#",
    "#.4...y..3#",
    "#.#######X#",
    "#.Ya.7.P#q#",
    "#.#.###.#E#",
    "#2#.#U#.###",
    "#.#.....#镐#",
    "#.#######.#",
    "#c........#"], {"镐": "破墙镐"})

floor(18, [
    "#####D#####",
    "#.#.#.#...#",
    "#.a.S.S.d.#",
    "#...#.##..#",
    "##Y##杰##Y##",
    "#.........#",
    "#.#WWW.c#.#",
    "#4#WWWWW#4#",
    "#.#.WWWW#.#",
    "#P...U....#",
    "###########"], {"杰": "杰克", "S": "黑色史莱姆"})

floor(19, [
    "#P.8.U.8.P#",
    "#.###Y###.#",
    "#.#a...d#.#",
    "#.#O....#.#",
    "#S###.###S#",
    "#.#P...P#.#",
    "#.#.#$#.#.#",
    "#.........#",
    "#.#.....#.#",
    "#y#p.D.p#y#",
    "###########"], {"S": "黑色史莱姆"},
    hint=["楼上的兽人酋长有 %d 点生命。没有兽人图腾的话，别去送死。" % stats("兽人酋长")[0],
          "有图腾，你的攻击翻倍，他的防御就算不了什么了。",
          "酋长屋前那两颗宝石是他的命根子。两颗都拿走的话，他会吹号叫来一名兽人战士守门。"])

floor(20, [
    "#####U#####",
    "#...#K#...#",
    "#.8.#.#.8.#",
    "#.........#",
    "##.#####.##",
    "#p.#...#.p#",
    "#..#...#..#",
    "#A.#...#.E#",
    "#.##...##.#",
    "#.........#",
    "#####D#####"],
    rawListeners=[{"name": "酋长的宝物被拿走，卫兵赶来了", "listenPoss": [{"x": 1, "y": 3}, {"x": 9, "y": 3}],
                   "conditions": [{"eventType": "PosNoME", "Pos": "1,3"}, {"eventType": "PosNoME", "Pos": "9,3"}],
                   "events": [{"eventType": "Insert", "Pos": "5,8", "Str": "兽人战士"},
                              {"eventType": "ShowLog", "Str": "号角声响起：一名兽人战士挡在了酋长门前！"}]}])



# ==== zone 3: 空中花园 (floors 21-30) =================================================================
floor(21, [
    "#D#########",
    "#..2a#..a.#",
    "#.###.#.#.#",
    "#.#O..1.#1#",
    "#.#######.#",
    "#1..Y.d.Y.#",
    "###.###.###",
    "#p.2#P#1.p#",
    "#.###B###.#",
    "#y.......y#",
    "#####U#####"],
    hint=["吸血鬼只怕十字架。拿不到圣十字架，就别去招惹它们。",
          "第25层没有楼梯能到。可第24层的角落里，有一座传送阵。",
          "毒蛇吸走的是你现有生命的一成——生命少的时候再去打它，最划算。"])

floor(22, [
    "#U..1..#.d#",
    "#.#.###.#.#",
    "#.#a.2..Y.#",
    "#1#.###.#.#",
    "#.Y.#$..#.#",
    "###.#.#M#2#",
    "#p..#.#.#.#",
    "#.###.#.###",
    "#y..2.Y...#",
    "#####.##p.#",
    "#####D#####"],
    deal=(120, "蓝钥匙", 2))

floor(23, [
    "###U#######",
    "#a.1..#.r.#",
    "#.###.#.#.#",
    "#.#剑R.Y.#.#",
    "#.#####.#5#",
    "#2..p..1..#",
    "####.####.#",
    "#c.Y..2#..#",
    "######.#.d#",
    "#y...1...##",
    "#####D#####"], {"剑": "骑士剑"})

floor(24, [
    "###########",
    "#U..3.#..y#",
    "###.#.#.2.#",
    "#阵.Y..1#..#",
    "#####.##.##",
    "#d.4...7..#",
    "#.#####.#.#",
    "#.2.y.#.#a#",
    "#.###.#.#.#",
    "#p..Y...#p#",
    "#####D#####"], {"阵": "传送阵"})

floor(25, [
    "#####U#####",
    "#A..#6#..E#",
    "#.3.#.#.3.#",
    "#...#.#...#",
    "##Y##.##Y##",
    "#.........#",
    "#.###十###.#",
    "#.#P....#.#",
    "#.#.....###",
    "#D.......p#",
    "###########"], {"十": "圣十字架"}, canNormalIn=False)

floor(26, [
    "#####D#####",
    "#...#.#...#",
    "#.7.Y.#.7.#",
    "#...#.#...#",
    "##Y##1##Y##",
    "#a..#.#..d#",
    "#.2.B.B.2.#",
    "#...#.#...#",
    "###Y#R#Y###",
    "#p..#盾#..U#",
    "###########"], {"盾": "骑士盾"})

floor(27, [
    "#D#########",
    "#.LLLLLLLE#",
    "#.#######.#",
    "#.#a.1.d#.#",
    "#.#.###.#.#",
    "#2#.#P#...#",
    "#.#.....#.#",
    "#.###Y###.#",
    "#.........#",
    "#y.p#U#p.y#",
    "###########"])

floor(28, [
    "#D...#...U#",
    "#.2.1#1.2.#",
    "#...###...#",
    "##Y#####Y##",
    "#.........#",
    "#.###M###.#",
    "#a.6...6.d#",
    "#.#######.#",
    "#P.Y.y.Y.P#",
    "#...#P##..#",
    "###########"],
    deal=(150, "大红宝石", 1))

floor(29, [
    "#####U#####",
    "#q..#7#...#",
    "#...#Y#...#",
    "#.4...#.4.#",
    "#...#O#...#",
    "##Y##.##Y##",
    "#.........#",
    "#.#A...E#.#",
    "#.#.....#.#",
    "#p.......p#",
    "#####D#####"],
    hint=["吸血鬼伯爵有 %d 点生命。有十字架，你的每一击都是平时的两倍。" % stats("吸血鬼伯爵")[0],
          "他的王座藏在树篱后面。守在两边的吸血鬼都倒下，树篱才会分开。",
          "他身边的两只吸血鬼也别小看，先把防御练上去。"])

floor(30, [
    "#####U#####",
    "#..3#K#3..#",
    "#.#..H..#.#",
    "#.#.#.#.#.#",
    "#q.......q#",
    "###.#.#.###",
    "#6.......6#",
    "#.###.###.#",
    "#A.......E#",
    "#####.#####",
    "#####D#####"],
    listeners=[("伯爵的两名吸血鬼倒下，树篱分开了", [(1, 4), (9, 4)], [(5, 8)], "树篱沙沙分开，伯爵的王座露了出来！")])



# ==== zone 4: 冰封王座 (floors 31-40) =================================================================
floor(31, [
    "#####D#####",
    "####...####",
    "###.1.1.###",
    "##a.#Y#.d##",
    "#.Y.#O#.Y.#",
    "#1..###..1#",
    "#.#######.#",
    "#.2.y.#.2.#",
    "###.###.###",
    "#p...U...p#",
    "###########"],
    hint=["龙族皮糙肉厚，硬拼很吃亏。第33层的红门后面有一枚屠龙之戒，戴上它，打龙的攻击力加倍。",
          "红钥匙就在那一层的右下角，别在路上把它浪费了。",
          "章鱼怪一回合打三下，防御不够的话，碰都别碰。"])

floor(32, [
    "#D#.....#U#",
    "#.#.###.#.#",
    "#.#.#$#.#.#",
    "#.#.#.#.#.#",
    "#.Y...1.Y.#",
    "###.#M#.###",
    "#a..#.#.#d#",
    "#.1.Y.Y.1.#",
    "#...#.#...#",
    "#P..#y#...#",
    "###########"],
    deal=(200, "红钥匙", 1))

floor(33, [
    "#U..4E#d#D#",
    "##.####.#.#",
    "#..5..#.#.#",
    "#.###.#.Y.#",
    "#.#戒R..1..#",
    "#.#####.###",
    "#2..Y...5.#",
    "###.#####.#",
    "#y..p.#...#",
    "#.#####.#r#",
    "###########"], {"戒": "屠龙之戒"})

floor(34, [
    "#####D#####",
    "#冰..#.#..a#",
    "#.1.Y.Y.1.#",
    "#...#.#...#",
    "#.5##5###.#",
    "#.........#",
    "#.5##5##5.#",
    "#...#.#...#",
    "#P.2#剑#2.E#",
    "#炸..#.#...#",
    "#U#########"], {"冰": "冰晶", "剑": "圣剑"})

floor(35, [
    "###########",
    "#D.#a.d#.U#",
    "#..#3.3#..#",
    "#..#...#..#",
    "#.##.3.##Y#",
    "#.3.....3.#",
    "#...3.#...#",
    "#.2.....2.#",
    "#...y.y...#",
    "#P.......P#",
    "###########"])

floor(36, [
    "#####D#####",
    "#.2.#.#.2.#",
    "#a..Y.Y..d#",
    "#...#.#...#",
    "##R##6##B##",
    "#盾.#...#..#",
    "#..#...#..#",
    "#.##...##.#",
    "#....#..#.#",
    "#y.2...2.y#",
    "#####U#####"], {"盾": "圣盾"})

floor(37, [
    "#D#######U#",
    "#.#...#.#7#",
    "#.#.###.#.#",
    "#.#.#E#.#.#",
    "#.#.#H#.#.#",
    "#.1.....1.#",
    "#.#.###.#.#",
    "#.#.#A#.#.#",
    "#.#.#H#.#.#",
    "#p..y.y..p#",
    "###########"],
    listeners=[("两只巨魔倒下，两面暗墙都打开了", [(2, 5), (8, 5)], [(5, 6), (5, 2)],
                "轰隆一声，两面暗墙同时打开了！")])

floor(38, [
    "########U##",
    "#.6.......#",
    "#.###.##Y##",
    "#a#M..#.4.#",
    "#.#.#.#.#.#",
    "#...#.....#",
    "###Y####.##",
    "#d..3..#..#",
    "#.####.#.p#",
    "#y...1...y#",
    "#####D#####"],
    deal=(300, "大蓝宝石", 1))

floor(39, [
    "#####U#####",
    "#E..#1#..A#",
    "#.2.#Y#.2.#",
    "#...#.#...#",
    "##Y#O..#Y##",
    "#....#....#",
    "#q#.....#q#",
    "#.#.#$#.#.#",
    "#...#.#...#",
    "#p.....#.p#",
    "#####D#####"],
    hint=["暗黑骑士无畏：你的攻击再高，他的攻击也会跟着涨到一样高。",
          "所以防御才是关键。去商店把防御练上去再来。",
          "听说他还念着当年的誓言：拿一把红钥匙给他，他肯卸下铠甲公平一战。红钥匙可不好找。"])

floor(40, [
    "#####U#####",
    "#q..#K#..q#",
    "#...#.#...#",
    "#.1.....1.#",
    "#...#.#...#",
    "##.##.##.##",
    "#A.......E#",
    "#...#.#...#",
    "#.6.#.#.6.#",
    "#.........#",
    "#####D#####"])



# ==== zone 5: 魔王殿 (floors 41-50) ===================================================================
floor(41, [
    "#D#######U#",
    "#.#.2...#.#",
    "#.#.#a#.#.#",
    "#.Y.#.#.Y.#",
    "#.#.....#.#",
    "#.#O.P.d#.#",
    "#.#######.#",
    "#.2.y.y.2.#",
    "#.#.###.#.#",
    "#p..1E1..圣#",
    "###########"],
    hint=["暗影幽灵会躲着你跑，把它逼进死角再打。它的魔法无视防御。"
          "还有：楼上一把钥匙也没有，上楼的路要开两扇黄门。钥匙只能向那里的商人买，四百金币三把——留够钥匙或金币再上去。",
          "黄金骑士所在的楼层，所有怪物都会抢先出手。先解决骑士，其余的怪物就好对付了。",
          "魔王也会抢先出手，一回合打两下。没有足够的防御和生命，别上第50层。"])

floor(42, [
    "#####U#####",
    "#a.1#.#...#",
    "#..Y#.#.d.#",
    "#.#.#.#Y###",
    "#.#...$...#",
    "#2#####M#.#",
    "#.Y...2.#.#",
    "###.###.#.#",
    "#.....Y.#p#",
    "#P#.#.#.1.#",
    "#####D#####"],
    deal=(400, "黄钥匙", 3))

floor(43, [
    "#U#######D#",
    "#.#.......#",
    "#.#.###.#.#",
    "#.#.#剑#.#.#",
    "#.#.#R#.#.#",
    "#3..4.4..3#",
    "#.#.#r#.#.#",
    "#.#.#.#.#.#",
    "#.#.....#.#",
    "#q.......q#",
    "###########"], {"剑": "龙剑"})

floor(44, [
    "#####D#####",
    "#p..#...#.#",
    "#.#.#.#.#.#",
    "#.#...#...#",
    "#.#####.###",
    "#...1.#.#a#",
    "##..#.#.#.#",
    "#y#.#...#d#",
    "#.#.###Y#.#",
    "#...#U..2.#",
    "###########"])

floor(45, [
    "###########",
    "#D..2...#U#",
    "#.#####.#.#",
    "#.#M..#.Y.#",
    "#.#.#.#.###",
    "#.Y.#.....#",
    "###.#####.#",
    "#d#.Y.p.#4#",
    "#.#####.#.#",
    "#.6.a.Y..y#",
    "###########"],
    deal=(500, "大蓝宝石", 2))

floor(46, [
    "#####D#####",
    "#.5.#.#...#",
    "#...Y.Y...#",
    "#.#.#.#.#.#",
    "#.#.#6#.#.#",
    "#r#..R..#d#",
    "#.#.#盾#.#.#",
    "#.#.###.#.#",
    "#.2.....2.#",
    "#p..y2...p#",
    "#####U#####"], {"盾": "龙盾"})

floor(47, [
    "#D#.....#U#",
    "#.#.#4#.#.#",
    "#.#.#.#.#.#",
    "#.Y.6.6.Y.#",
    "#.#.#.#.#.#",
    "#4#.#A#.#4#",
    "#.#.....#.#",
    "#.#2#E#2#.#",
    "#.........#",
    "#P......#.#",
    "###########"])

floor(48, [
    "#####U#####",
    "#p..#.#.3.#",
    "#.#.#.#.#.#",
    "#.#6..Y...#",
    "#.######y##",
    "#...4...#d#",
    "###.###.#.#",
    "#a#.#.Y...#",
    "#.#.#.###.#",
    "#...#...2.#",
    "#####D#####"])

floor(49, [
    "#####U#####",
    "#F.7#.#p..#",
    "#...#.Y.#.#",
    "#.#.#.#.#.#",
    "#.#O#.###$#",
    "#.......6.#",
    "#.#######.#",
    "#.3.A.#.E.#",
    "####.##.###",
    "#p..2...y.#",
    "#####D#####"],
    hint=["魔王就在楼上。他有 %d 点生命、%d 点攻击、%d 点防御。" % stats("魔王"),
          "他抢先出手，每回合打两下。图鉴里那个数字比你的生命少，才能上去。",
          "可别以为打倒他就结束了：他的躯壳下还藏着真身，比躯壳更凶。把圣水留到那时候吧。",
          "公主在等你。去吧，勇者！"])

floor(50, [
    "#####公#####",
    "#...#K#...#",
    "#.7.....7.#",
    "#...#.#...#",
    "##.##.##.##",
    "#P.......P#",
    "#...#.#...#",
    "#A.4.#.4.E#",
    "#...#.#...#",
    "#.........#",
    "#####D#####"], {"公": "公主"}, banJump=True, banQuickShop=True)


# ==== building the records ===========================================================================
def zone_of(number):
    return min(4, (number - 1) // 10)


def floors():
    records = []
    for number in sorted(FLOORS):
        rows, extra, fields = FLOORS[number]
        name, wall, music, monsters, boss = ZONES[zone_of(number)]
        legend = dict(COMMON_LEGEND)
        legend["#"] = wall
        legend.update({str(i + 1): tile for i, tile in enumerate(monsters)})
        legend["K"] = boss
        legend.update(extra)
        listeners = tower_kit.listener_records(fields) + fields.get("rawListeners", [])
        bgm = "Audio/BGM/boss" if number % 10 == 0 else music
        records.append(tower_kit.floor_record(number, rows, legend, fields, zone_of(number) + 1, bgm,
                                              GLOBAL["playerAttributes"]["cellPos"], listeners))
    return records






def characters():
    old_man = []
    merchant = []
    for number in sorted(FLOORS):
        fields = FLOORS[number][2]
        if "hint" in fields:
            old_man.append(tower_kit.hint_dialogue(f"智者{number}", "智者", number, fields["hint"]))
        if "deal" in fields:
            price, tile, count = fields["deal"]
            offer = f"嘿，勇者！{price} 枚金币，换我 {count} {tower_kit.measure_word(tile)}{tile}，怎么样？"
            merchant.append(tower_kit.deal_dialogue(f"行商{number}", "行商", number, offer, price,
                                                    tower_kit.props(tile, count), "行商收起金币，消失在阴影里"))
    return [
        {"tileID": "智者", "tileIndex": 1001, "showName": "老人", "icon": "Sprites/Npcs/old_man",
         "animSprites": ["Sprites/Npcs/old_man_0", "Sprites/Npcs/old_man_1"], "elementType": "Npc",
         "ArrivedEvents": [{"eventType": "DialogueNpc"}], "npcAttributes": {"dialogs": old_man}},
        {"tileID": "行商", "tileIndex": 1002, "showName": "商人", "icon": "Sprites/Npcs/merchant",
         "animSprites": ["Sprites/Npcs/merchant_0", "Sprites/Npcs/merchant_1"], "elementType": "Npc",
         "ArrivedEvents": [{"eventType": "DialogueNpc"}], "npcAttributes": {"dialogs": merchant}},
    ]


BOSS_WORDS = {
    "骷髅队长": ["站住！第十层由我骷髅队长把守。", "想上去？先问问我的剑！"],
    "兽人酋长": ["人类……你杀了我那么多族人。", "今天，我要用你的头骨祭奠他们！"],
    "吸血鬼伯爵": ["多么甘美的血的气味……", "勇者，跪下吧，成为我永远的仆人。"],
    "暗黑骑士": ["我也曾是一名勇者，也曾发誓要救出公主。", "可魔王的力量无人能敌……让我看看，你是否不同。"],
    "魔王": ["你竟然真的走到了这里。", "公主就在我身后。来吧，勇者——让这一切结束！"],
}

# What each boss says when he falls.
BOSS_LAST_WORDS = {
    "骷髅队长": "骨头……散了……楼上的兽人酋长，会替我报仇……",
    "兽人酋长": "部落的号角……再也不会为我吹响了……",
    "吸血鬼伯爵": "黎明……我已经三百年没见过黎明了……",
    "暗黑骑士": "原来……我等的就是你。替我，救出她。",
    "魔王": "哈哈……你以为这就是我的全部力量吗？",
}

# Base's own monsters: the forms a boss takes in the middle of his fight (tile, index, picture,
# hp, atk, def, coin, abilities), as the rows of common_mod.MONSTERS.
BOSS_FORMS = [
    # The dark knight without his armour, for a red key.
    ("卸甲的暗黑骑士", 1020, "knight_dark", 8000, 680, 200, 220, [("Dauntless", "")]),
    # The demon lord's true shape, which stands up where his first one falls.
    ("魔王真身", 1021, "demon_lord", 700, 1050, 420, 0, []),
]
# Where each boss stands (his floor's drawing puts him at (5, 9)).
BOSS_CELL = "5,9"




def story_elements():
    fairy_pages = [
        {"Pawn": "引路仙子", "content": "勇者，你终于醒了！魔王把公主抓到了这座塔的第50层。"},
        {"Pawn": "引路仙子", "content": "这本怪物图鉴送给你。怪物头上的数字，就是和它战斗要损失的生命。",
         "gameEvent": [{"eventType": "GetProp", "Str": "怪物图鉴"},
                       {"eventType": "ChangeGameSetting", "Key": "ShowDanmage", "Str": "True", "Value": 0},
                       {"eventType": "AddPlayerFlags", "Key": "仙子", "Str": "1"}]},
        {"Pawn": "引路仙子", "content": "门要用钥匙打开。有的门后面还藏着钥匙——先开哪扇门，可要想清楚哦。"},
        {"Pawn": "引路仙子", "content": "以后再来找我，我可以用法力帮你变强。去吧！"},
    ]
    jack_pages = [
        {"Pawn": "杰克", "content": "嘘——别出声！我是盗贼杰克，也被关在隔壁。"},
        {"Pawn": "杰克", "content": "他们把你的剑和盾扔在墙角，我顺手替你摸回来了。伤口可还得你自己撑着。",
         "gameEvent": [{"eventType": "AddATK", "Value": 90, "Switch2": True},
                       {"eventType": "AddDEF", "Value": 90, "Switch2": True},
                       {"eventType": "AddHP", "Value": 400, "Switch2": True}]},
        {"Pawn": "杰克", "content": "我这就撬开铁门。后会有期！",
         "gameEvent": [{"eventType": "Clean", "Pos": "3,2", "Value": 2},
                       {"eventType": "Clean", "Pos": "4,3", "Value": 0},
                       {"eventType": "AddPlayerFlags", "Key": "杰克", "Str": "1"}]},
    ]
    jack_again = [
        {"Pawn": "杰克", "content": "哟，勇者！又见面了。这一层的门，守卫的钥匙都在我兜里。"},
        {"Pawn": "杰克", "content": "两把黄钥匙、一把蓝钥匙，拿去吧。这条近路我也替你打通了！",
         "gameEvent": [{"eventType": "AddYellowKey", "Value": 2, "Switch2": True},
                       {"eventType": "AddBlueKey", "Value": 1, "Switch2": True},
                       {"eventType": "Clean", "Pos": "5,6", "Value": 0}]},
    ]
    records = [
        tower_kit.npc("引路仙子", 1010, "Npcs/fairy", [
            {"dialogName": "仙子的指引", "dialogItems": fairy_pages},
            {"dialogName": "精灵强化", "dialogItems": common_mod.enhancement_pages("引路仙子"),
             "startConditions": [{"eventType": "ContainsPlayerFlags", "Str": "仙子"}]}], name="仙子"),
        tower_kit.npc("杰克", 1011, "Npcs/thief", [
            {"dialogName": "杰克越狱", "startConditions": tower_kit.on_floor(2), "dialogItems": jack_pages},
            {"dialogName": "杰克报恩", "startConditions": tower_kit.on_floor(18), "dialogItems": jack_again}],
            name="盗贼杰克"),
        tower_kit.npc("魔王的爪牙", 1012, "Monsters/demon", [], name="魔王的爪牙"),
        {"tileID": "传送阵", "tileIndex": 1014, "showName": "传送阵", "icon": "Sprites/Terrain/portal",
         "elementType": "Terrain", "canPass": True, "passWeight": 1,
         "EnterEvents": [{"eventType": "ShowLog", "Str": "传送阵发出耀眼的光……"},
                         {"eventType": "SetLayer", "Value": 25, "Pos": "5,1"}]},
        {"tileID": "陷阱", "tileIndex": 1013, "showName": "陷阱", "showAlpha": 0, "elementType": "Terrain",
         "canPass": True, "passWeight": 1,
         "EnterEvents": [{"eventType": "Clean", "Pos": "-2,-2", "Value": 1}, {"eventType": "PlayStop"},
                         {"eventType": "StartDialogue", "Str": "魔王的埋伏"}]},
    ]
    records += boss_records()
    return records


def boss_form(row):
    record = common_mod.monster_record(row)
    record["monsterAttributes"]["CannotSpeedKill"] = True
    return record


def last_words(name, pawn, text, leaves):
    """A boss's words after his fight; a monster with words after the fight stays on his cell
    until they clear him (`leaves`), or until his victory events put his next form there."""
    page = {"Pawn": pawn, "content": text}
    if leaves:
        page["gameEvent"] = [{"eventType": "Clean", "Pos": "-1,-1", "Value": 0}]
    return {"dialogName": f"{name}的遗言", "dialogItems": [page]}


def boss_records():
    """The five bosses (Common's monsters with their words, fights and endings) and their forms."""
    records = []
    for row in common_mod.MONSTERS:
        tile = row[0]
        if tile not in BOSS_WORDS:
            continue
        record = common_mod.monster_record(row)
        pages = [{"Pawn": tile, "content": text} for text in BOSS_WORDS[tile]]
        attributes = record["monsterAttributes"]
        attributes["CannotSpeedKill"] = True
        attributes["hp"] = BOSS_HP.get(tile, attributes["hp"])
        if tile == "暗黑骑士":
            pages[-1].update(hasOption=True, playerOptions=[
                {"name": "拔剑", "selectEvents": [{"eventType": "Battle", "Switch": True}, {"eventType": "EndDialogue"}]},
                {"name": "交出一把红钥匙，请他卸下铠甲",
                 "selectConditions": [{"eventType": "RedKeyMoreThan", "Value": 1}], "notice": "没有红钥匙",
                 "selectEvents": [{"eventType": "AddRedKey", "Value": -1},
                                  {"eventType": "Insert", "Pos": BOSS_CELL, "Str": "卸甲的暗黑骑士"},
                                  {"eventType": "ShowLog", "Str": "暗黑骑士收下钥匙，卸下了沉重的铠甲"},
                                  {"eventType": "EndDialogue"}]}])
            pages[-1]["content"] += "……或者，拿一把红钥匙来换：我卸下铠甲，和你公平一战。"
        else:
            pages[-1]["gameEvent"] = [{"eventType": "Battle", "Switch": True}]
        attributes["beforeBattle"] = [{"dialogName": f"{tile}的挑战", "dialogItems": pages}]
        attributes["afterBattle"] = [last_words(tile, tile, BOSS_LAST_WORDS[tile], tile != "魔王")]
        if tile == "魔王":
            attributes["onVictory"] = [{"eventType": "Insert", "Pos": BOSS_CELL, "Str": "魔王真身"},
                                       {"eventType": "ShowLog", "Str": "魔王的躯壳裂开，真身站了起来！"}]
        else:
            attributes["onVictory"] = [{"eventType": "ShowLog", "Str": f"{tile}倒下了，通往上层的路打开了"}]
        records.append(record)
    unarmoured = boss_form(BOSS_FORMS[0])
    unarmoured["monsterAttributes"]["afterBattle"] = [
        last_words("卸甲骑士", "卸甲的暗黑骑士", BOSS_LAST_WORDS["暗黑骑士"], True)]
    unarmoured["monsterAttributes"]["onVictory"] = [{"eventType": "ShowLog", "Str": "暗黑骑士倒下了，通往上层的路打开了"}]
    true_form = boss_form(BOSS_FORMS[1])
    true_form["monsterAttributes"]["beforeBattle"] = [{"dialogName": "魔王真身的挑战", "dialogItems": [
        {"Pawn": "魔王真身", "content": "这才是我真正的样子。你的生命，还剩多少？",
         "gameEvent": [{"eventType": "Battle", "Switch": True}]}]}]
    # After the fight's damage numbers have faded, the princess speaks, and her last page wins.
    true_form["monsterAttributes"]["onVictory"] = [{"eventType": "StartDialogue", "Str": "公主的话", "Delay": 1.5}]
    return records + [unarmoured, true_form]


def dialogues():
    return {"dialogStructs": [
        {"dialogName": "公主的话", "dialogItems": [
            {"Pawn": "公主", "content": "勇者……是你吗？我在这里等了好久好久。"},
            {"Pawn": "公主", "content": "塔里的每一扇门、每一声怒吼，我都听见了。谢谢你没有放弃。"},
            {"Pawn": "公主", "content": "我们回家吧。", "gameEvent": [{"eventType": "ShowStory", "Str": "Win"}]}]},
        {"dialogName": "魔王的埋伏", "dialogItems": [
            {"Pawn": "魔王的爪牙", "content": "哈哈哈！又一个自不量力的勇者。"},
            {"Pawn": "魔王的爪牙", "content": "把他的装备扒了，扔进二楼的牢房！",
             "gameEvent": [{"eventType": "ToJail"}]}]},
    ]}








def stories():
    return {
        "Die": tower_kit.die_story("勇者倒下了……", "塔里的怪物又多了一副骸骨。\n公主仍在第50层等待着。"),
        "Win": tower_kit.win_story("魔王倒下了", [
            ("黑色的雾气散去，塔顶透进了第一缕阳光。", 200),
            ("公主从王座后走了出来：", 120),
            ("“勇者，我就知道你一定会来。”", 80),
            ("五十层的石阶、钥匙与伤痕，", 0),
            ("都成了回家路上的故事。", -40)]),
    }
