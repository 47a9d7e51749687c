"""The lawn level played through the automation driver the way a child plays it: each mower
pushed along its lane to the far side, each piece of equipment dragged onto its mark, then Next."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from driver import check, components, glide, play_session, step_until  # noqa: E402

MOWERS = ["CuttingMachine", "CuttingMachine0", "CuttingMachine1",
          "CuttingMachine2", "CuttingMachine3", "CuttingMachine4"]
LANE_Y = [0.68, 0.131, -0.43, -1.043, -1.639, -2.2]
PIECES = ["Slide", "Swing", "Seesaw", "Sandbox", "Roundabout", "CandyShop"]


def grass_count(game):
    return game.ok("static GroundObj.Grass_Count")["value"]


def tufts(game, lane):
    prefix = f"Tufts/Lane{lane}/"
    return [o for o in game.ok("tree")["objects"] if o["path"].startswith(prefix)]


def mow(game, lane, shots):
    mower = "Mowers/" + MOWERS[lane - 1]
    step_until(game, lambda: "GroundDrag" in components(game, mower), 600, f"lane {lane}'s mower arriving")
    game.ok("step")  # its drag starts
    x, y, _ = game.ok(f'obj "{mower}"')["pos"]
    check(abs(y - LANE_Y[lane - 1]) < 1e-4, f"lane {lane}'s mower is on its line: {y}")
    check(len(tufts(game, lane)) > 0, f"lane {lane} has long grass before it is mown")

    # The finger slides along the lane to the far side and stays down there.
    far = -6.5 if lane % 2 == 1 else 6.5
    game.ok(f"press {x} {y}")
    game.ok("step")
    for k in range(1, 9):
        game.ok(f"move {x + (far - x) * k / 8:.3f} {y + 0.1 * (k % 2):.3f}")
        game.ok("step 2")
    step_until(game, lambda: grass_count(game) == lane + 1, 900, f"lane {lane} ending")
    if lane == 3:
        game.ok(f"shot {shots}/lawn_2_mowing.png")
    game.ok(f"release")
    game.ok("wait 1.4")  # it drives off, cutting the last tufts; the next one is not out yet
    check(len(tufts(game, lane)) == 0, f"lane {lane} is mown: {len(tufts(game, lane))} tufts left")
    if lane < 6:
        check(len(tufts(game, lane + 1)) == 28, f"lane {lane + 1} is still long")


def place(game, name):
    path = "Equipment/" + name
    step_until(game, lambda: "GroundDrag" in components(game, path), 600, f"{name} rising")
    game.ok("step")
    x, y, _ = game.ok(f'obj "{path}"')["pos"]
    mx, my, _ = game.ok(f'obj "P{name}"')["pos"]
    glide(game, x, y, mx, my)
    check(not game.ok(f'obj "{path}"')["active"], f"{name} is placed on its mark")
    check(game.ok(f'field "Marks/P{name}" Sprite.color')["value"][3] == 1.0, f"P{name} shows in its place")
    game.ok("release")
    game.ok("step")


def play(game, shots):
    game.ok("step")
    check(grass_count(game) == 1, "the level starts in lane 1")
    check(game.ok("pref Lock")["value"] == 0, "a fresh install has Lock 0")
    check("LawnSound" in game.ok("sounds")["playing"], "the mowers hum")
    game.ok("step 60")
    game.ok(f"shot {shots}/lawn_1_start.png")

    for lane in range(1, 7):
        mow(game, lane, shots)
        check(grass_count(game) == lane + 1, f"the lane counter after lane {lane}")
    check(not game.obj("Truck")["found"] and not game.obj("Grass")["found"], "the lawn is cleared")
    check("LawnSound" not in game.ok("sounds")["playing"], "the hum has stopped")
    game.ok(f"shot {shots}/lawn_3_mown.png")

    for name in PIECES:
        place(game, name)
        if name == "Sandbox":
            game.ok(f"shot {shots}/lawn_4_pieces.png")
    check(game.ok("pref Lock")["value"] == 1, "the candy shop unlocks the cleaning level")

    game.ok("wait 4")
    nx, ny, _ = game.obj("NextBtn")["pos"]
    check(abs(nx - 3.44) < 1e-3 and abs(ny + 2.23) < 1e-3, f"the Next button arrived: {nx} {ny}")
    game.ok(f"shot {shots}/lawn_5_done.png")
    game.ok("log")

    game.ok(f"press {nx} {ny}")
    game.ok("step 5")
    game.ok("release")
    step_until(game, lambda: game.ok("scene")["scene"] != "Ground", 120, "Next loading a scene")
    scene = game.ok("scene")
    check(scene["index"] == 1 and scene["scene"] == "5Selection", f"Next loads build index 1: {scene}")


def main():
    play_session("lawn-shots-", play, "--scene", "Ground")


if __name__ == "__main__":
    main()
