"""A small client for the game's automation driver, for end-to-end tests."""
import json
import os
import subprocess
import sys
import tempfile


class Game:
    def __init__(self, exe, *args, data_dir=None):
        self.data_dir = data_dir or tempfile.mkdtemp(prefix="playground-e2e-")
        # PLAYGROUND_E2E_WINDOW=1 plays the same test in a real window (under a display or Xvfb).
        mode = [] if os.environ.get("PLAYGROUND_E2E_WINDOW") == "1" else ["--headless"]
        cmd = [exe, *mode, "--automation", "--data-dir", self.data_dir, *args]
        self.proc = subprocess.Popen(cmd, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=subprocess.PIPE, text=True, bufsize=1)

    def ask(self, line):
        self.proc.stdin.write(line + "\n")
        self.proc.stdin.flush()
        answer = self.proc.stdout.readline()
        if not answer:
            raise RuntimeError(f"the game ended at {line!r}: {self.proc.stderr.read()}")
        return json.loads(answer)

    def ok(self, line):
        a = self.ask(line)
        if not a.get("ok"):
            raise AssertionError(f"{line!r} failed: {a}")
        return a

    def obj(self, name):
        return self.ok(f'obj "{name}"')

    def close(self):
        if self.proc.poll() is None:
            try:
                self.ask("quit")
            except (RuntimeError, BrokenPipeError):
                pass
        self.proc.wait(timeout=30)
        return self.proc.returncode


def check(condition, message):
    if not condition:
        print("FAIL:", message)
        sys.exit(1)


def tap(game, x, y, settle=8):
    """A finger down at world point (x, y) for five frames, then up, then `settle` frames."""
    game.ok(f"press {x} {y}")
    game.ok("step 5")
    game.ok("release")
    game.ok(f"step {settle}")


def glide(game, x, y, to_x, to_y, steps=12):
    """A finger down at (x, y) that slides to (to_x, to_y) in `steps` frames and stays down."""
    game.ok(f"press {x} {y}")
    game.ok("step")
    for k in range(1, steps + 1):
        game.ok(f"move {x + (to_x - x) * k / steps:.3f} {y + (to_y - y) * k / steps:.3f}")
        game.ok("step")


def step_until(game, done, limit, what):
    for _ in range(limit):
        if done():
            return
        game.ok("step")
    check(done(), f"{what} did not happen within {limit} frames")


def components(game, path):
    a = game.ok(f'obj "{path}"')
    return a.get("components", []) if a.get("found") else []


def exe_from_argv():
    if len(sys.argv) < 2 or not os.path.exists(sys.argv[1]):
        print("usage: test.py PATH/TO/playground-helper")
        sys.exit(2)
    return sys.argv[1]


def play_session(shots_prefix, play, *args):
    """Starts the game with `args`, runs play(game, shots) with a fresh folder for screenshots,
    and passes only if the game then exits cleanly."""
    exe = exe_from_argv()
    shots = tempfile.mkdtemp(prefix=shots_prefix)
    game = Game(exe, *args)
    try:
        play(game, shots)
        print("screenshots in", shots)
    finally:
        code = game.close()
    check(code == 0, f"the game exits cleanly: {code}")
    print("PASS")
