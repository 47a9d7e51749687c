"""Idle hints, through the automation driver: a child who stops touching for 6 s is shown the next
thing to do by the hand (sliding from the tool to where it goes, or tapping the button to tap); the
next touch clears it and it comes back after the next 6 s of stillness. Played in every scene of
the game a child gets stuck in."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from driver import check, glide, play_session  # noqa: E402

HAND = "IdleHint/Hand"
IDLE = 6.0
FINGERTIP = (-0.12, 0.52)  # from the hand's centre


def hand(game):
    a = game.ok(f'obj "{HAND}"')
    return a["pos"] if a.get("found") and a.get("active") else None


def fingertip(pos):
    return (pos[0] + FINGERTIP[0], pos[1] + FINGERTIP[1])


def wait_for_hand(game, limit_s, what):
    """Steps until the hand shows; the seconds of game time that took."""
    start = game.ok("step 0")["time"]
    for _ in range(int(limit_s * 10)):
        if hand(game):
            return game.ok("step 0")["time"] - start
        game.ok("wait 0.1")
    check(False, f"{what}: no hint within {limit_s} s")


def touch_empty(game, x, y):
    game.ok(f"press {x} {y}")
    game.ok("step 2")
    game.ok("release")
    game.ok("step")


def cleared_and_back(game, x, y, what):
    """A touch clears the hint; it is back only after another 6 s with no touch."""
    touch_empty(game, x, y)
    check(hand(game) is None, f"{what}: a touch clears the hint")
    game.ok(f"wait {IDLE - 0.5}")
    check(hand(game) is None, f"{what}: not back before 6 s")
    waited = wait_for_hand(game, 2.0, f"{what}, after the touch")
    check(waited <= 1.0, f"{what}: back at 6 s ({IDLE - 0.5 + waited:.2f} s)")


def menu(game, shots):
    game.ok("wait 4.5")  # splash and fly-in
    game.ok("step")
    # A touch at the end of the fly-in starts the idle clock from there.
    touch_empty(game, -6.0, -2.5)
    game.ok(f"wait {IDLE - 0.5}")
    check(hand(game) is None, "menu: no hint before 6 s of stillness")
    wait_for_hand(game, 2.0, "menu")
    play = game.ok('obj "MainMenu/Play"')["pos"]
    tip = fingertip(hand(game))
    check(abs(tip[0] - play[0]) < 0.3 and abs(tip[1] - play[1]) < 0.4, f"menu: the hand taps Play: {tip} vs {play}")
    game.ok(f"shot {shots}/hint_menu.png")
    cleared_and_back(game, -6.0, -2.5, "menu")


def level_select(game, shots):
    game.ok("load 5Selection")
    game.ok("step")
    wait_for_hand(game, 20.0, "level select")  # after the intro panel
    tip = fingertip(hand(game))
    card = game.ok('obj "Levels/GroundBtn"')["pos"]  # the only open level on a new device
    check(abs(tip[0] - card[0]) < 0.3 and abs(tip[1] - card[1]) < 0.4, f"level select: the hand taps the lawn: {tip} vs {card}")
    game.ok(f"shot {shots}/hint_level_select.png")


def lawn(game, shots):
    game.ok("load Ground")
    game.ok("step")
    mower = "Mowers/CuttingMachine"
    for _ in range(1200):
        if "GroundDrag" in game.ok(f'obj "{mower}"')["components"]:
            break
        game.ok("step")
    ready = game.ok("step 0")["time"]
    waited = wait_for_hand(game, 8.0, "lawn")
    check(waited >= IDLE - 0.05, f"lawn: the hint waits 6 s after the mower is ready ({waited:.2f})")
    x0 = fingertip(hand(game))[0]
    start = game.ok(f'obj "{mower}"')["pos"]
    check(abs(x0 - start[0]) < 0.3, f"lawn: the hand starts on the mower: {x0} vs {start[0]}")
    game.ok("wait 0.6")
    game.ok(f"shot {shots}/hint_lawn.png")
    game.ok("wait 0.65")
    x1, y1 = fingertip(hand(game))
    check(x1 < start[0] - 6.0 and abs(y1 - start[1]) < 0.05, f"lawn: the hand slides along the lane to its far end: {x1}, {y1}")
    cleared_and_back(game, -6.8, -2.9, "lawn")
    check(game.ok("static GroundObj.Grass_Count")["value"] == 1, "the hint itself mows nothing")
    del ready


STICKERS = ["Flag", "Star", "Heart", "Flower", "Balloons"]
LOADING_AREA = (2.23, 4.14, -0.62, 0.9)  # the truck's, left right bottom top


def slid_to(game):
    """Where the fingertip is once a slide has had its time."""
    game.ok("wait 1.25")
    return fingertip(hand(game))


def near(a, b, within):
    return abs(a[0] - b[0]) < within and abs(a[1] - b[1]) < within


def tap_at(game, x, y):
    game.ok(f"press {x} {y}")
    game.ok("step 5")
    game.ok("release")
    game.ok("step 20")


def decoration(game, shots):
    """A sticker's mark shows only while it is held, yet the hand takes the sticker there; with
    everything stuck on, the end screen's Replay is shown."""
    x0, y0 = fingertip(hand(game))
    tip = slid_to(game)
    marks = {n: game.obj(f"Marks/P{n}")["pos"] for n in STICKERS}
    check(any(near(tip, m, 0.3) for m in marks.values()), f"decoration: the hand takes a sticker to its mark: {tip}")
    check(not near(tip, (x0, y0), 1.0), "decoration: the hand slides, it does not tap")
    for name in STICKERS:
        x, y, _ = game.obj(f"Stickers/{name}")["pos"]
        mx, my, _ = marks[name]
        glide(game, x, y, mx, my)
        game.ok("release")
        game.ok("step")
    x, y, _ = game.obj("Decor")["pos"]
    tap_at(game, x, y)
    check(game.ok("static DecorObj.Drag_Count")["value"] == 6, "decoration: all six decorations are on")
    game.ok("wait 4")  # the end buttons come in
    wait_for_hand(game, 8.0, "the decoration's end screen")
    rx, ry, _ = game.obj("NextBtn/Replay")["pos"]
    check(near(fingertip(hand(game)), (rx, ry), 0.4), f"decoration: the end screen's hint is on Replay: {hand(game)}")
    game.ok(f"shot {shots}/hint_decoration_end.png")


def delivery(game, shots):
    """With both pods cut, the hand takes the basket into the truck's loading area."""
    for cut in (1, 2):
        for _ in range(900):
            knife = game.ok('obj "Knife"')
            if knife["found"] and knife["enabled"].get("TouchButton", False):
                break
            game.ok("step")
        x, y, _ = game.obj("Knife")["pos"]
        tap_at(game, x, y)
        for _ in range(400):
            if game.ok('field "Controller" DeliveryTruckObj.cocoNmbr')["value"] == cut + 1:
                break
            game.ok("step")
    for _ in range(120):
        if "TruckLoadDrag" in game.obj("Basket")["components"]:
            break
        game.ok("step")
    wait_for_hand(game, 8.0, "the basket")
    left, right, bottom, top = LOADING_AREA
    tip = slid_to(game)
    check(left < tip[0] < right and bottom < tip[1] < top, f"delivery: the hand takes the basket into the truck: {tip}")
    game.ok(f"shot {shots}/hint_delivery_basket.png")


def play(game, shots):
    menu(game, shots)
    level_select(game, shots)
    lawn(game, shots)
    # Every other level: a child left alone is shown something within its intro and 6 s.
    for level in ["Cleaning", "Repairing", "Decoration", "Delivery"]:
        game.ok(f"load {level}")
        game.ok("step")
        wait_for_hand(game, 40.0, level)
        if level == "Cleaning":
            # The first thing to do is a piece of trash: the hand takes it to the bin.
            x0, _ = fingertip(hand(game))
            game.ok("wait 1.25")
            x1, y1 = fingertip(hand(game))
            check(x1 > x0 + 2.0 and 2.71 < x1 < 3.55 and -1.28 < y1 < -0.33, f"cleaning: the hand goes to the bin: {x1}, {y1}")
        game.ok(f"shot {shots}/hint_{level.lower()}.png")
        if level == "Decoration":
            decoration(game, shots)
        if level == "Delivery":
            delivery(game, shots)


# No ads: an interstitial waits for a grown-up's close, and a hint never points through it.
play_session("playground-idle-hints-", play, "--ads", "none")
