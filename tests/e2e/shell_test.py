"""The ShellTest scene through the driver: presses, the handlers' effects, the music keeper."""
from driver import Game, check, exe_from_argv

exe = exe_from_argv()
g = Game(exe, "--scene", "ShellTest")
g.ok("step 2")


def tap(path):
    pos = g.ok(f"obj {path}")["pos"]
    g.ok(f"press {pos[0]} {pos[1]}")
    g.ok("step 4")
    g.ok("release")
    g.ok("step 4")


def label():
    return g.ok("field Banner/Label Text.text")["value"]


check("BgSound" in g.ok("sounds")["playing"], "the music plays from the start")

tap("Buttons/TapButton")
check(label() == "Tapped!", f"Tap me calls Tapped, label {label()!r}")
check(g.ok("field Panel ShellTestPanel.taps")["value"] == 1, "one tap counted")
check("ParSound" in g.ok("sounds")["playing"], "the reward sound plays")

tap("Buttons/NumberButton")
check(label() == "Number 2", f"the button's number reaches the handler, label {label()!r}")

# Slide off before letting go: no tap.
pos = g.ok("obj Buttons/CountButton")["pos"]
g.ok(f"press {pos[0]} {pos[1]}")
g.ok("step 4")
g.ok("move 0 -2")
g.ok("step 6")
g.ok("release")
g.ok("wait 0.5")
check(g.ok("field Panel ShellTestPanel.taps")["value"] == 2, "a press released off the button is no tap")

tap("Buttons/HideButton")
check(g.ok("obj HideButton")["found"] is False, "the hide button hid itself")
g.ok("wait 1.6")
check(g.ok("obj HideButton")["found"] is True, "and came back")

tap("Buttons/FixButton")
g.ok("wait 2.6")
lines = g.ok("log")["lines"]
for crack in ("crack1", "crack2", "crack3"):
    check(f"Trigger {crack}" in lines, f"the torch met {crack}: {lines}")
    check(g.ok(f"obj {crack}")["found"] is False, f"{crack} is gone")
check("crack1*******" in lines and "crack2" in lines, "the crack log lines")

g.ok("load ShellTest")
g.ok("step 2")
keepers = [o for o in g.ok("tree")["objects"] if o["path"] == "BgSound"]
check(len(keepers) == 1, f"one music keeper after a reload, got {keepers}")
check(g.ok("obj BgSound")["playing"] is True, "the music goes on")
check(g.close() == 0, "clean exit")
print("ok")
