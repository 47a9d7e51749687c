"""What the program loads at its start, as the dynamic loader reports it: SDL2_mixer and the
decoders it links are never loaded headless, and in a window only once the first picture is out,
by the program itself (the sound device still opens and is heard)."""
import os
import re
import shutil
import subprocess
import tempfile

from driver import check, exe_from_argv

exe = exe_from_argv()


def loaded(*args, script, display=False):
    """The shared objects the loader reports for one run, and whether each came at the start
    (needed by another) or later (dynamically loaded)."""
    with tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False) as f:
        f.write(script)
    env = dict(os.environ, LD_DEBUG="files", SDL_AUDIODRIVER="dummy")
    if display:
        # The system's GL and D-Bus libraries keep a few bytes they never free, which
        # LeakSanitizer would blame on us.
        env["ASAN_OPTIONS"] = "detect_leaks=0"
    # A window gets a display of its own: on a shared one another test's window takes the focus,
    # and a game without it is paused.
    wrap = ["xvfb-run", "-a", "-s", "-screen 0 1200x800x24"] if display else []
    r = subprocess.run([*wrap, exe, *args, "--script", f.name, "--data-dir", tempfile.mkdtemp()], env=env,
                       capture_output=True, text=True, timeout=120)
    os.remove(f.name)
    own = [line for line in r.stderr.splitlines() if not re.match(r"^\s*\d+:", line)]  # not the loader's
    check(r.returncode == 0, f"the run {args} ends well: status {r.returncode}, {own[-20:]}, answers {r.stdout[-500:]}")
    files = {}  # name -> (order of its first report, loaded by the program at run time)
    for line in r.stderr.splitlines():
        if "file=" in line and ("needed by" in line or "dynamically loaded by" in line):
            name = line.split("file=", 1)[1].split()[0]
            files.setdefault(name, (len(files), "dynamically loaded by" in line))
    return files, r.stdout


headless, _ = loaded("--headless", "--scene", "Ground", script="step 30\n")
check(headless, "the loader's report is read")
check(not any("SDL2_mixer" in n or "modplug" in n or "fluidsynth" in n for n in headless),
      f"headless, the mixer and its decoders are never loaded: {sorted(headless)}")

if shutil.which("xvfb-run"):
    window, answers = loaded(script="wait 1\nsounds\nquit\n", display=True)
    mixer = [n for n in window if "SDL2_mixer" in n]
    check(mixer and window[mixer[0]][1], f"in a window the program loads the mixer itself, later: {mixer}")
    decoders = [n for n in window if "modplug" in n or "fluidsynth" in n]
    check(decoders and all(window[n][0] > window[mixer[0]][0] for n in decoders),
          f"and its decoders come with it, not at the start: {decoders}")
    check('"heard":["BgSound"' in answers.replace(" ", ""), f"the music is heard all the same: {answers}")
print("ok")
