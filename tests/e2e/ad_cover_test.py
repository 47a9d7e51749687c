"""A full-screen ad covers the game as on a device: while the simulated interstitial shows, no
sound is heard and the game under it takes no tap; when it closes, the music is heard again."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from driver import check, play_session, tap  # noqa: E402

PLAY = (-0.4, -1.58)
AD_CLOSE = (6.15, 3.8)


def play(game, shots):
    game.ok("wait 6")
    tap(game, *PLAY)
    for _ in range(600):
        if game.ok("ads")["interstitial"] == "showing":
            break
        game.ok("step")
    check(game.ok("ads")["interstitial"] == "showing", "the level select's intro shows its interstitial")
    game.ok("step 2")
    s = game.ok("sounds")
    check("BgSound" in s["playing"] and s["heard"] == [], f"under the ad the music holds, unheard: {s}")
    game.ok(f"shot {shots}/ad_cover.png")
    tap(game, -5.25, 0.2)  # the lawn card, under the ad
    check(game.ok("scene")["scene"] == "5Selection", "the game under the ad takes no tap")
    tap(game, *AD_CLOSE)
    game.ok("step 2")
    check(game.ok("ads")["interstitial"] != "showing", "the close button closes it")
    check("BgSound" in game.ok("sounds")["heard"], "the music is heard again")


play_session("playground-ad-cover-", play)
