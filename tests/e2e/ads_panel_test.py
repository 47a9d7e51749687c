"""The ads test panel played through the driver: every format, the banner state, the rewarded count."""
from driver import Game, check, exe_from_argv

exe = exe_from_argv()


def tap(g, x, y):
    g.ok(f"press {x} {y}")
    g.ok("step 3")
    g.ok("release")
    g.ok("step 12")


g = Game(exe, "--scene", "AdsTest")
g.ok("step 5")
tap(g, -4.6, 1.1)  # Start ads
g.ok("wait 1.5")
ads = g.ok("ads")
check(ads["initialised"], "the SDK initialised")
check(ads["childDirected"] and ads["rating"] == "G", "configured for children")
check(ads["banner"] == "shown", f"the first banner shows once loaded, got {ads['banner']}")
check(all(r["keywords"] == ["game"] and r["extras"].get("npa") == "1" for r in ads["requests"]),
      "every request is non-personalised and carries the keyword")

tap(g, 1.55, 1.1)  # Hide banner
check(g.ok("ads")["banner"] == "hidden", "the banner hides")

tap(g, 4.6, 1.1)  # Full screen
g.ok("wait 0.5")
shown = g.ok("ads")["shown"]
check(any(s["format"] == "interstitial" for s in shown), f"an interstitial was shown: {shown}")
g.ok("shot interstitial.png")
tap(g, 6.15, 3.8)  # its close button
g.ok("wait 1.5")
check(g.ok("ads")["interstitial"] in ("loading", "loaded"), "the next interstitial is on its way after the close")
check(any("HandleInterstitialClosed event received" in l for l in g.ok("log")["lines"]), "the close was handled")

tap(g, -3.0, -0.9)  # Rewarded
g.ok("wait 8")
count = g.ok('field Counts/SuccessCount Text.text')["value"]
check(count == "1", f"one reward counted, label shows {count!r}")
check(g.close() == 0, "clean exit")
print("ok")
