"""The back key through the driver's `back`, as an Android user presses it: in each scene, with
each thing that can lie on top open, one press closes that one thing and nothing else; with
nothing open a level goes home and the level select to the menu. Each row is a fresh run."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from driver import Game, check, exe_from_argv, step_until, tap  # noqa: E402

PLAY = (-0.4, -1.58)
PRIVACY = (-6.75, -4.25)
SETTINGS = (0.55, -3.0)
RESET = (0.0, -1.1)


def key_at(digit):
    """The gate's key for a digit, in the menu's world units (15 x 10 on screen)."""
    slot = 9 if digit == 0 else digit - 1
    fx = 0.22 + 0.115 * (slot % 5) + 0.05
    fy = (0.52 if slot < 5 else 0.7) + 0.075
    return (fx - 0.5) * 15, (0.5 - fy) * 10


def press(game, x, y):
    tap(game, x, y)
    game.ok("wait 0.5")  # a button takes no new press until its own press has played out


def shown(game, path):
    a = game.ok(f'obj "{path}"')
    return bool(a.get("found") and a.get("active"))


def state(game):
    """What the child sees open."""
    dialog = game.ok('obj "ExitDialog"')
    boxcol = game.ok('obj "boxcol"')
    ads = game.ok("ads")
    return {
        "scene": game.ok("scene")["scene"],
        "exit dialog": bool(dialog.get("found") and dialog["pos"][0] < 1),
        "privacy": shown(game, "PrivacyPanel"),
        "gate": ads["gate"]["open"],
        "corner": shown(game, "ParentsCorner/Panel"),
        "question": shown(game, "ParentsCorner/Panel/Confirm"),
        "ad": ads["interstitial"] == "showing",
        "rate prompt": shown(game, "RatePanelNotNow"),
        "boxcol": bool(boxcol.get("found") and boxcol["enabled"].get("BoxCollider", False)),
    }


def menu(game):
    game.ok("wait 6")  # the splash and the menu's fly-in


def exit_dialog(game):
    menu(game)
    game.ok("back")
    game.ok("wait 0.5")


def privacy(game):
    menu(game)
    press(game, *PRIVACY)


def gate(game):
    privacy(game)
    press(game, *SETTINGS)


def corner(game):
    gate(game)
    for d in str(game.ok("ads")["gate"]["answer"]):
        press(game, *key_at(int(d)))


def question(game):
    corner(game)
    press(game, *RESET)


def level_select(game):
    menu(game)
    press(game, *PLAY)
    step_until(game, lambda: game.ok("ads")["interstitial"] == "showing", 300, "the intro's interstitial")


def level_select_past_ad(game):
    level_select(game)
    game.ok("back")  # the ad
    game.ok("wait 0.5")


def rate_prompt(game):
    for key in ("rate.sessions", "rate.events"):
        game.ok(f"setpref {key} 5")
    game.ok("setpref rate.playSeconds 1000")
    game.ok("load Decoration")
    game.ok("wait 1")


def level(name):
    def reach(game):
        game.ok(f"load {name}")
        game.ok("wait 1")
    return reach


HOME = {"scene": "1Mainmenu", "exit dialog": False, "privacy": False, "gate": False, "corner": False,
        "question": False, "ad": False, "rate prompt": False, "boxcol": False}

# name, how the child gets there, the one change the back key makes (a dict to merge, or HOME)
ROWS = [
    ("menu opens the exit dialog", menu, {"exit dialog": True}),
    ("the exit dialog again is No", exit_dialog, {"exit dialog": False}),
    ("the privacy panel closes", privacy, {"privacy": False}),
    ("the gate closes, the privacy panel stays", gate, {"gate": False}),
    ("the parents' corner closes to the privacy panel", corner, {"corner": False}),
    ("the reset question closes to the corner", question, {"question": False}),
    ("the level select's intro ad closes", level_select, {"ad": False}),
    ("the level select goes to the menu", level_select_past_ad, HOME),
    ("the lawn goes home", level("Ground"), HOME),
    ("the cleaning level goes home", level("Cleaning"), HOME),
    ("the repair level goes home", level("Repairing"), HOME),
    ("the decoration level goes home", level("Decoration"), HOME),
    ("the delivery level goes home", level("Delivery"), HOME),
    ("the rate prompt is Not now and unblocks the level", rate_prompt, {"rate prompt": False, "boxcol": False}),
]


def main():
    exe = exe_from_argv()
    for name, reach, change in ROWS:
        game = Game(exe, "--ads", "fill")
        try:
            reach(game)
            before = state(game)
            expected = dict(HOME) if change is HOME else {**before, **change}
            check(expected != before, f"{name}: the row changes something")
            game.ok("back")
            game.ok("wait 0.6")  # the dialog's slide
            after = state(game)
            check(after == expected, f"{name}: expected {expected}, got {after}")
            if name.startswith("the rate prompt"):
                check(game.ok("pref rate.events")["value"] == 0, "Not now starts the prompt's counters again")
                check(game.ok("pref rate.done")["value"] == 0, "and rates nothing")
            print("ok:", name)
        finally:
            code = game.close()
        check(code == 0, f"{name}: the game exits cleanly ({code})")
    print("PASS")


if __name__ == "__main__":
    main()
