"""The whole road as a child meets it: the game starts in the menu with music and the splash; Play
leads to the level select; the lawn level is played; back at the level select the cleaning button
is open; home leads to the menu, with the same music still playing."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from driver import check, play_session, tap  # noqa: E402
from lawn_test import PIECES, mow, place, step_until  # noqa: E402

PLAY = (-0.4, -1.58)
GROUND_BTN = (-5.25, 0.2)
CLEANING_BTN = (-1.75, 0.2)
HOME_BTN = (-6.4, -3.9)
AD_CLOSE = (6.15, 3.8)


def scene(game):
    return game.ok("scene")["scene"]


def music_keepers(game):
    return [o for o in game.ok("tree")["objects"] if o["path"] == "BgSound"]


def music_on(game):
    return "BgSound" in game.ok("sounds")["playing"]


def button_open(game, name):
    return game.obj(name)["enabled"]["TouchButton"]


def interstitials(game):
    return [s for s in game.ok("ads")["shown"] if s["format"] == "interstitial"]


def through_the_intro(game, shown_before):
    """The level select's intro: one interstitial at the bar's middle, closed by a grown-up."""
    check(game.obj("IntroPanel")["found"], "the intro panel covers the level select")
    check(not game.obj("HomeBtn")["found"], "the home button waits for the intro")
    step_until(game, lambda: len(interstitials(game)) > shown_before, 240, "the intro's interstitial")
    game.ok("wait 0.5")
    tap(game, *AD_CLOSE)
    check(game.ok("ads")["interstitial"] != "showing", "its close button closes the interstitial")
    step_until(game, lambda: not game.obj("IntroPanel")["found"], 240, "the intro ending")
    check(len(interstitials(game)) == shown_before + 1, "one interstitial per visit")
    check(game.obj("HomeBtn")["found"], "the home button shows after the intro")


def play(game, shots):
    # Boot: the menu with its music, the splash popping its words.
    game.ok("step")
    check(scene(game) == "1Mainmenu", "the game starts in the menu")
    check(music_on(game), "the music starts with the menu")
    check(game.ok("pref ConsentSet")["value"] == 0, "the menu writes ConsentSet 0")
    game.ok("step 20")
    check(game.obj("Zarvi")["scale"][0] > 0.3, "the splash pops its first word")
    check(game.obj("Quorra")["scale"][0] == 0.0, "the last word waits its turn")
    game.ok("wait 6")
    check(game.obj("MainMenu")["pos"] == [0.0, 0.0, 0.0], "the menu panel has come in")
    game.ok(f"shot {shots}/road_1_menu.png")

    tap(game, *PLAY)
    step_until(game, lambda: scene(game) == "5Selection", 60, "Play loading the level select")
    check(game.ok("scene")["index"] == 1, "the level select is build index 1")
    check(game.ok("pref Lock")["value"] == 0, "a fresh install stores Lock 0")
    through_the_intro(game, 0)
    check(game.ok("ads")["banner"] == "shown", "the banner shows in the level select")
    check(not button_open(game, "CleaningBtn") and not button_open(game, "RepairingBtn"), "only the lawn is open")
    tap(game, *CLEANING_BTN)
    check(scene(game) == "5Selection", "the locked cleaning button does nothing")
    game.ok(f"shot {shots}/road_2_select.png")

    tap(game, *GROUND_BTN)
    step_until(game, lambda: scene(game) == "Ground", 60, "the lawn button loading the lawn")
    check(game.ok("ads")["banner"] == "hidden", "choosing a level hides the banner")
    check(music_on(game), "the music plays on in the level")
    game.ok("step")
    for lane in range(1, 7):
        mow(game, lane, shots)
    for name in PIECES:
        place(game, name)
    check(game.ok("pref Lock")["value"] == 1, "the finished lawn unlocks the cleaning level")
    game.ok("wait 4")
    nx, ny, _ = game.obj("NextBtn")["pos"]
    tap(game, nx, ny)
    step_until(game, lambda: scene(game) == "5Selection", 120, "Next leading back to the level select")

    through_the_intro(game, 1)
    check(button_open(game, "CleaningBtn"), "the cleaning button is open now")
    check(game.ok('field "Levels/CleaningBtn/Picture" Sprite.color')["value"] == [1.0, 1.0, 1.0, 1.0],
          "and no longer dim")
    check(not button_open(game, "RepairingBtn"), "the repair button is still locked")
    game.ok(f"shot {shots}/road_3_unlocked.png")

    # Home: the menu's own music keeper removes itself, the kept one plays on throughout.
    check(len(music_keepers(game)) == 1, "one music keeper")
    game.ok(f"press {HOME_BTN[0]} {HOME_BTN[1]}")
    game.ok("step 5")
    game.ok("release")
    for _ in range(30):
        game.ok("step")
        check(music_on(game), f"the music never stops on the way home ({scene(game)})")
    check(scene(game) == "1Mainmenu", "home leads to the menu")
    check(len(music_keepers(game)) == 1, "still one music keeper after the menu came back")
    check(game.ok("ads")["initCalls"] == 1, "the ads SDK is not started again")
    game.ok("wait 6")
    check(music_on(game), "the music goes on in the menu")
    game.ok(f"shot {shots}/road_4_home.png")


def main():
    play_session("road-shots-", play)


if __name__ == "__main__":
    main()
