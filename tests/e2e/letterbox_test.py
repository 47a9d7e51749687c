"""Buttons parked beside the picture, waiting to slide in, are out of reach: a press where one
waits reaches nothing, in the menu and in every level, until it is shown. Through the driver,
headless: its 1200x800 screen is all picture, so a point off the camera's view is off the window."""
from driver import Game, check, exe_from_argv

exe = exe_from_argv()


def tap(game, x, y):
    game.ok(f"press {x} {y}")
    game.ok("step 5")
    game.ok("release")
    game.ok("step 10")


def view(game):
    """The main camera's centre and half extents."""
    camera = next(o["path"] for o in game.ok("tree")["objects"] if o["tag"] == "MainCamera" and o["active"])
    cx, cy, _ = game.ok(f'obj "{camera}"')["pos"]
    half = game.ok(f'field "{camera}" Camera.orthographicSize')["value"]
    return cx, cy, half * 1.5, half


def parked_buttons(game):
    """Every shown, enabled button whose centre is off the picture."""
    cx, cy, hw, hh = view(game)
    out = []
    for o in game.ok("tree")["objects"]:
        a = game.ok(f'obj "{o["path"]}"')
        if not a.get("active") or not a.get("enabled", {}).get("TouchButton"):
            continue
        x, y, _ = a["pos"]
        if abs(x - cx) > hw or abs(y - cy) > hh:
            out.append((o["path"], x, y))
    return out


# The menu: the exit dialog's Yes waits at the right. Pressed there, it quit the game.
menu = Game(exe)
menu.ok("wait 7")
tap(menu, 8.3, -1.05)
check(menu.proc.poll() is None, "a press beside the menu's picture quits nothing")
check(menu.ok("scene")["scene"] == "1Mainmenu", "still in the menu")
# Shown, the same button works where it is drawn.
menu.ok("back")
menu.ok("wait 1")
yes = menu.ok('obj "ExitDialog/Yes"')["pos"]
tap(menu, yes[0], yes[1])
check(menu.proc.wait(timeout=30) == 0, "the shown Yes quits")

# Each level, from its first frames: its Next (and the decoration's Replay and Home) wait beside
# the picture. Pressed there, they left the level.
for scene in ["Ground", "Cleaning", "Repairing", "Decoration", "Delivery"]:
    game = Game(exe, "--scene", scene, "--ads", "none")
    game.ok("wait 0.5")
    parked = parked_buttons(game)
    if scene == "Repairing":
        check(any(p == "NextBtn" for p, _, _ in parked), f"the repair level's Next waits off the picture: {parked}")
    for path, x, y in parked:
        tap(game, x, y)
        now = game.ok("scene")["scene"]
        check(now == scene, f"{scene}: a press on {path} waiting at ({x:g}, {y:g}) left for {now}")
    # The repair level's own repro, as it was found.
    if scene == "Repairing":
        tap(game, 6.5, -2.23)
        check(game.ok("scene")["scene"] == "Repairing", "the parked Next skipped nothing")
    print(f"{scene}: {len(parked)} parked buttons pressed, none answered")
    check(game.close() == 0, f"{scene}: the game exits cleanly")

print("PASS")
