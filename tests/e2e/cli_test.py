"""The executable's command line: help, version, bad options, missing scenes, the driver's answers."""
import os
import subprocess
import tempfile

from driver import Game, check, exe_from_argv

exe = exe_from_argv()


def run(*args, stdin=""):
    return subprocess.run([exe, *args], input=stdin, capture_output=True, text=True, timeout=60)


r = run("--help")
check(r.returncode == 0 and "--headless" in r.stdout, "--help prints the usage and exits 0")
r = run("--version")
check(r.returncode == 0 and r.stdout.startswith("playground "), "--version prints and exits 0")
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
import json
answers = [json.loads(line) for line in lines]
check(answers[1]["frame"] == 10, "step 10 ran ten frames")
check(any(o["path"] == "Main Camera" for o in answers[2]["objects"]), "tree lists the camera")
check(answers[3]["found"] is True, "obj finds the camera")
check(answers[4]["ok"] is False and "error" in answers[4], "bogus gets an error")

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
        script.write("wait 0.2\nquit\n")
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
