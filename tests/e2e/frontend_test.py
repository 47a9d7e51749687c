"""The front end through the executable: the quit dialog on the back key (and closed by it), the
privacy panel, and the back key in the scenes without a dialog."""
from driver import Game, check, exe_from_argv, tap

exe = exe_from_argv()

PLAY = (-0.4, -1.58)
PRIVACY = (-6.75, -4.25)
PRIVACY_OK = (2.6, -3.0)
DIALOG_NO = (1.15, -1.05)
DIALOG_YES = (-1.15, -1.05)


def enabled(game, name):
    return game.obj(name)["enabled"]["TouchButton"]


def dialog_x(game):
    return game.ok("obj ExitDialog")["pos"][0]


def menu_ready():
    game = Game(exe)
    check(game.ok("scene")["scene"] == "1Mainmenu", "the game boots into the menu")
    game.ok("wait 6")
    check(game.obj("MainMenu")["pos"] == [0.0, 0.0, 0.0], "the menu panel has slid in after the splash")
    return game


# Back key: the dialog slides in, a second back is No; No parks it and frees the buttons.
game = menu_ready()
check(dialog_x(game) == 10.0, "the dialog waits off the right edge")
game.ok("back")
game.ok("wait 0.5")
check(game.obj("ExitDialog")["pos"] == [0.0, 0.0, 0.0], "back centres the dialog")
check(not enabled(game, "Play") and not enabled(game, "privacybtn"), "the menu's buttons are off while it is open")
tap(game, PLAY[0], -2.5)  # the part of Play below the dialog
check(game.ok("scene")["scene"] == "1Mainmenu", "Play beside the dialog starts nothing")
game.ok("back")
game.ok("wait 0.5")
check(dialog_x(game) == 10.0, "back again parks the dialog, as No does")
check(enabled(game, "Play") and enabled(game, "privacybtn"), "and gives the menu its buttons back")
check(game.proc.poll() is None, "the game goes on")
game.ok("back")
game.ok("wait 0.5")
check(game.obj("ExitDialog")["pos"] == [0.0, 0.0, 0.0], "the next back opens it again")
tap(game, *DIALOG_NO)
game.ok("wait 0.5")
check(dialog_x(game) == 10.0, "No parks the dialog at x 10")
check(enabled(game, "Play") and enabled(game, "privacybtn"), "No gives the menu its buttons back")
game.ok("back")
game.ok("wait 0.5")
check(game.obj("ExitDialog")["pos"] == [0.0, 0.0, 0.0], "after No the back key opens the dialog again")
tap(game, *DIALOG_YES)
game.proc.stdin.close()
check(game.proc.wait(timeout=30) == 0, "Yes ends the game cleanly")

# The privacy panel: Play waits until OK; the back key closes the panel, as OK does, and opens
# no dialog under it.
game = menu_ready()
tap(game, *PRIVACY)
panel = game.obj("PrivacyPanel")
check(panel["found"] and panel["active"], "the privacy button opens the panel")
check(game.ok("static ExitDialog.exitcheck")["value"] is False, "the panel switches the dialog's key off")
game.ok("back")
game.ok("wait 0.5")
check(not game.obj("PrivacyPanel")["found"], "back closes the panel")
check(dialog_x(game) == 10.0, "and opens no dialog")
check(enabled(game, "Play") and enabled(game, "privacybtn"), "back gives Play back, as OK does")
game.ok("wait 0.5")
tap(game, *PRIVACY)
check(game.obj("PrivacyPanel")["found"], "the panel opens again")
tap(game, *PLAY)
check(game.ok("scene")["scene"] == "1Mainmenu", "Play under the panel starts nothing")
tap(game, *PRIVACY_OK)
check(not game.obj("PrivacyPanel")["found"], "OK closes the panel")
check(enabled(game, "Play") and enabled(game, "privacybtn"), "OK gives Play back")
game.ok("back")
game.ok("wait 0.5")
check(game.obj("ExitDialog")["pos"] == [0.0, 0.0, 0.0], "after OK the back key opens the dialog")
tap(game, *DIALOG_NO)
game.ok("wait 0.5")
tap(game, *PLAY)
check(game.ok("scene")["scene"] == "5Selection", "Play leads to the level select")
game.close()

# The loading screen ignores the back key (its dialog box is hidden); the level select it leads to
# goes back to the menu.
game = Game(exe, "--scene", "Loading")
game.ok("step 10")
game.ok("back")
game.ok("step 10")
check(game.ok("obj ExitBox/No")["found"] and not game.ok('obj ExitBox')["found"], "the loading screen's dialog box stays hidden")
check(game.ok("scene")["scene"] == "Loading", "back changes nothing on the loading screen")
game.ok("wait 2.6")
check(game.ok("scene")["scene"] == "5Selection", "the loading screen moves on to the level select")
game.ok("wait 1")
game.ok("back")
game.ok("step 30")
check(game.ok("scene")["scene"] == "1Mainmenu", "back in the level select goes to the menu")
check(game.proc.poll() is None, "the game is still running")
game.close()
print("ok")
