"""Where the executable keeps settings, and what it does with a settings file that is no plain
file, or with a signal to end: never stuck, never a torn or lost save, never the current folder."""
import json
import os
import signal
import subprocess
import tempfile

from driver import Game, check, exe_from_argv

exe = os.path.abspath(exe_from_argv())


def answers(stdout):
    return [json.loads(line) for line in stdout.splitlines() if line.startswith("{")]


def settings_in(folder):
    with open(os.path.join(folder, "settings.json")) as f:
        return json.load(f)


def without_home(**extra):
    env = {k: v for k, v in os.environ.items() if k not in ("HOME", "XDG_DATA_HOME")}
    env.update(extra)
    return env


# A pipe where settings.json should be: the start must not wait for a writer that never comes.
data = tempfile.mkdtemp(prefix="playground-settings-")
os.mkfifo(os.path.join(data, "settings.json"))
try:
    r = subprocess.run([exe, "--headless", "--automation", "--data-dir", data], input="setpref Lock 1\nquit\n",
                       capture_output=True, text=True, timeout=60)
except subprocess.TimeoutExpired:
    check(False, "a pipe named settings.json blocked the start")
check(r.returncode == 0 and answers(r.stdout)[0]["ok"], f"the game starts and saves beside a pipe: {r.returncode} {r.stderr}")
aside = [n for n in os.listdir(data) if n.startswith("settings.json.bad-")]
check(len(aside) == 1, f"the pipe is moved aside: {os.listdir(data)}")
check(settings_in(data) == {"Lock": 1}, "the settings land in a plain file")

# SIGTERM while the driver waits for its next line, and while a long wait runs: the game ends,
# and what was set is on disk, whole.
for name, pending in (("waiting for a command", None), ("in a long wait", "wait 100000")):
    data = tempfile.mkdtemp(prefix="playground-settings-")
    game = Game(exe, data_dir=data)
    game.ok("setpref Lock 2")
    if pending:
        game.proc.stdin.write(pending + "\n")
        game.proc.stdin.flush()
    game.proc.send_signal(signal.SIGTERM)
    try:
        game.proc.wait(timeout=60)
    except subprocess.TimeoutExpired:
        game.proc.kill()
        check(False, f"SIGTERM did not end the game {name}")
    check(game.proc.returncode in (0, -signal.SIGTERM), f"ended by SIGTERM {name}: {game.proc.returncode}")
    check(settings_in(data) == {"Lock": 2}, f"the setting is on disk after SIGTERM {name}")
    check(not os.path.exists(os.path.join(data, "settings.json.tmp")), "no temporary left behind")

# No folder for progress: said on stderr, kept in memory, nothing written where the game stands.
here = tempfile.mkdtemp(prefix="playground-cwd-")
for env in (without_home(), without_home(HOME="", XDG_DATA_HOME=""), without_home(HOME=".", XDG_DATA_HOME="rel")):
    r = subprocess.run([exe, "--headless", "--automation"], input="setpref Lock 1\npref Lock\nquit\n",
                       capture_output=True, text=True, timeout=60, cwd=here, env=env)
    check(r.returncode == 0, f"a run with no data folder exits cleanly: {r.stderr}")
    check(answers(r.stdout)[1]["value"] == 1, "the setting holds for the run")
    check("no folder to keep progress in" in r.stderr, f"it says so on stderr: {r.stderr!r}")
    check(os.listdir(here) == [], f"nothing is written in the current folder: {os.listdir(here)}")

# An empty XDG_DATA_HOME counts as unset: HOME's data folder, never one under "/".
home = tempfile.mkdtemp(prefix="playground-home-")
r = subprocess.run([exe, "--headless", "--automation"], input="setpref Lock 1\nquit\n", capture_output=True,
                   text=True, timeout=60, cwd=here, env=without_home(HOME=home, XDG_DATA_HOME=""))
check(r.returncode == 0, f"clean exit: {r.stderr}")
check(settings_in(os.path.join(home, ".local/share/PlaygroundHelper/PlaygroundHelper")) == {"Lock": 1},
      "the settings land under HOME's data folder")
check(not os.path.exists("/PlaygroundHelper"), "nothing under /")
print("ok")
