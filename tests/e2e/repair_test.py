"""The repair level played through the automation driver the way a child plays it: the slide's
missing piece and its crack, the seesaw and its hammer, the sand, the tyre and the new paint, the
rope pieces, then Next to the decoration level."""
import json
import os
import shutil
import sys
import time
import tempfile

sys.path.insert(0, os.path.dirname(__file__))
from driver import Game, check, components, exe_from_argv, play_session, step_until  # noqa: E402

AD_CLOSE = (3.94, 2.43)  # the interstitial's close button, in this scene's world units
TIP_OFFSET = (-0.6, 0.065)  # the torch's tip from the torch's centre
SHOP_VIEW_TOP = 0.81 + 1.7  # the picture's top edge in the candy cart's close-up
FINGERTIP = 0.1  # a finger is never nearer than this to the screen's edge
SEESAW_PLANK = (-2.0, -1.1)  # the plank's right half, under where the hammer goes


def pos(game, path):
    return game.ok(f'obj "{path}"')["pos"]


def active(game, path):
    a = game.ok(f'obj "{path}"')
    return a.get("found") and a["active"]


def button_on(game, path):
    return game.ok(f'obj "{path}"')["enabled"]["TouchButton"]


def tools_in(game):
    """Index in Drag of the tool last brought in: Adding raises it once per tool."""
    return game.ok("field Controller RepairingObj.c")["value"]


def tap(game, path):
    x, y, _ = pos(game, path)
    game.ok(f"press {x} {y}")
    game.ok("step 3")
    game.ok(f"release")
    game.ok("step 30")


def glide(game, points, frames_each=1):
    for x, y in points:
        game.ok(f"move {x:.3f} {y:.3f}")
        game.ok(f"step {frames_each}")


def line(a, b, n):
    return [(a[0] + (b[0] - a[0]) * k / n, a[1] + (b[1] - a[1]) * k / n) for k in range(1, n + 1)]


def wait_draggable(game, path, what):
    step_until(game, lambda: "RepairingDrag" in components(game, path), 900, what)
    game.ok("step")


def place(game, path, mark):
    """Presses the tool, slides it onto its mark; it goes in the drag frame, without a release."""
    x, y, _ = pos(game, path)
    mx, my, _ = pos(game, mark)
    game.ok(f"press {x} {y}")
    game.ok("step")
    glide(game, line((x, y), (mx, my), 12))
    check(not active(game, path), f"{path} is placed on {mark}")
    check(game.ok(f'obj "{mark}"')["alpha"] == 1.0, f"{mark} shows in its place")
    game.ok("release")
    game.ok("step")


def intro(game, shots):
    game.ok("step")
    check(active(game, "IntroPanel"), "the intro covers the playground")
    check(game.ok("static RepairingObj.Mask_Count")["value"] == 0, "no paint wiped yet")
    step_until(game, lambda: any(s["format"] == "interstitial" for s in game.ok("ads")["shown"]), 240,
               "the intro's interstitial")
    game.ok("wait 0.5")
    game.ok(f"press {AD_CLOSE[0]} {AD_CLOSE[1]}")
    game.ok("step 2")
    game.ok("release")
    game.ok("step 2")
    check(game.ok("ads")["interstitial"] != "showing", "its close button closes the interstitial")
    step_until(game, lambda: not active(game, "IntroPanel"), 300, "the intro ending")
    shown = [s for s in game.ok("ads")["shown"] if s["format"] == "interstitial"]
    check(len(shown) == 1, f"one interstitial: {shown}")
    check(active(game, "Indicators/OverSlide"), "the slide is pointed at")
    check(button_on(game, "Slide") and not button_on(game, "SeeSaw"), "only the slide can be tapped")
    game.ok(f"shot {shots}/repair_1_start.png")


def slide(game, shots):
    tap(game, "Slide")
    check(not button_on(game, "Slide"), "the slide's button is spent")
    wait_draggable(game, "Fixed", "the missing piece arriving")
    game.ok(f"shot {shots}/repair_2_slide.png")
    check(tools_in(game) == 0, "the slide brings the first tool")
    place(game, "Fixed", "PFixed")

    torch = "SlideTools/Torch"
    wait_draggable(game, torch, "the torch arriving")
    x, y, _ = pos(game, torch)
    cx, cy, _ = pos(game, "Crack")
    on_crack = (cx - TIP_OFFSET[0], cy - TIP_OFFSET[1])
    game.ok(f"press {x} {y}")
    game.ok("step")
    glide(game, line((x, y), on_crack, 10))
    game.ok("wait 2.5")
    check(0.2 < game.ok('obj "Crack"')["alpha"] < 0.8, "the crack fades while the torch works on it")
    check("SparkSound" in game.ok("sounds")["playing"], "the torch crackles")
    game.ok(f"shot {shots}/repair_3_welding.png")
    step_until(game, lambda: not active(game, "Crack"), 400, "the crack welded away")
    check(not active(game, torch), "the torch is put away")
    game.ok("release")
    game.ok("step")
    check("SparkSound" not in game.ok("sounds")["playing"], "the crackle stops")
    game.ok("wait 2.2")
    check(button_on(game, "SeeSaw"), "the seesaw opens")
    check(tools_in(game) == 1, "placing the piece brought the torch; welding brings nothing")


def seesaw(game, shots):
    # Tapped on its plank, under the hammer's empty mark: the mark takes no tap before its hammer.
    game.ok(f"press {SEESAW_PLANK[0]} {SEESAW_PLANK[1]}")
    game.ok("step 3")
    game.ok("release")
    game.ok("step 30")
    check(not button_on(game, "SeeSaw"), "a tap on the plank opens the seesaw")
    game.ok("wait 0.3")
    game.ok(f"shot {shots}/repair_4_seesaw.png")
    wait_draggable(game, "SeeSawTools/Hammer", "the hammer arriving")
    check(not active(game, "Indicators/OverSeeSaw"), "its pointer goes")
    place(game, "SeeSawTools/Hammer", "PHammer")
    check(button_on(game, "PHammer"), "the hammer waits on its mark to be tapped")
    tap(game, "PHammer")
    check("HammerSound" in game.ok("sounds")["playing"], "it hammers")
    game.ok("wait 1.8")
    game.ok(f"shot {shots}/repair_5_hammering.png")
    step_until(game, lambda: button_on(game, "SandBox"), 400, "the sandbox opening")
    check(tools_in(game) == 2, "only the seesaw's tap brought the hammer")
    base = game.ok('obj "SeeSaw/SeeSawTop/Base"')["local"]
    check(abs(base[0] + 0.296) < 1e-3 and abs(base[1] + 0.003) < 1e-3, f"the board is hammered down: {base}")


def sandbox(game, shots):
    tap(game, "SandBox")
    step_until(game, lambda: button_on(game, "SandTools/Trolly"), 400, "the trolley rolling in")
    tap(game, "SandTools/Trolly")
    game.ok("wait 2")
    check("SandSound" in game.ok("sounds")["playing"], "the sand pours")
    game.ok(f"shot {shots}/repair_6_sand.png")
    step_until(game, lambda: button_on(game, "CandyShop"), 600, "the candy shop opening")
    check(game.ok('obj "SandBox/SandFill"')["scale"][0] == 1.0, "the sandbox is full")


def candy_shop(game, shots):
    tap(game, "CandyShop")
    step_until(game, lambda: button_on(game, "AirPump"), 300, "the pump coming")
    game.ok("wait 1")  # it has rolled up to the tyre
    tap(game, "AirPump")
    game.ok("wait 1.5")
    check("AirSound" in game.ok("sounds")["playing"], "the pump puffs")
    game.ok(f"shot {shots}/repair_7_pump.png")
    step_until(game, lambda: game.ok('obj "CandyShop/Repairedtyre"')["alpha"] >= 1.0, 400, "the tyre filling")
    game.ok("wait 2.5")
    check("AirSound" not in game.ok("sounds")["playing"], "the pump is done")
    game.ok(f"shot {shots}/repair_8_colours.png")

    tap(game, "BucketHolder/ColorsBucket/Color2")
    check(game.ok("static GameManager.ColorTray")["value"] == 1, "the blue tray is handed on")
    wait_draggable(game, "Brush", "the brush coming in")
    game.ok("wait 0.6")
    masks = [m for m in game.ok("tree")["objects"] if m["path"].startswith("CandyShop/Masker/Mask")]
    check(len(masks) == 33, f"33 patches of old paint: {len(masks)}")

    # Held by the very top of its handle, the hardest grip: the finger stays on the screen, and
    # the bristles still reach the top row.
    bx, by, _ = pos(game, "Brush")
    grip = (bx, by + 0.31)  # the top of its handle, where its grab box ends
    game.ok(f"press {grip[0]} {grip[1]}")
    game.ok("step")
    tip_from_grip = pos(game, "BrushHolder/Brush/Tip")[1] - grip[1]
    rows = sorted({round(pos(game, "CandyShop/Masker/" + m["path"].split("/")[-1])[1], 2) for m in masks},
                  reverse=True)
    at = grip
    for k, row_y in enumerate(rows):
        y = min(row_y - tip_from_grip, SHOP_VIEW_TOP - FINGERTIP)
        xs = (1.8, 4.0) if k % 2 == 0 else (4.0, 1.8)
        glide(game, line(at, (xs[0], y), 6))
        glide(game, line((xs[0], y), (xs[1], y), 24))
        at = (xs[1], y)
        if k == 1:
            game.ok(f"shot {shots}/repair_9_painting.png")
    check(game.ok("static RepairingObj.Mask_Count")["value"] == 33, "every patch is painted over")
    game.ok("release")
    game.ok("step")
    step_until(game, lambda: button_on(game, "Rope"), 300, "the rope opening")
    check(not active(game, "Brush"), "the brush is put away")
    pots = [f"BucketHolder/ColorsBucket/Color{k}" for k in range(1, 5)]
    check(not any(button_on(game, p) for p in pots), "the paint pots are put away with it")
    game.ok("wait 2")
    game.ok(f"shot {shots}/repair_10_painted.png")
    check(tools_in(game) == 2, "sand, pump and paint bring no tool")


# What the settings file holds once the writer thread has saved the last touch, with no frame run
# since: all a killed app would find at its next start.
KILLED_AT_LAST_TOUCH = tempfile.mkdtemp(prefix="repair-killed-")


def saved_without_a_frame(game, key, value):
    path = os.path.join(game.data_dir, "settings.json")
    for _ in range(500):  # the writer's own work; the game is not stepped meanwhile
        with open(path) as f:
            on_disk = json.load(f)
        if on_disk.get(key) == value:
            break
        time.sleep(0.01)
    return on_disk


def rope(game, shots):
    check(game.ok("pref Lock")["value"] == 2, "repair not finished yet")
    tap(game, "Rope")
    for k, piece in enumerate(["YellowD1", "BlueD1", "GreenD2"]):
        wait_draggable(game, "RopeScene/" + piece, f"rope piece {piece}")
        if k == 0:
            game.ok("wait 0.3")
            game.ok(f"shot {shots}/repair_11_rope.png")
        check(tools_in(game) == 3 + k, f"one Adding for {piece}")
        place(game, "RopeScene/" + piece, "RopeScene/P" + piece)
    on_disk = saved_without_a_frame(game, "Lock", 3)
    check(on_disk.get("Lock") == 3, f"repair's last touch has saved it finished: {on_disk}")
    shutil.copy(os.path.join(game.data_dir, "settings.json"), KILLED_AT_LAST_TOUCH)
    game.ok("wait 1")
    check(game.ok('field Rope Sprite.sprite')["value"] == "repair/rope_fixed", "the rope is whole again")
    game.ok("wait 3.5")
    nx, ny, _ = pos(game, "NextBtn")
    check(abs(nx - 3.44) < 1e-3 and abs(ny + 2.23) < 1e-3, f"the Next button arrived: {nx} {ny}")
    check(game.ok("pref Lock")["value"] == 3, "finishing repair opens decoration in the level select")
    check(tools_in(game) == 5, "the last piece brings nothing more")
    check(game.ok("static GameManager.b_ExitDialogEnable")["value"] is False, "no quit dialog was opened")
    game.ok(f"shot {shots}/repair_12_done.png")
    game.ok(f"press {nx} {ny}")
    game.ok("step 5")
    game.ok("release")
    step_until(game, lambda: game.ok("scene")["scene"] != "Repairing", 120, "Next loading a scene")
    check(game.ok("scene")["scene"] == "Decoration", "Next goes on to the decoration")
    check(game.ok("static GameManager.ColorTray")["value"] == 1, "the decoration gets the chosen colour")


def play(game, shots):
    # The way a child comes: the menu starts the ad manager, then the level is loaded.
    game.ok("setpref Lock 2")
    game.ok("wait 1")
    game.ok("load Repairing")
    step_until(game, lambda: game.ok("scene")["scene"] == "Repairing", 10, "the level loading")
    intro(game, shots)
    slide(game, shots)
    seesaw(game, shots)
    sandbox(game, shots)
    candy_shop(game, shots)
    rope(game, shots)
    # A machine without a sound card (a virtual display) says so once; the game goes on silent.
    errors = [l for l in game.ok("log")["lines"]
              if ("rror" in l or "missing" in l.lower()) and "sound device" not in l]
    check(not errors, f"no errors in the log: {errors[:5]}")


def decoration_after_the_kill():
    """The next start after an app killed at repair's last touch: the level select's decoration
    card is open and leads to the decoration level."""
    game = Game(exe_from_argv(), "--scene", "5Selection", data_dir=KILLED_AT_LAST_TOUCH)
    try:
        game.ok("wait 5")  # the intro bar
        if game.ok("ads")["interstitial"] == "showing":
            game.ok("back")  # a grown-up closes it
        card = game.obj("Levels/DecorationBtn")
        check(card["enabled"].get("TouchButton") is True, "the decoration card is open")
        tap(game, "Levels/DecorationBtn")
        step_until(game, lambda: game.ok("scene")["scene"] != "5Selection", 60, "the card loading its level")
        check(game.ok("scene")["scene"] == "Decoration", "the card leads to the decoration level")
    finally:
        code = game.close()
    check(code == 0, f"the game exits cleanly: {code}")


def main():
    play_session("repair-shots-", play, "--scene", "1Mainmenu")
    decoration_after_the_kill()


if __name__ == "__main__":
    main()
