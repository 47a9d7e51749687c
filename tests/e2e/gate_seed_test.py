"""The parental gate's sums, launch after launch: without --seed they differ from one launch to the
next, so a child cannot learn them; with --seed they repeat, for tests and replays."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from driver import Game, check, exe_from_argv, tap  # noqa: E402

PRIVACY = (-6.75, -4.25)
SETTINGS = (0.55, -3.0)
exe = exe_from_argv()


def first_sums(*args, count=3):
    """The sums the gate asks first in one launch: it is opened from the privacy panel's Settings
    and closed with the back key, `count` times."""
    game = Game(exe, *args)
    try:
        game.ok("wait 5")
        tap(game, *PRIVACY)
        sums = []
        for _ in range(count):
            tap(game, *SETTINGS)
            game.ok("wait 0.5")  # a button takes no new press until its own press has played out
            gate = game.ok("ads")["gate"]
            check(gate["open"], f"Settings opens the gate: {gate}")
            sums.append(gate["sum"])
            game.ok("back")
            game.ok("step 2")
            check(not game.ok("ads")["gate"]["open"], "the back key closes the gate")
        return sums
    finally:
        check(game.close() == 0, "the game exits cleanly")


# Three sums in a row are the same in two launches about once in 40,000 when they follow the clock.
launches = [first_sums() for _ in range(2)]
check(launches[0] != launches[1], f"without --seed each launch asks other sums: {launches}")
seeded = [first_sums("--seed", "7") for _ in range(2)]
check(seeded[0] == seeded[1], f"with --seed the sums repeat: {seeded}")
print("PASS", launches, seeded)
