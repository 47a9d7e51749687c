"""The delivery level played through the automation driver the way a child reaches and plays it:
from the menu to the level select, the bonus truck button, two taps on the knife, the basket
dragged onto the truck bed, which drives off with it, then Next back to the level select."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from driver import check, play_session, step_until, tap  # noqa: E402

PLAY = (-0.4, -1.58)
BONUS = (5.9, -3.55)
AD_CLOSE = (6.15, 3.8)
BED_FROM_TRUCK = (-0.92, 0.44)  # the middle of the truck bed's drawing (rails to floor), from the truck's centre


def knife_offered(game):
    knife = game.ok('obj "Knife"')
    return knife["found"] and knife["enabled"].get("TouchButton", False)


def coco(game):
    return game.ok('field "Controller" DeliveryTruckObj.cocoNmbr')["value"]


def errors(lines):
    return [line for line in lines if line.startswith("error")]


def play(game, shots):
    game.ok("wait 6")
    tap(game, *PLAY)
    check(game.ok("scene")["scene"] == "5Selection", "Play leads to the level select")
    # The level select's intro brings one interstitial; a grown-up closes it.
    step_until(game, lambda: game.ok("ads")["interstitial"] == "showing", 300, "the intro's interstitial")
    game.ok("wait 0.5")
    tap(game, *AD_CLOSE)
    check(game.ok("ads")["interstitial"] != "showing", "its close button closes the interstitial")
    step_until(game, lambda: not game.obj("IntroPanel")["found"], 240, "the intro ending")
    tap(game, *BONUS)
    step_until(game, lambda: game.ok("scene")["scene"] == "Delivery", 120, "the bonus truck opening its level")
    game.ok("log")  # what came before the level is not its business
    check("TruckSound" in game.ok("sounds")["playing"], "the truck's engine runs as the level opens")
    game.ok("step 30")
    game.ok(f"shot {shots}/delivery_1_start.png")

    for cut in (1, 2):
        step_until(game, lambda: knife_offered(game), 900, f"the knife being offered for cut {cut}")
        if cut == 1:
            game.ok(f"shot {shots}/delivery_2_knife.png")
        x, y, _ = game.obj("Knife")["pos"]
        tap(game, x, y)
        check(not knife_offered(game), f"the knife is busy after tap {cut}")
        tap(game, x, y)  # an eager second tap changes nothing
        step_until(game, lambda: coco(game) == cut + 1, 400, f"cut {cut} ending")
        game.ok("step 30")
        if cut == 1:
            game.ok(f"shot {shots}/delivery_3_first_cut.png")
    check(not game.obj("Knife")["found"], "the knife goes away after the second cut")
    check(game.ok('obj "BasketHolder/Basket/Cocos"')["found"], "the pods are in the basket")

    step_until(game, lambda: "TruckLoadDrag" in game.obj("Basket")["components"], 60, "the basket becoming draggable")
    game.ok("step")
    bx, by, _ = game.obj("Basket")["pos"]
    truck_x, truck_y, _ = game.obj("Truck")["pos"]
    tx, ty = truck_x + BED_FROM_TRUCK[0], truck_y + BED_FROM_TRUCK[1]  # where a child aims
    game.ok(f"press {bx} {by}")
    game.ok("step")
    for k in range(1, 9):
        game.ok(f"move {bx + (1.8 - bx) * k / 8:.3f} {by + (ty - by) * k / 8:.3f}")
        game.ok("step")
    check(game.obj("Indicators/TruckHint")["active"], "holding the basket shows where it goes")
    game.ok(f"shot {shots}/delivery_4_carrying.png")
    game.ok(f"move {tx} {ty}")
    game.ok("step")
    check("TruckLoadDrag" not in game.obj("Basket")["components"], "the basket is loaded as it reaches the truck")
    game.ok("release")
    game.ok("wait 0.6")
    basket = game.obj("Basket")
    check(basket["active"] and basket["local"][:2] == [2.9600000381469727, -1.2200000286102295],
          f"the basket sits in the truck: {basket['local']}")
    check(abs(basket["scale"][0] - 0.4) < 1e-6, "and has shrunk into it")
    game.ok(f"shot {shots}/delivery_5_loaded.png")
    game.ok("wait 0.8")
    check("TruckSound" in game.ok("sounds")["playing"], "the truck starts up")
    game.ok(f"shot {shots}/delivery_6_driving_off.png")
    game.ok("wait 2.1")  # the Next button waits 2 s, then springs in
    check(game.obj("Truck")["pos"][0] > 7.2, "the truck has driven off")
    check(game.ok('obj "Truck/Basket"')["found"], "with its load")
    check(game.ok('field "Controller" DeliveryTruckObj.Count')["value"] == 0, "Count stays 0")

    nx, ny, _ = game.obj("NextBtn")["pos"]
    check(abs(nx - 3.44) < 1e-3 and abs(ny + 2.23) < 1e-3, f"Next has sprung in: {nx}, {ny}")
    lines = game.ok("log")["lines"]
    check(any(line.startswith("X1 :") for line in lines), "the sky scrolls")
    check(errors(lines) == [], f"no error while playing: {errors(lines)[:3]}")
    tap(game, nx, ny)
    step_until(game, lambda: game.ok("scene")["scene"] == "5Selection", 120, "Next leading back")
    check(game.ok("pref Lock")["value"] == 0, "the bonus level unlocks nothing")


play_session("delivery-", play)
