#!/usr/bin/env python3
"""Writes assets/scenes/Level1.json .. Level30.json from the table below.

Every level is the one battle layout (prefabs/battle/layout.json) with a few overrides: the
starting gold, the reward, the enemy arrows' tier and up to four waves. A wave is one
EnemySpawner: (enemy template, how many, releases per second, seconds before the first).
Run it after changing the table; the level files are committed.
"""
import json
import os

LEVELS = [
    # gold, reward, enemy arrow tier 0..2, waves
    (300, 150, 0, [("grunt", 6, 0.25, 2)]),
    (300, 140, 0, [("grunt", 8, 0.28, 2), ("knight", 2, 0.1, 20)]),
    (320, 180, 0, [("grunt", 10, 0.3, 2), ("knight", 3, 0.12, 15)]),
    (320, 220, 0, [("grunt", 10, 0.3, 2), ("knight", 4, 0.14, 12), ("brute", 1, 0.1, 40)]),
    (340, 260, 0, [("grunt", 12, 0.32, 2), ("knight", 5, 0.15, 10), ("brute", 2, 0.05, 30)]),
    (340, 300, 0, [("grunt", 12, 0.35, 2), ("knight", 6, 0.16, 8), ("brute", 3, 0.06, 25)]),
    (360, 340, 0, [("grunt", 14, 0.35, 2), ("knight", 6, 0.16, 8), ("archer", 3, 0.07, 20),
                    ("brute", 3, 0.06, 30)]),
    (360, 380, 0, [("grunt", 16, 0.4, 2), ("knight", 9, 0.19, 8), ("archer", 5, 0.08, 15),
                    ("brute", 5, 0.07, 25)]),
    (380, 420, 0, [("grunt", 17, 0.42, 2), ("knight", 9, 0.21, 6), ("archer", 6, 0.09, 12),
                    ("brute", 5, 0.08, 20)]),
    (400, 560, 0, [("grunt", 41, 0.43, 2), ("knight", 25, 0.22, 6), ("archer", 14, 0.11, 12),
                    ("ogre", 4, 0.11, 60)]),
    (400, 500, 0, [("grunt", 20, 0.47, 2), ("knight", 13, 0.24, 6), ("archer", 8, 0.12, 10),
                    ("caster1", 3, 0.08, 25)]),
    (420, 540, 0, [("knight", 16, 0.28, 2), ("brute", 8, 0.12, 10), ("archer", 8, 0.13, 10),
                    ("caster1", 6, 0.09, 20)]),
    (420, 580, 0, [("grunt_elite", 14, 0.36, 2), ("knight", 14, 0.26, 6), ("archer", 8, 0.13, 10),
                    ("caster2", 6, 0.09, 20)]),
    (440, 620, 0, [("grunt_elite", 17, 0.39, 2), ("brute", 12, 0.15, 8), ("caster1", 6, 0.11, 12),
                    ("caster2", 6, 0.11, 24)]),
    (440, 660, 0, [("knight", 32, 0.37, 2), ("brute", 19, 0.15, 8), ("archer", 19, 0.15, 10),
                    ("ogre", 7, 0.05, 40)]),
    (460, 800, 1, [("grunt_elite", 37, 0.44, 2), ("knight_elite", 16, 0.18, 10),
                    ("caster2", 14, 0.13, 12), ("caster3", 11, 0.08, 30)]),
    (460, 850, 1, [("knight_elite", 21, 0.3, 2), ("brute", 17, 0.16, 8),
                    ("archer_elite", 9, 0.12, 10), ("caster3", 11, 0.11, 20)]),
    (480, 900, 1, [("grunt_elite", 64, 0.48, 2), ("brute", 42, 0.19, 8),
                    ("caster1_elite", 21, 0.13, 12), ("ogre", 15, 0.06, 35)]),
    (480, 940, 1, [("knight_elite", 12, 0.33, 2), ("brute_elite", 9, 0.15, 8),
                    ("archer_elite", 4, 0.14, 10), ("caster3", 6, 0.13, 18)]),
    (500, 1150, 1, [("grunt_elite", 41, 0.53, 2), ("knight_elite", 26, 0.33, 6),
                     ("caster4", 14, 0.13, 15), ("ogre", 12, 0.08, 30)]),
    (500, 1040, 1, [("knight_elite", 21, 0.37, 2), ("brute_elite", 12, 0.17, 8),
                     ("caster2_elite", 6, 0.14, 12), ("caster4", 6, 0.13, 22)]),
    (520, 1080, 1, [("grunt_elite", 40, 0.55, 2), ("brute_elite", 20, 0.21, 8),
                     ("archer_elite", 16, 0.21, 10), ("ogre", 8, 0.1, 28)]),
    (520, 1130, 1, [("knight_elite", 22, 0.42, 2), ("brute_elite", 14, 0.2, 8),
                     ("caster3_elite", 6, 0.18, 12), ("caster4", 6, 0.15, 20)]),
    (540, 1170, 1, [("grunt_elite", 48, 0.65, 2), ("knight_elite", 33, 0.43, 6),
                     ("caster4", 14, 0.17, 12), ("caster5", 9, 0.09, 30)]),
    # From 25 on stormcallers stand beyond the reach of the tower's shooters: only units sent
    # out along the lane reach them, so the capped tower kinds alone cannot clear such a level.
    (540, 1220, 2, [("brute_elite", 20, 0.27, 2), ("archer_elite", 16, 0.25, 8),
                     ("stormcaller", 4, 0.1, 20), ("ogre_elite", 3, 0.07, 35)]),
    (560, 1640, 2, [("knight_elite", 26, 0.48, 2), ("brute_elite", 16, 0.27, 8),
                     ("caster4_elite", 9, 0.19, 12), ("stormcaller", 3, 0.1, 20)]),
    (560, 1700, 2, [("grunt_elite", 58, 0.77, 2), ("ogre_elite", 12, 0.11, 20),
                     ("archer_elite", 35, 0.31, 8), ("stormcaller", 3, 0.12, 16)]),
    # 28 and 30 open with their first wave packed: a thin army of strong units lets it through
    # to the tower, a broad one holds it.
    (580, 1770, 2, [("knight_elite", 34, 0.9, 2), ("brute_elite", 23, 0.28, 8),
                     ("caster3_elite", 16, 0.21, 10), ("stormcaller", 3, 0.08, 20)]),
    # 29: the grunts arrive packed, 1.9 a second (2 walls a thin army); stormcallers behind them.
    (580, 1820, 2, [("grunt_elite", 67, 1.9, 2), ("knight_elite", 46, 0.61, 6),
                     ("ogre_elite", 14, 0.13, 20), ("stormcaller", 4, 0.1, 16)]),
    (600, 2240, 2, [("brute_elite", 19, 0.8, 2), ("ogre_elite", 11, 0.12, 12),
                     ("caster4_elite", 14, 0.23, 14), ("stormcaller", 3, 0.12, 14)]),
]


def level(n, gold, reward, arrows, waves):
    sets = {
        "Managers/LevelManager:LevelManager": {"myGold": gold, "reward": reward},
        "Managers/Pools/ObjectPoolEnemy:ObjectPoolEnemy": {"enemyArcherlevel": arrows},
        "HUD/LevelTitle:Text": {"text": f"Level {n}"},
    }
    for i in range(4):
        enemy, count, rate, delay = waves[i] if i < len(waves) else ("grunt", 0, 0.2, 0)
        sets[f"Waves/Wave{i + 1}:EnemySpawner"] = {
            "enemyPrefab": {"prefab": f"enemies/{enemy}"}, "enemyCounter": count, "fireRate": rate,
            "fireCountdown": delay}
    return {"name": f"Level{n}", "objects": [{"instance": "battle/layout", "name": "Battle", "set": sets}]}


def dump(scene):
    lines = ['{"name": %s, "objects": [' % json.dumps(scene["name"]),
             '  {"instance": "battle/layout", "name": "Battle", "set": {']
    sets = scene["objects"][0]["set"]
    body = ["    %s: %s" % (json.dumps(k), json.dumps(v)) for k, v in sets.items()]
    lines.append(",\n".join(body))
    lines.append("  }}]}")
    return "\n".join(lines) + "\n"


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "scenes")
    for n, row in enumerate(LEVELS, 1):
        with open(os.path.join(root, f"Level{n}.json"), "w") as f:
            f.write(dump(level(n, *row)))


if __name__ == "__main__":
    main()
