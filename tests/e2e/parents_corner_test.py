"""The parents' corner, played through the executable: from the privacy panel's Settings button,
behind the parental gate; music and sounds switched off and on (kept in settings, heard by no
sound while off, in every scene); progress reset only after its confirmation; the back key
closing the confirmation, then the corner; a privacy page the system cannot open said so."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from driver import check, play_session  # noqa: E402

PRIVACY = (-6.75, -4.25)
SETTINGS = (0.55, -3.0)
LINK = (-2.3, -3.0)
MUSIC = (-2.0, 0.55)
SOUNDS = (2.0, 0.55)
RESET = (0.0, -1.1)
RESET_YES = (-1.05, -1.05)
RESET_NO = (1.05, -1.05)
DONE = (2.6, -3.0)


def tap(game, x, y):
    game.ok(f"press {x} {y}")
    game.ok("step 5")
    game.ok("release")
    game.ok("step 8")
    game.ok("wait 0.5")  # a button takes no new press until its own press has played out


def key_at(digit):
    """The gate's key for a digit, in the menu's world units (15 x 10 on screen)."""
    slot = 9 if digit == 0 else digit - 1
    fx = 0.22 + 0.115 * (slot % 5) + 0.05
    fy = (0.52 if slot < 5 else 0.7) + 0.075
    return (fx - 0.5) * 15, (0.5 - fy) * 10


def gate(game):
    return game.ok("ads")["gate"]


def pass_gate(game):
    check(gate(game)["open"], "the gate asks first")
    for d in str(gate(game)["answer"]):
        tap(game, *key_at(int(d)))
    check(not gate(game)["open"], "the right answer passes")


def shown(game, path):
    a = game.ok(f'obj "{path}"')
    return a.get("found") and a.get("active")


def label(game, path):
    return game.ok(f'field "{path}" Text.text')["value"]


def play(game, shots):
    game.ok("wait 5")
    tap(game, *PRIVACY)
    check(shown(game, "PrivacyPanel"), "the shield opens the privacy text")
    tap(game, *SETTINGS)
    check(not shown(game, "ParentsCorner/Panel"), "the corner waits for the gate")
    # A wrong answer: the gate shakes its head and closes; the corner stays shut.
    wrong = (int(str(gate(game)["answer"])[0]) + 1) % 10
    tap(game, *key_at(wrong))
    check(not gate(game)["open"] and not shown(game, "ParentsCorner/Panel"), "a wrong answer opens nothing")
    game.ok("wait 0.7")
    tap(game, *SETTINGS)
    pass_gate(game)
    check(shown(game, "ParentsCorner/Panel"), "past the gate, the corner opens")
    check(label(game, "ParentsCorner/Panel/MusicBtn/Label") == "Music: on", "music starts on")
    game.ok(f"shot {shots}/corner.png")

    # Music off: still playing on its clock, heard no more; the choice is kept.
    check("BgSound" in game.ok("sounds")["heard"], "the music is heard before")
    tap(game, *MUSIC)
    check(game.ok("pref audio.musicOff")["value"] == 1, "music off is kept in settings")
    check(label(game, "ParentsCorner/Panel/MusicBtn/Label") == "Music: off", "the button says so")
    game.ok("step")
    s = game.ok("sounds")
    check("BgSound" in s["playing"] and "BgSound" not in s["heard"], f"the music goes quiet: {s}")
    tap(game, *SOUNDS)
    check(game.ok("pref audio.soundsOff")["value"] == 1, "sounds off is kept in settings")
    game.ok(f"shot {shots}/corner_off.png")

    # Reset asks first; No keeps the progress, the back key closes the question, Yes resets.
    game.ok("setpref Lock 3")  # every card open, decoration too
    tap(game, *RESET)
    check(shown(game, "ParentsCorner/Panel/Confirm"), "reset asks first")
    game.ok(f"shot {shots}/corner_reset.png")
    tap(game, *RESET_NO)
    check(game.ok("pref Lock")["value"] == 3, "No keeps the progress")
    tap(game, *RESET)
    game.ok("back")
    game.ok("step 2")
    check(not shown(game, "ParentsCorner/Panel/Confirm") and shown(game, "ParentsCorner/Panel"),
          "back closes the question, not the corner")
    check(game.ok("pref Lock")["value"] == 3, "back resets nothing")
    check(not shown(game, "ParentsCorner/Panel/ResetDone"), "no tick before the reset")
    tap(game, *RESET)
    tap(game, *RESET_YES)
    check(game.ok("pref Lock")["value"] == 0, "Yes starts the progress over")
    check(shown(game, "ParentsCorner/Panel/ResetDone"), "and a tick says it is done")
    game.ok(f"shot {shots}/corner_reset_done.png")
    game.ok("back")
    game.ok("step 2")
    check(not shown(game, "ParentsCorner/Panel") and shown(game, "PrivacyPanel"), "back closes the corner")
    check(not shown(game, "ExitDialog/Panel") and game.ok("obj ExitDialog")["pos"][0] != 0.0,
          "and the key goes no further: no quit dialog")

    # The choice holds in the next scene too: the lawn's mower is not heard.
    # The level select that opens next shows the levels closed again.
    game.ok("load 5Selection")
    game.ok("wait 1")
    for card in ("CleaningBtn", "RepairingBtn", "DecorationBtn"):
        check(not game.ok(f'obj "Levels/{card}"')["enabled"]["TouchButton"], f"{card} is locked again")
        check(shown(game, f"Levels/{card}/Padlock"), f"{card} shows its padlock")
    game.ok("load Ground")
    game.ok("wait 3")
    s = game.ok("sounds")
    check("LawnSound" in s["playing"] and not s["heard"], f"in the lawn, nothing is heard: {s}")
    game.ok("load 1Mainmenu")
    game.ok("wait 5")
    tap(game, *PRIVACY)
    tap(game, *SETTINGS)
    pass_gate(game)
    check(label(game, "ParentsCorner/Panel/SoundsBtn/Label") == "Sounds: off", "the corner remembers")
    tap(game, *MUSIC)
    tap(game, *SOUNDS)
    game.ok("step")
    check("BgSound" in game.ok("sounds")["heard"], "music on again is heard again")
    check(not shown(game, "ParentsCorner/Panel/ResetDone"), "the tick is only for the reset just made")
    tap(game, *DONE)
    check(not shown(game, "ParentsCorner/Panel"), "the tick closes the corner")
    check(shown(game, "PrivacyPanel"), "back to the privacy panel it was opened from")

    # Headless there is no browser: passing the gate for the privacy page says it could not open.
    # (In a window the desktop may well open it.)
    if os.environ.get("PLAYGROUND_E2E_WINDOW") != "1":
        check(not shown(game, "PrivacyPanel/LinkNote"), "no note before")
        tap(game, *LINK)
        pass_gate(game)
        check(shown(game, "PrivacyPanel/LinkNote"), "a page that cannot be opened is said so on screen")
        game.ok(f"shot {shots}/link_note.png")


# The gate's bottom row of keys lies over the privacy panel's buttons: with seed 5 the corner's
# last sum ends on the key over Settings, with seed 6 the privacy page's sum ends on the key over
# the link; the press that closes the gate must go no further.
for seed in ("1", "5", "6"):
    play_session("playground-corner-", play, "--ads", "none", "--seed", seed)
