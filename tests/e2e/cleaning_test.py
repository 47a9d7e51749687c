"""The cleaning level played through the automation driver the way a child plays it: the six
pieces of trash into the bin, then each piece of equipment tapped and scrubbed with its four
tools in turn, then Next. A second run takes the road there: the lawn's Next, the level select,
the cleaning button."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from driver import check, components, play_session  # noqa: E402
from lawn_test import PIECES, mow, place, step_until  # noqa: E402
from road_test import CLEANING_BTN, GROUND_BTN, PLAY, tap, through_the_intro  # noqa: E402

TRASH = ["Banana", "Bottle", "Paper", "AppleCore", "JuiceBox", "Wrapper"]
# Each piece of equipment: its tools' group, the water gun's name, where to scrub, its hint marker.
EQUIPMENT = [
    ("Slide", "SlideTools", "WaterGun", (0.9, -0.1), 1),
    ("SeeSaw", "SeeSawTools", "WaterGun", (-2.4, -1.3), 2),
    ("CandyShop", "CandyShopTools", "WaterGun1", (2.65, 1.3), 3),
]
GONE = 0.3 / 60 + 1e-4  # one frame's fade
TOOL_POINT = {"Slide": (3.48, -1.01), "SeeSaw": (-0.56, -2.05), "CandyShop": (2.05, -0.169)}


def static(game, name):
    return game.ok(f"static CleaningObj.{name}")["value"]


def alpha(game, path):
    return game.ok(f'field "{path}" Sprite.color')["value"][3]


def zoom(game):
    return game.ok('field "Camera" Camera.orthographicSize')["value"]


def interstitials(game):
    return [s for s in game.ok("ads")["shown"] if s["format"] == "interstitial"]


MARKERS = ["BinArrow", "SlideHand", "SeeSawHand", "CandyShopHand"]


def indicator(game, k):
    return game.ok(f'obj "Indicators/{MARKERS[k]}"')["active"]


def button_on(game, name):
    return game.obj(name)["enabled"]["TouchButton"]


def drop_trash(game, name, count_before):
    path = name  # found as the game finds it: the full bin takes the trash along
    x, y, _ = game.obj(path)["pos"]
    game.ok(f"press {x} {y}")
    game.ok("step")
    check(indicator(game, 0), f"holding {name} points at the bin")
    bx, by, _ = game.obj("Dustbin")["pos"]  # the middle of the bin's drawing, where a child aims
    for k in range(1, 11):
        game.ok(f"move {x + (bx - x) * k / 10:.3f} {y + (by - y) * k / 10:.3f}")
        game.ok("step")
        if static(game, "binCount") > count_before:
            break
    check(static(game, "binCount") == count_before + 1, f"{name} dropped into the bin while still held")
    check("CleaningDrag" not in components(game, path), f"{name} can no longer be dragged")
    check(not indicator(game, 0), "the bin marker goes once the trash is in")
    game.ok("release")
    game.ok("wait 1.2")  # it shrinks after 0.9 s
    check(game.ok(f'obj "{path}"')["scale"][0] < 0.9, f"{name} shrinks into the bin")


def scrub(game, tool, at, limit=900):
    """Presses the tool and rubs it to and fro over `at` until it is put away."""
    x, y, _ = game.obj(tool)["pos"]
    game.ok(f"press {x} {y}")
    game.ok("step")
    cx, cy = at
    for k in range(1, 7):  # over to the equipment
        game.ok(f"move {x + (cx - x) * k / 6:.3f} {y + (cy - y) * k / 6:.3f}")
        game.ok("step")
    for frame in range(limit):
        if not game.ok(f'obj "{tool}"')["active"]:
            break
        dx = 0.35 if frame % 2 == 0 else -0.35
        game.ok(f"move {cx + dx:.3f} {cy + 0.1 * (frame % 3):.3f}")
        game.ok("step")
    check(not game.ok(f'obj "{tool}"')["active"], f"{tool} finished its task within {limit} frames")
    game.ok("release")
    game.ok("step")
    px, py, pz = game.ok(f'obj "{tool}"')["local"]
    check(abs(px - 3.06) < 1e-4 and abs(py + 4.23) < 1e-4 and pz == 0.0, f"{tool} is parked: {px} {py} {pz}")


def wait_draggable(game, tool):
    step_until(game, lambda: "CleaningDrag" in components(game, tool), 300, f"{tool} sliding in")
    game.ok("step")  # its drag starts


def clean(game, piece, group, gun, at, marker, shots):
    check(button_on(game, piece), f"{piece} can be tapped")
    check(indicator(game, marker), f"the hand points at {piece}")
    x, y, _ = game.obj(piece)["pos"]
    tap(game, x, y)
    check(not button_on(game, piece), f"tapping {piece} switches its button off")
    check(not indicator(game, marker), f"the hand at {piece} goes")
    tools = [f"Tools/{group}/{n}" for n in ("Cleaner", "Sponge", gun, "Cloth")]
    wait_draggable(game, tools[0])
    check(abs(zoom(game) - 1.7) < 1e-3, f"the camera has zoomed onto {piece}: {zoom(game)}")
    tx, ty = TOOL_POINT[piece]
    lx, ly, _ = game.obj(tools[0])["local"]
    check(abs(lx - tx) < 1e-3 and abs(ly - ty) < 1e-3, f"the cleaner arrived at {piece}'s tool point")
    check(alpha(game, f"Equipment/{piece}/Dirt") == 1.0, f"{piece} starts muddy")

    scrub(game, tools[0], at)
    check(alpha(game, f"Equipment/{piece}/Spray/Spray_spot0") >= 1.0, "the cleaner laid its dabs")
    wait_draggable(game, tools[1])
    scrub(game, tools[1], at)
    # "Gone" is up to one frame's fade: the fades end on the tool's own test.
    check(alpha(game, f"Equipment/{piece}/Dirt") < GONE, "the sponge took the mud off")
    check(alpha(game, f"Equipment/{piece}/Foam") >= 1.0, "and left suds")
    wait_draggable(game, tools[2])
    # Halfway through rinsing: suds and drops both showing.
    x, y, _ = game.obj(tools[2])["pos"]
    game.ok(f"press {x} {y}")
    game.ok("step")
    for k in range(1, 7):
        game.ok(f"move {x + (at[0] - x) * k / 6:.3f} {y + (at[1] - y) * k / 6:.3f}")
        game.ok("step")
    for frame in range(100):
        game.ok(f"move {at[0] + (0.35 if frame % 2 == 0 else -0.35):.3f} {at[1]:.3f}")
        game.ok("step")
    check("SpraySound" in game.ok("sounds")["playing"], "the water gun hisses while it squirts")
    game.ok(f"shot {shots}/cleaning_{piece}_middle.png")
    game.ok("release")
    game.ok("step")
    check("SpraySound" not in game.ok("sounds")["playing"], "letting go stops the hiss")
    scrub(game, tools[2], at)
    check(alpha(game, f"Equipment/{piece}/Foam") < GONE, "the water gun rinsed the suds")
    wait_draggable(game, tools[3])
    scrub(game, tools[3], at)
    check(alpha(game, f"Equipment/{piece}/Drops/Drop0") <= 0.0, "the cloth dried it")
    check("SlideSponge" not in components(game, f"Equipment/{piece}"), f"{piece} takes no more tools")
    cleaned = static(game, "Clean")
    step_until(game, lambda: static(game, "Clean") == cleaned + 1, 150, f"the zoom-out after {piece}")
    check(abs(zoom(game) - 3.2) < 1e-3, f"the camera is back on the whole playground: {zoom(game)}")
    game.ok("wait 0.5")
    check(game.obj("Camera")["local"][:2] == [0.0, 0.0], "and centred")


def play(game, shots):
    game.ok("step")
    check(game.obj("IntroPanel")["found"], "the intro panel covers the level")
    check(static(game, "binCount") == 0 and static(game, "Clean") == 0, "the counters start at 0")
    step_until(game, lambda: not game.obj("IntroPanel")["found"], 300, "the intro ending")
    check(interstitials(game) == [], "the cleaning intro shows no interstitial")
    game.ok(f"shot {shots}/cleaning_1_start.png")

    # Tapping the slide before the trash is in does nothing.
    x, y, _ = game.obj("Slide")["pos"]
    tap(game, x, y)
    game.ok("step 30")
    check(game.ok('field "Controller" CleaningObj.c')["value"] == -1, "no tool comes for a locked slide")
    check(abs(zoom(game) - 3.2) < 1e-3, "and the camera stays")

    bin_x = game.obj("Dustbin")["pos"][0]
    for i, name in enumerate(TRASH):
        drop_trash(game, name, i)
    check(button_on(game, "Slide") and indicator(game, 1), "the sixth piece opens the slide")
    game.ok("wait 3")
    check(game.obj("Dustbin")["pos"][0] > bin_x + 4, "the full bin has driven away")
    check(game.ok('obj "Dustbin/DustbinObjs"')["found"], "with the trash inside")
    game.ok(f"shot {shots}/cleaning_2_trash_gone.png")

    for i, (piece, group, gun, at, marker) in enumerate(EQUIPMENT):
        for later, *_ in EQUIPMENT[i + 1:]:
            check(not button_on(game, later), f"{later} waits its turn")
        clean(game, piece, group, gun, at, marker, shots)
    check(static(game, "Clean") == 3, "three pieces clean")
    check(game.ok("pref Lock")["value"] == 2, "the clean playground opens the repair level")
    check(game.ok('field "Controller" CleaningObj.c')["value"] == 11, "Adding ran twelve times")

    # The flag was consumed ~0.5 s ago (see clean); the button starts 2 s after that.
    start = game.obj("NextBtn")["pos"]
    game.ok("wait 1.3")
    check(game.obj("NextBtn")["pos"] == start, "the Next button waits 2 s")
    game.ok("wait 3")
    nx, ny, _ = game.obj("NextBtn")["pos"]
    check(abs(nx - 3.44) < 1e-3 and abs(ny + 2.23) < 1e-3, f"the Next button arrived: {nx} {ny}")
    game.ok(f"shot {shots}/cleaning_3_clean.png")
    errors = [line for line in game.ok("log")["lines"] if line.startswith("error")]
    check(errors == [], f"the level played without an error line: {errors[:3]}")
    tap(game, nx, ny)
    step_until(game, lambda: game.ok("scene")["scene"] != "Cleaning", 120, "Next loading a scene")
    scene = game.ok("scene")
    check(scene["index"] == 1 and scene["scene"] == "5Selection", f"Next loads build index 1: {scene}")


def road(game, shots):
    """From the menu to the lawn, and from the lawn's Next through the level select into the
    cleaning level."""
    game.ok("step")
    game.ok("wait 6")  # the splash
    tap(game, *PLAY)
    step_until(game, lambda: game.ok("scene")["scene"] == "5Selection", 60, "Play")
    through_the_intro(game, 0)
    check(not button_on(game, "CleaningBtn"), "the cleaning button is locked on a fresh install")
    tap(game, *GROUND_BTN)
    step_until(game, lambda: game.ok("scene")["scene"] == "Ground", 60, "the lawn button")
    game.ok("step")
    for lane in range(1, 7):
        mow(game, lane, shots)
    for name in PIECES:
        place(game, name)
    game.ok("wait 4")
    nx, ny, _ = game.obj("NextBtn")["pos"]
    tap(game, nx, ny)
    step_until(game, lambda: game.ok("scene")["scene"] == "5Selection", 120, "the lawn's Next")
    through_the_intro(game, 1)
    check(button_on(game, "CleaningBtn"), "the cleaning button is open")
    tap(game, *CLEANING_BTN)
    step_until(game, lambda: game.ok("scene")["scene"] == "Cleaning", 60, "the cleaning button loading the level")
    game.ok("step")
    check(game.obj("IntroPanel")["found"], "the cleaning level opens with its intro")
    check(game.ok("pref Lock")["value"] == 1, "Lock is 1 on the way in")


def main():
    play_session("cleaning-shots-", play, "--scene", "Cleaning")
    play_session("cleaning-road-shots-", road)


if __name__ == "__main__":
    main()
