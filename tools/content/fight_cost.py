"""The hit points a fight costs the hero, as the game's battle prediction (the handbook's loss
column) computes it for a hero without abilities, crits or dodges.

The content tools price monsters with it; test_tools.py holds it against the game's handbook.
"""

import math


def lends_first_strike(monster):
    """True when `monster` holds the first-strike halo, the "Halo" ability with the argument
    "Sente": the game then lets every monster of its floor strike first. A halo of any other
    argument lends nothing."""
    return dict(monster[7]).get("Halo") == "Sente"


def predicted_cost(hero_atk, hero_def, hero_hp, monster, floor_strikes_first=False):
    """The hero's loss against `monster`, a row of common_mod.MONSTERS or of the same shape
    (tile, index, picture, hp, atk, def, coin, abilities), or None when the hero cannot hurt it.
    `floor_strikes_first` is the first-strike halo a monster of the floor lends every monster."""
    _, _, _, hp, atk, df, _, abilities = monster[:8]
    names = dict(abilities)
    if "Solid" in names:
        df = max(df, hero_atk - 1)
    if "Dauntless" in names:
        atk = max(atk, hero_atk)
    to_monster = hero_atk - df
    to_hero = max(0, atk - (0 if "MagicAttack" in names else hero_def))
    if to_monster <= 0:
        return None
    combo = max(1, int(names.get("Combo", "1")))
    turns = math.ceil(hp / to_monster)
    strikes_first = floor_strikes_first or lends_first_strike(monster)
    strikes = turns if strikes_first else turns - 1
    before = int(names.get("FixedDamage", "0")) + round(hero_hp * int(names.get("PercentageDamage", "0")) / 100)
    return before + to_hero * combo * strikes
