#!/usr/bin/env python3
"""Records assets/scripts/full-game.txt: plays the whole game headless through the automation
driver, watching the game to know when each step can be taken, and writes down what it did as a
plain driver script with fixed waits (each a little longer than the game needed, so the script
also plays in a window in real time).

    scripts/record_full_game.py build/release/playground-helper > assets/scripts/full-game.txt

Run it again when a level's scene changes. Every move of the finger lasts one frame at 60 Hz
(`wait 0.016`), so a drag looks the same in a window whatever its frame rate."""
import math
import os
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "e2e"))
from driver import Game  # noqa: E402

FRAME = "wait 0.016"  # one frame headless; at least 1/60 s in a window
MARGIN = 0.4          # added to every wait the recording measured


class Recorder:
    def __init__(self, game):
        self.game = game
        self.lines = []

    # What goes into the script (and is played on the recording's game at once).
    def do(self, line):
        answer = self.game.ask(line)
        if not answer.get("ok"):
            raise RuntimeError(f"{line!r}: {answer}")
        self.lines.append(line)
        return answer

    def note(self, text):
        self.lines.append("# " + text)

    def blank(self):
        self.lines.append("")

    def wait(self, seconds):
        self.do(f"wait {seconds:g}")

    def until(self, done, what, limit=3000, margin=MARGIN):
        """Steps the recording until `done`, then writes one wait for that long plus a margin."""
        frames = 0
        while not done():
            self.game.ok("step")
            frames += 1
            if frames > limit:
                raise RuntimeError(f"{what}: not within {limit} frames")
        self.game.ok(f"wait {margin:g}")
        self.lines.append(f"wait {math.ceil((frames / 60 + margin) * 100) / 100:g}")

    # Questions, never written down.
    def q(self, line):
        return self.game.ok(line)

    def obj(self, path):
        return self.game.ok(f'obj "{path}"')

    def pos(self, path):
        x, y, _ = self.obj(path)["pos"]
        return round(x, 3), round(y, 3)

    def found(self, path):
        a = self.obj(path)
        return a.get("found") and a["active"]

    def has(self, path, component):
        a = self.obj(path)
        return a.get("found") and component in a.get("components", [])

    def button_on(self, path):
        a = self.obj(path)
        return a.get("found") and a["active"] and a["enabled"].get("TouchButton", False)

    def static(self, name):
        return self.game.ok(f"static {name}")["value"]

    def scene(self):
        return self.game.ok("scene")["scene"]

    # A child's gestures.
    def tap(self, x, y, after=0.5):
        self.do(f"press {x:g} {y:g}")
        self.do("wait 0.08")
        self.do("release")
        if after:
            self.wait(after)

    def tap_obj(self, path, after=0.5):
        self.tap(*self.pos(path), after=after)

    def slide(self, frm, to, moves=12, until=None):
        """The finger moves from `frm` to `to`; it stops early once `until` holds."""
        for k in range(1, moves + 1):
            self.finger = (frm[0] + (to[0] - frm[0]) * k / moves, frm[1] + (to[1] - frm[1]) * k / moves)
            self.do(f"move {self.finger[0]:.3f} {self.finger[1]:.3f}")
            self.do(FRAME)
            if until and until():
                return True
        return False

    def drag(self, frm, to, moves=12, hold=0.2):
        self.do(f"press {frm[0]:g} {frm[1]:g}")
        self.do(FRAME)
        self.slide(frm, to, moves)
        if hold:
            self.wait(hold)
        self.do("release")
        self.do(FRAME)

    def rub(self, at, done, what, dx=0.35, limit=1500):
        """To and fro over `at` (the finger is already down) until `done`, then a quarter as long
        again: a window's frames each last at least as long, so the margin is only for safety."""
        frames = 0
        while not done():
            self._rub_frame(at, dx, frames)
            frames += 1
            if frames > limit:
                raise RuntimeError(f"{what}: not within {limit} frames")
        for k in range(frames // 4 + 10):
            self._rub_frame(at, dx, frames + k)

    def _rub_frame(self, at, dx, k):
        self.do(f"move {at[0] + (dx if k % 2 == 0 else -dx):.3f} {at[1] + 0.1 * (k % 3):.3f}")
        self.do(FRAME)


# The road, one part at a time.

def menu(r):
    r.note("The menu: the splash pops its words, then the menu flies in. Play.")
    r.wait(7)
    r.tap(-0.4, -1.58, after=0)
    r.until(lambda: r.scene() == "5Selection", "Play")
    r.blank()


def select_intro(r):
    r.note("The level select opens with its intro bar; half-way an ad covers it, and a grown-up closes it.")
    r.until(lambda: r.q("ads")["interstitial"] == "showing", "the intro's interstitial", margin=0.6)
    r.tap(6.15, 3.8, after=0)
    r.until(lambda: not r.found("IntroPanel"), "the intro ending")


def choose(r, button, scene, what):
    r.note(what)
    r.tap(*button, after=0)
    r.until(lambda: r.scene() == scene, what)
    r.blank()


LANES = [(True, 0.68), (False, 0.131), (True, -0.43), (False, -1.043), (True, -1.639), (False, -2.2)]
MOWERS = ["CuttingMachine", "CuttingMachine0", "CuttingMachine1", "CuttingMachine2", "CuttingMachine3",
          "CuttingMachine4"]
PIECES = ["Slide", "Swing", "Seesaw", "Sandbox", "Roundabout", "CandyShop"]


def lawn(r):
    r.note("The lawn: six mowers, one lane each, pushed to the far side of their lane.")
    for lane, (leftwards, y) in enumerate(LANES, 1):
        mower = "Mowers/" + MOWERS[lane - 1]
        r.note(f"lane {lane}")
        r.until(lambda: r.has(mower, "GroundDrag"), f"lane {lane}'s mower arriving")
        x, y = r.pos(mower)
        far = -6.5 if leftwards else 6.5
        r.do(f"press {x:g} {y:g}")
        r.do(FRAME)
        r.slide((x, y), (far, y), moves=16)
        r.until(lambda: r.static("GroundObj.Grass_Count") == lane + 1, f"lane {lane} ending")
        r.do("release")
    r.note("The lawn is mown; the six pieces rise one by one and go onto their marks.")
    for name in PIECES:
        path = "Equipment/" + name
        r.until(lambda: r.has(path, "GroundDrag"), f"{name} rising", margin=0.3)
        r.drag(r.pos(path), r.pos("P" + name))
    r.note("Next, back to the level select.")
    r.until(lambda: not r.q("static GroundObj.next")["value"] and r.pos("NextBtn") == (3.44, -2.23),
            "the lawn's Next button")
    r.tap(3.44, -2.23, after=0)
    r.until(lambda: r.scene() == "5Selection", "the lawn's Next")
    r.blank()


STICKERS = ["Flag", "Star", "Heart", "Flower", "Balloons"]


TRASH = ["Banana", "Bottle", "Paper", "AppleCore", "JuiceBox", "Wrapper"]
BIN_MOUTH = (3.13, -0.8)
# Each piece of equipment: its tools' group, its water gun, and where on it the tools rub.
EQUIPMENT = [("Slide", "SlideTools", "WaterGun", (0.9, -0.1)),
             ("SeeSaw", "SeeSawTools", "WaterGun", (-2.4, -1.3)),
             ("CandyShop", "CandyShopTools", "WaterGun1", (2.65, 1.3))]


def cleaning(r):
    r.note("The cleaning level: its intro bar, then the six pieces of trash into the bin.")
    r.until(lambda: not r.found("IntroPanel"), "the cleaning intro")
    for i, name in enumerate(TRASH):
        r.note(name)
        frm = r.pos(name)
        r.do(f"press {frm[0]:g} {frm[1]:g}")
        r.do(FRAME)
        for k in range(1, 11):
            r.do(f"move {frm[0] + (BIN_MOUTH[0] - frm[0]) * k / 10:.3f} {frm[1] + (BIN_MOUTH[1] - frm[1]) * k / 10:.3f}")
            r.do(FRAME)
            if r.static("CleaningObj.binCount") > i:
                break
        r.do("release")
        r.wait(1.2)
    for piece, group, gun, at in EQUIPMENT:
        r.note(f"The {piece}: tapped, then its cleaner, sponge, water gun and cloth rubbed over it.")
        r.until(lambda: r.button_on(piece), f"{piece} opening")
        r.tap_obj(piece, after=0)
        for tool in (f"Tools/{group}/{n}" for n in ("Cleaner", "Sponge", gun, "Cloth")):
            r.until(lambda: r.has(tool, "CleaningDrag"), f"{tool} sliding in", margin=0.3)
            frm = r.pos(tool)
            r.do(f"press {frm[0]:g} {frm[1]:g}")
            r.do(FRAME)
            r.slide(frm, at, moves=6)
            r.rub(at, lambda: not r.found(tool), f"{tool} at work")
            r.do("release")
            r.do(FRAME)
    r.note("Next, back to the level select.")
    r.until(lambda: r.pos("NextBtn") == (3.44, -2.23), "the cleaning's Next button")
    r.tap(3.44, -2.23, after=0)
    r.until(lambda: r.scene() == "5Selection", "the cleaning's Next")
    r.blank()


TIP_OFFSET = (-0.6, 0.065)  # the torch's tip from its centre
BRUSH_GRIP = 0.5            # the finger holds the brush this far below its centre, on its band


def repair(r):
    r.note("The repair level: its intro bar, with an ad half-way that a grown-up closes.")
    r.until(lambda: r.q("ads")["interstitial"] == "showing", "the repair intro's interstitial", margin=0.6)
    r.tap(3.94, 2.43, after=0)
    r.until(lambda: not r.found("IntroPanel"), "the repair intro")

    r.note("The slide: its missing piece onto its place, then the torch over the crack.")
    r.tap_obj("Slide", after=0)
    r.until(lambda: r.has("Fixed", "RepairingDrag"), "the missing piece", margin=0.3)
    r.drag(r.pos("Fixed"), r.pos("PFixed"))
    torch = "SlideTools/Torch"
    r.until(lambda: r.has(torch, "RepairingDrag"), "the torch", margin=0.3)
    frm, crack = r.pos(torch), r.pos("Crack")
    r.do(f"press {frm[0]:g} {frm[1]:g}")
    r.do(FRAME)
    r.slide(frm, (crack[0] - TIP_OFFSET[0], crack[1] - TIP_OFFSET[1]), moves=10)
    r.until(lambda: not r.found("Crack"), "the welding")
    r.do("release")

    r.note("The seesaw: its broken part flies off; the hammer onto its place, tapped.")
    r.until(lambda: r.button_on("SeeSaw"), "the seesaw opening")
    r.tap_obj("SeeSaw", after=0)
    hammer = "SeeSawTools/Hammer"
    r.until(lambda: r.has(hammer, "RepairingDrag"), "the hammer", margin=0.3)
    r.drag(r.pos(hammer), r.pos("PHammer"))
    r.until(lambda: r.button_on("PHammer"), "the hammer waiting to be tapped", margin=0.3)
    r.tap_obj("PHammer", after=0)

    r.note("The sandbox: the trolley rolls in and tips its sand.")
    r.until(lambda: r.button_on("SandBox"), "the sandbox opening")
    r.tap_obj("SandBox", after=0)
    r.until(lambda: r.button_on("SandTools/Trolly"), "the trolley")
    r.tap_obj("SandTools/Trolly", after=0)

    r.note("The candy cart: the pump fills its tyre, then the blue paint and the brush over the old paint.")
    r.until(lambda: r.button_on("CandyShop"), "the candy cart opening")
    r.tap_obj("CandyShop", after=0)
    r.until(lambda: r.button_on("AirPump"), "the pump", margin=1.0)
    r.tap_obj("AirPump", after=0)
    r.until(lambda: r.obj("CandyShop/Repairedtyre")["alpha"] >= 1.0, "the tyre filling")
    # The bucket rises into the close-up (its y; its x never changes): a pot is tapped once in view.
    r.until(lambda: abs(r.obj("BucketHolder/ColorsBucket")["local"][1] + 0.07) < 1e-3, "the colours coming in")
    r.tap_obj("BucketHolder/ColorsBucket/Color2", after=0)
    r.until(lambda: r.has("Brush", "RepairingDrag"), "the brush", margin=0.6)
    masks = [o["path"] for o in r.q("tree")["objects"] if o["path"].startswith("CandyShop/Masker/Mask")]
    where = {m: r.pos(m) for m in masks}
    rows = sorted({round(p[1], 2) for p in where.values()}, reverse=True)
    bx, by = r.pos("Brush")
    at = (bx, by - BRUSH_GRIP)
    r.do(f"press {at[0]:g} {at[1]:g}")
    r.do(FRAME)
    tip_from_grip = r.pos("BrushHolder/Brush/Tip")[1] - at[1]
    # The finger lifts with the last of the old paint: the close-up then zooms out under it.
    last_left = []

    def painted():
        left = [m for m in masks if r.found(m)]
        last_left[:] = left or last_left
        return not left
    for k, row_y in enumerate(rows):
        y = row_y - tip_from_grip
        xs = (1.8, 4.0) if k % 2 == 0 else (4.0, 1.8)
        if r.slide(at, (xs[0], y), moves=6, until=painted) or r.slide((xs[0], y), (xs[1], y), moves=24, until=painted):
            break
        at = (xs[1], y)
    if r.static("RepairingObj.Mask_Count") != len(masks):
        raise RuntimeError("the brush missed some old paint")
    # The last patch may only have been grazed: in a window the brush's pulse is at another point
    # of its swing then, and a graze misses. The bristles go on over its middle.
    mx, my = where[last_left[0]]
    r.slide(r.finger, (mx, my - tip_from_grip), moves=6)
    r.do("release")

    r.note("The rope: its close-up opens; three pieces onto their places.")
    # Tapped once the zoom-out has brought it into view.
    whole_view = lambda: r.q('field "Camera" Camera.orthographicSize')["value"] > 3.2 - 1e-3  # noqa: E731
    r.until(lambda: r.button_on("Rope") and whole_view(), "the rope opening")
    r.tap_obj("Rope", after=0)
    for piece in ("YellowD1", "BlueD1", "GreenD2"):
        path = "RopeScene/" + piece
        r.until(lambda: r.has(path, "RepairingDrag"), f"rope piece {piece}", margin=0.3)
        r.drag(r.pos(path), r.pos("RopeScene/P" + piece))
    r.note("Next, on to the decoration.")
    r.until(lambda: r.pos("NextBtn") == (3.44, -2.23), "the repair's Next button")
    r.tap(3.44, -2.23, after=0)
    r.until(lambda: r.scene() == "Decoration", "the repair's Next")
    r.blank()


def decoration(r):
    r.note("The decoration level: five stickers from the sheet onto the playground, then the present.")
    r.wait(1.5)
    for name in STICKERS:
        r.note(name)
        r.drag(r.pos("Stickers/" + name), r.pos("Marks/P" + name), hold=0.3)
        r.wait(0.8)
    r.note("The present strings the party flags; the end buttons come in. Replay: back to the level select.")
    r.tap_obj("Decor", after=0)
    r.until(lambda: r.pos("NextBtn") == (4.24, -0.29), "the end buttons")
    r.tap_obj("NextBtn/Replay", after=0)
    r.until(lambda: r.scene() == "5Selection", "Replay")
    r.blank()


def delivery(r):
    r.note("The delivery level: the truck drives in; two cuts of the knife split the cocoa pods.")
    for cut in (1, 2):
        r.until(lambda: r.button_on("Knife"), f"the knife for cut {cut}")
        r.tap_obj("Knife", after=0)
        r.until(lambda: r.q('field "Controller" DeliveryTruckObj.cocoNmbr')["value"] == cut + 1, f"cut {cut}")
    r.note("The pods are in the basket: it goes onto the truck. Next, back to the level select.")
    r.until(lambda: r.has("Basket", "TruckLoadDrag"), "the basket")
    frm = r.pos("Basket")
    r.do(f"press {frm[0]:g} {frm[1]:g}")
    r.do(FRAME)
    r.slide(frm, (1.8, 0.1), moves=8)
    r.slide((1.8, 0.1), (3.0, 0.1), moves=1)
    r.wait(0.3)
    r.do("release")
    r.until(lambda: r.pos("NextBtn") == (3.44, -2.23), "the delivery's Next button")
    r.tap(3.44, -2.23, after=0)
    r.until(lambda: r.scene() == "5Selection", "the delivery's Next")
    r.blank()


def home(r):
    r.note("Home, to the menu.")
    r.tap(-6.4, -3.9, after=0)
    r.until(lambda: r.scene() == "1Mainmenu", "home")
    r.wait(6)


ROAD = [
    menu, select_intro,
    lambda r: choose(r, (-5.25, 0.2), "Ground", "The lawn button."), lawn, select_intro,
    lambda r: choose(r, (-1.75, 0.2), "Cleaning", "The cleaning button, open now."), cleaning, select_intro,
    lambda r: choose(r, (1.75, 0.2), "Repairing", "The repair button, open now."), repair,
    decoration, select_intro,
    lambda r: choose(r, (5.9, -3.55), "Delivery", "The bonus truck, bottom right, opens the delivery level."),
    delivery, select_intro,
    home,
]

HEADER = """\
# Playground Helper played from start to end, the way a child plays it: the menu, the lawn,
# cleaning, repair and decoration levels, the level select, the bonus delivery level and home.
# `make demo` plays it in the window in real time; tests/e2e/full_game_test.py runs it headless.
# Recorded by scripts/record_full_game.py; points are world units of each scene's camera
# (15 x 10, the origin in the middle).
"""


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: record_full_game.py PATH/TO/playground-helper > assets/scripts/full-game.txt")
    game = Game(sys.argv[1], data_dir=tempfile.mkdtemp(prefix="playground-record-"))
    r = Recorder(game)
    try:
        for part in ROAD:
            part(r)
    finally:
        game.close()
    sys.stdout.write(HEADER + "\n" + "\n".join(r.lines) + "\n")


if __name__ == "__main__":
    main()
