"""The executable's command line: help, version, bad options, missing scenes, the driver's answers."""
import json
import os
import re
import subprocess
import tempfile

from driver import Game, check, exe_from_argv

exe = exe_from_argv()


def run(*args, stdin=""):
    return subprocess.run([exe, *args], input=stdin, capture_output=True, text=True, timeout=60)


r = run("--help")
check(r.returncode == 0 and "--headless" in r.stdout, "--help prints the usage and exits 0")
# --help and the README's table name the same options.
readme = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "README.md")
with open(readme) as f:
    section = f.read().split("## Command line", 1)[1].split("\n## ", 1)[0]
in_readme = set(re.findall(r"^\| `(--[a-z-]+)", section, re.M))
in_help = set(re.findall(r"^  (--[a-z-]+)", r.stdout, re.M))
check(in_help and in_readme == in_help, f"--help and the README agree: only README {sorted(in_readme - in_help)}, only --help {sorted(in_help - in_readme)}")
# So does the man page.
with open(os.path.join(os.path.dirname(readme), "dist", "linux", "playground-helper.6.in")) as f:
    page = f.read().replace("\\-", "-")
options = page.split(".SH OPTIONS", 1)[1].split(".SH ", 1)[0]
in_man = set(re.findall(r"^\.B[IR]? (--[a-z-]+)", options, re.M))
check(in_man == in_help, f"the man page and --help agree: only man {sorted(in_man - in_help)}, only --help {sorted(in_help - in_man)}")
# GNU forms reach the game: a value after "=", an abbreviation, "--" at the end.
r = run("--headless", "--scene=NoSuchScene", "--data", tempfile.mkdtemp(), "--")
check(r.returncode == 3 and "NoSuchScene" in r.stderr, f"--scene=NAME is the scene: {r.returncode} {r.stderr}")
r = run("--version")
check(r.returncode == 0 and r.stdout.startswith("playground-helper "), "--version prints and exits 0")
r = run("--frobnicate")
check(r.returncode != 0 and "unknown option" in r.stderr and "usage:" in r.stderr, "an unknown option is an error with the usage")
data = tempfile.mkdtemp()
r = run("--headless", "--scene", "NoSuchScene", "--data-dir", data)
check(r.returncode != 0 and "NoSuchScene" in r.stderr, "a missing scene is an error naming it, not a crash")

# One JSON line per command, bad commands answered and survived.
r = run("--headless", "--automation", "--data-dir", data,
        stdin="scene\nstep 10\ntree\nobj \"Main Camera\"\nbogus\nquit\n")
lines = r.stdout.strip().splitlines()
check(r.returncode == 0, f"clean exit, got {r.returncode}: {r.stderr}")
check(len(lines) == 6, f"six answers, got {lines}")
answers = [json.loads(line) for line in lines]
check(answers[1]["frame"] == 10, "step 10 ran ten frames")
check(any(o["path"] == "Main Camera" for o in answers[2]["objects"]), "tree lists the camera")
check(answers[3]["found"] is True, "obj finds the camera")
check(answers[4]["ok"] is False and "error" in answers[4], "bogus gets an error")


def script(text, *args):
    with tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False) as f:
        f.write(text)
    try:
        return run("--headless", "--script", f.name, "--data-dir", data, *args)
    finally:
        os.remove(f.name)


# A script says how its lines went: how many ran, how many were not ok and the first of them,
# and its exit status is not 0 when any was not ok.
r = script("step 2\nbogus\n# a comment\n\nload NoSuchScene\nstep 1\nquit\n")
check(r.returncode == 1, f"a script with failing lines exits 1, got {r.returncode}: {r.stderr}")
check('script: 5 lines run, 2 not ok; the first, line 2 "bogus": unknown command' in r.stderr,
      f"one summary line names the count and the first failing line: {r.stderr}")
r = script("step 2\nscene\nquit\n")
check(r.returncode == 0 and "script: 3 lines run, 0 not ok" in r.stderr, f"a clean script exits 0: {r.returncode} {r.stderr}")

# The build list sits in the scenes folder, but it is no scene: its load is refused at once, and
# the game goes on in the scene it was in.
LOAD_SCENES = "step 2\nload scenes\nstep 2\nscene\nstep 1\nquit\n"
r = script(LOAD_SCENES)
answers = [json.loads(line) for line in r.stdout.splitlines()]
check(len(answers) == 6 and answers[1]["ok"] is False and "scenes.json" in answers[1]["error"],
      f"load scenes is refused, naming the file: {answers}")
check(answers[3].get("scene") == "1Mainmenu" and answers[4]["ok"], f"the menu goes on: {answers}")
check(r.returncode == 1 and "2 \"load scenes\"" in r.stderr, f"the game did not end on it: {r.returncode} {r.stderr}")

# A normal run writes only warnings and errors; the game's chatter is for the driver's log and
# for --verbose.
chatter = ["progress bar working..", 'scene "5Selection" loaded']
r = script("step 30\nquit\n", "--scene", "5Selection")
check(r.returncode == 0 and not any(c in r.stderr for c in chatter), f"a normal run keeps quiet: {r.stderr}")
r = script("step 30\nquit\n", "--scene", "5Selection", "--verbose")
check(r.returncode == 0 and all(c in r.stderr for c in chatter), f"--verbose writes every line: {r.stderr}")

# Settings survive a restart in the same data folder.
g = Game(exe, data_dir=data)
g.ok("setpref Lock 1")
g.close()
g = Game(exe, data_dir=data)
check(g.ok("pref Lock")["value"] == 1, "a setting survives a restart")
g.close()

# A script played in a window stays up when it ends, as a demo; one that says quit ends there.
if os.environ.get("DISPLAY"):
    with tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False) as script:
        # Frames, not real time: another test's window may take the focus, and a game that lost it
        # is paused, its clock stopped.
        script.write("step 12\nquit\n")
    try:
        # The system's GL driver keeps a few bytes it never frees, which LeakSanitizer would blame on us.
        env = dict(os.environ, ASAN_OPTIONS="detect_leaks=0")
        r = subprocess.run([exe, "--script", script.name, "--scene", "DragTest", "--data-dir", data],
                           capture_output=True, text=True, timeout=90, env=env)
        check(r.returncode == 0, f"a windowed script that quits exits 0, got {r.returncode}: {r.stderr[-400:]}")
    except subprocess.TimeoutExpired:
        check(False, "a windowed script that says quit kept its window up")
else:
    print("no display: the windowed script is not tried")
print("ok")
