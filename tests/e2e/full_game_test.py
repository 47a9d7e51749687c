"""The whole game as the demo plays it: assets/scripts/full-game.txt run headless through the
automation driver, line by line. Between its lines the test watches the game: the scenes visited,
in order; "Lock" each time a level is left; one music keeper playing from the menu's start to the
end, never a second one; the colour painted in the repair level shown in the decoration; every
finger on the picture, where a child can touch; and not one error line in the whole log."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from driver import check, play_session  # noqa: E402

SCRIPT = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "scripts", "full-game.txt")

ROAD = ["1Mainmenu", "5Selection", "Ground", "5Selection", "Cleaning", "5Selection", "Repairing",
        "Decoration", "5Selection", "Delivery", "5Selection", "1Mainmenu"]
# "Lock" as each level is left: the lawn opens the cleaning level, the cleaning level the repair
# level, the repair level the decoration card; the rest leave it alone.
LOCK_AFTER = {"Ground": 1, "Cleaning": 2, "Repairing": 3, "Decoration": 3, "Delivery": 3}
LEVELS = set(LOCK_AFTER)


def script_commands():
    with open(SCRIPT, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if line and not line.startswith("#"):
                yield number, line


class Watch:
    """What the test sees between the script's lines."""

    def __init__(self, game):
        self.game = game
        self.scenes = []
        self.errors = []
        self.music_started = False
        self.levels_left = {}
        self.cart_checked = False

    def on_screen(self, number, line):
        """A press or move lands inside what the main camera shows (3:2, as every scene)."""
        x, y = (float(v) for v in line.split()[1:3])
        camera = next(o["path"] for o in self.game.ok("tree")["objects"]
                      if o["tag"] == "MainCamera" and o["active"])
        cx, cy, _ = self.game.ok(f'obj "{camera}"')["pos"]
        half = self.game.ok(f'field "{camera}" Camera.orthographicSize')["value"]
        check(abs(x - cx) <= half * 1.5 + 1e-3 and abs(y - cy) <= half + 1e-3,
              f"line {number} ({line}) is off the picture: the view is {half * 3:g} x {half * 2:g} around ({cx:g}, {cy:g})")

    def keepers(self):
        return [o for o in self.game.ok("tree")["objects"] if o["path"] == "BgSound"]

    def after(self, number, line):
        game = self.game
        for text in game.ok("log")["lines"]:
            if text.startswith("error: "):
                self.errors.append(f"line {number} ({line}): {text}")
        scene = game.ok("scene")["scene"]
        if not self.scenes or self.scenes[-1] != scene:
            left = self.scenes[-1] if self.scenes else None
            if left in LEVELS:
                lock = game.ok("pref Lock")["value"]
                self.levels_left[left] = lock
                check(lock == LOCK_AFTER[left], f"Lock after {left} is {LOCK_AFTER[left]}: {lock} (line {number})")
            self.scenes.append(scene)
            if self.music_started:
                check(len(self.keepers()) == 1, f"one music keeper in {scene} (line {number})")
        if scene == "Decoration" and not self.cart_checked and self.scenes.count("Decoration") == 1:
            self.check_cart(number)
        playing = "BgSound" in game.ok("sounds")["playing"]
        if self.music_started:
            check(playing, f"the music plays on at line {number} ({line}) in {scene}")
        elif playing:
            self.music_started = True
            check(len(self.keepers()) == 1, "one music keeper once the menu has started it")


    def check_cart(self, number):
        """The colour chosen while repairing is the one the candy cart wears in the decoration."""
        trays = self.game.ok('obj "Playground/CandyShop/Trays"')
        if not trays.get("found"):
            return  # its scene is not built yet
        chosen = self.game.ok("static GameManager.ColorTray")["value"]
        shown = [n for n in trays["children"] if self.game.ok(f'obj "Playground/CandyShop/Trays/{n}"')["active"]]
        if not shown:
            return  # the level has not started yet
        check(shown == [trays["children"][chosen]], f"the cart wears colour {chosen}: {shown} (line {number})")
        self.cart_checked = True


def play(game, shots):
    watch = Watch(game)
    for number, line in script_commands():
        if line.startswith(("press ", "move ")):
            watch.on_screen(number, line)
        answer = game.ask(line)
        check(answer.get("ok"), f"line {number} ({line}): {answer}")
        watch.after(number, line)
    game.ok(f"shot {shots}/full_game_end.png")
    print("scenes:", " > ".join(watch.scenes))
    check(watch.music_started, "the menu started the music")
    check(not watch.errors, "no error lines:\n  " + "\n  ".join(watch.errors))
    check(watch.scenes == ROAD, f"the road through the game:\n  {watch.scenes}\n  expected {ROAD}")
    check(set(watch.levels_left) == LEVELS, f"every level was played and left: {sorted(watch.levels_left)}")
    check(watch.cart_checked, "the decoration showed the colour chosen while repairing")


RECORD_AGAIN = ("if a level's scene or timing changed on purpose, record the script again:\n"
                "  scripts/record_full_game.py build/release/playground-helper > assets/scripts/full-game.txt")


def main():
    try:
        play_session("full-game-shots-", play)
    except SystemExit as stop:
        if stop.code:
            print(RECORD_AGAIN)
        raise


if __name__ == "__main__":
    main()
