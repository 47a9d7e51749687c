"""The decoration level played through the automation driver the way a child plays it: each
sticker dragged from the sheet onto its place on the playground, the present tapped, then the end
buttons. A second visit finds the rate prompt due: the level waits behind it until a grown-up
answers "not now", and then plays as before."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from driver import Game, check, exe_from_argv, glide, play_session, tap  # noqa: E402

STICKERS = ["Flag", "Star", "Heart", "Flower", "Balloons"]
NOT_NOW = (1.95, -1.7)  # the prompt's "Not now", in world units of the level's camera


def count(game):
    return game.ok("static DecorObj.Drag_Count")["value"]


def boxcol_on(game):
    return game.obj("boxcol")["enabled"]["BoxCollider"]


def place(game, name):
    x, y, _ = game.obj(f"Stickers/{name}")["pos"]
    mx, my, _ = game.obj(f"Marks/P{name}")["pos"]
    glide(game, x, y, mx, my)
    check(not game.obj(f"Stickers/{name}")["active"], f"{name} sticks on its place")
    check(game.ok(f'field "Marks/P{name}" Sprite.color')["value"][3] == 1.0, f"{name} shows on the playground")
    game.ok("release")
    game.ok("step")


def decorate(game, shots, tag):
    """Every sticker and the present; returns once the end buttons are in."""
    for i, name in enumerate(STICKERS):
        place(game, name)
        check(count(game) == i + 1, f"{name} is decoration {i + 1}")
        if i == 2:
            game.ok(f"shot {shots}/{tag}_2_stickers.png")
    check(game.obj("Bar")["found"], "the sheet stays until the last decoration")
    check(not game.obj("Garland")["found"], "the party flags wait in the present")
    x, y, _ = game.obj("Decor")["pos"]
    tap(game, x, y, settle=20)
    check(count(game) == 6, "the present is the sixth decoration")
    check(game.obj("Garland")["found"], "the present strings the party flags")
    check(game.ok('field "Decor" Sprite.color')["value"][3] == 0.0, "and is gone")
    check(not game.obj("Bar")["found"], "the sheet is put away")
    game.ok("wait 3")
    nx, ny, _ = game.obj("NextBtn")["pos"]
    check(abs(nx - 4.24) < 1e-3 and abs(ny + 0.29) < 1e-3, f"the end buttons came in: {nx} {ny}")
    game.ok(f"shot {shots}/{tag}_3_done.png")


def first_visit(game, shots):
    game.ok("step")
    check(game.ok("scene")["scene"] == "Decoration", "the level is open")
    check(game.ok('obj "Playground/CandyShop/Trays"')["children"][0] == "Pink" and game.obj("Pink")["found"],
          "no colour chosen in this run: the cart wears the first colour")
    check(not boxcol_on(game), "the prompt is not due on a fresh install: nothing blocks the level")
    game.ok("wait 1")
    game.ok(f"shot {shots}/decor_1_start.png")

    # A sticker let go away from its place goes back onto the sheet.
    x, y, _ = game.obj("Stickers/Star")["pos"]
    game.ok(f"press {x} {y}")
    game.ok("step")
    game.ok("move 0 -1")
    game.ok("step 3")
    check(game.ok('field "Marks/PStar" Sprite.color')["value"][3] == 0.5, "its place shows while it is held")
    game.ok("release")
    game.ok("step")
    check(game.obj("Stickers/Star")["pos"] == [x, y, 0.0], "it jumps back onto the sheet")

    decorate(game, shots, "decor")
    game.ok("log")
    rx, ry, _ = game.obj("NextBtn/Replay")["pos"]
    tap(game, rx, ry, settle=20)
    game.ok("step 5")
    scene = game.ok("scene")
    check(scene["index"] == 1, f"Replay loads build index 1: {scene}")
    check(game.ok("pref rate.events")["value"] == 1, "Replay counts one event for the rate prompt")
    errors = [ln for ln in game.ok("log")["lines"] if ln.startswith("error: ")]
    check(not errors, f"no error lines: {errors}")


def prompt_visit(exe):
    """The prompt is due: it blocks the level until it is answered, then the level plays."""
    import tempfile
    shots = tempfile.mkdtemp(prefix="decor-prompt-shots-")
    game = Game(exe, "--scene", "Decoration")
    try:
        for key, value in (("rate.sessions", 5), ("rate.playSeconds", 900), ("rate.events", 4)):
            game.ok(f"setpref {key} {value}")
        game.ok("step")
        check(boxcol_on(game), "the prompt shows and boxcol blocks the level")
        game.ok("step 30")
        game.ok(f"shot {shots}/prompt_1_shown.png")
        x, y, _ = game.obj("Stickers/Flag")["pos"]
        mx, my, _ = game.obj("Marks/PFlag")["pos"]
        game.ok(f"press {x} {y}")
        game.ok("step")
        game.ok(f"move {mx} {my}")
        game.ok("step 3")
        game.ok("release")
        game.ok("step")
        check(count(game) == 0, "behind the prompt the stickers do not move")
        tap(game, *NOT_NOW, settle=20)
        check(not boxcol_on(game), "answering the prompt unblocks the level")
        check(game.ok("pref rate.sessions")["value"] == 0, "\"not now\" starts the prompt's counters again")
        decorate(game, shots, "prompt")
        hx, hy, _ = game.obj("NextBtn/Home")["pos"]
        tap(game, hx, hy, settle=20)
        game.ok("step 5")
        scene = game.ok("scene")
        check(scene["index"] == 0 and scene["scene"] == "1Mainmenu", f"Home loads build index 0: {scene}")
        print("screenshots in", shots)
    finally:
        code = game.close()
    check(code == 0, f"the game exits cleanly: {code}")


def main():
    play_session("decor-shots-", first_visit, "--scene", "Decoration")
    prompt_visit(exe_from_argv())


if __name__ == "__main__":
    main()
