#!/usr/bin/env python3
"""Measures the game against the bare-SDL limit and writes the table of docs/PERFORMANCE.md.

    scripts/bench.py BUILD_DIR OUT.md [--runs N] [--only a,b] [--json RAW.json] [--before RAW.json]
                     [--notes NOTES.md] [--from-json RAW.json]

Needs a display (make bench starts a virtual one). Every figure says how it was taken in the
table's last column. Start and frame figures come from stamps of each SDL_RenderPresent, taken by
a preloaded probe (bench/tools/present_probe.cpp) in the game and in the bare program alike; peak
memory is the program's own VmHWM, written by the same probe when it ends.

Adding a figure: write a measuring function and a rows function and register both with
@section("name") and @rows_of("name") below (one pair per section; the order of registration is
the order they run and are shown). A measuring function takes the Bench and returns plain JSON
data, kept under its name in --json; a rows function takes that data and the whole record and
yields Row(...)s. `--only name,name` runs just those sections, for trying one out.
"""
import argparse
import collections
import datetime
import json
import os
import platform
import re
import shutil
import signal
import statistics
import subprocess
import sys
import tarfile
import tempfile
import time

SOURCE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
REFRESH_MS = 1000.0 / 60.0
GAP_LIMIT_MS = 1.5 * REFRESH_MS
COLD_RUNS = 11  # cold starts move most with the load of the machine: more runs than the rest

# One row of the headline table. `ratio` is game / baseline where both are figures; `met` None
# when the figure has no goal; `how` says how it was taken.
Row = collections.namedtuple("Row", "figure game baseline ratio goal met how")

SECTIONS = []  # (name, measure) in the order they run
ROWS = {}      # name -> rows function


def section(name):
    def register(measure):
        SECTIONS.append((name, measure))
        return measure
    return register


def rows_of(name):
    def register(fn):
        ROWS[name] = fn
        return fn
    return register


def fmt(x, digits=1):
    if x is None:
        return "–"
    if isinstance(x, float) and x != x:
        return "n/a"
    return f"{x:,.{digits}f}"


class Bench:
    def __init__(self, build, runs):
        self.build = os.path.abspath(build)
        self.runs = runs
        self.game = os.path.join(self.build, "playground-helper")
        self.assets = os.path.join(self.build, "assets")
        self.bare = os.path.join(self.build, "bench", "tools", "bare_sdl")
        self.probe = os.path.join(self.build, "bench", "tools", "libpresent_probe.so")
        self.scene_cost = os.path.join(self.build, "bench", "tools", "scene_cost")
        self.script = os.path.join(self.assets, "scripts", "full-game.txt")
        self.tmp = tempfile.mkdtemp(prefix="bench-")
        with open(os.path.join(SOURCE, "assets", "scenes", "scenes.json")) as f:
            self.build_list = json.load(f)["build"]

    def env(self, software=False, exit_after=0, log=None, memory=None):
        e = dict(os.environ)
        e["SDL_AUDIODRIVER"] = "dummy"  # the same for every run; no sound card is measured
        e["LD_PRELOAD"] = self.probe
        if log:
            e["PRESENT_PROBE_LOG"] = log
        if memory:
            e["PRESENT_PROBE_MEMORY"] = memory
        if exit_after:
            e["PRESENT_PROBE_EXIT_AFTER"] = str(exit_after)
        if software:
            e["SDL_RENDER_DRIVER"] = "software"
        return e

    def data_dir(self):
        return tempfile.mkdtemp(dir=self.tmp)

    def file(self, name):
        path = os.path.join(self.tmp, name)
        if os.path.exists(path):
            os.remove(path)
        return path

    def script_file(self, name, lines):
        path = os.path.join(self.tmp, name)
        with open(path, "w") as f:
            f.write("\n".join(lines) + "\n")
        return path

    @staticmethod
    def peak_mb(memory_file):
        """The program's own VmHWM, as the probe wrote it when the program ended."""
        try:
            with open(memory_file) as f:
                for line in f:
                    if line.startswith("VmHWM:"):
                        return int(line.split()[1]) / 1024.0
        except OSError:
            pass
        return float("nan")

    def run(self, cmd, env, answers=0, watch=None):
        """Runs to the end: (wall ms, CPU ms of the child, present stamps in ms since the start, stdout).
        With `answers`, the program is asked to close (as a window's close button does) once it has
        answered that many script lines: a script in a window leaves the game up otherwise.
        `watch(pid)` is called about twice a second while it runs."""
        log = env.get("PRESENT_PROBE_LOG")
        if log and os.path.exists(log):
            os.remove(log)
        t0 = time.monotonic_ns()
        p = subprocess.Popen(cmd, env=env, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                             stderr=subprocess.DEVNULL)
        watcher = None
        if watch:
            import threading
            stop = threading.Event()

            def loop():
                while not stop.wait(0.5):
                    watch(p.pid)
            watcher = threading.Thread(target=loop, daemon=True)
            watcher.start()
        if answers:
            lines = []
            while len(lines) < answers:
                line = p.stdout.readline()
                if not line:
                    break
                lines.append(line)
            p.send_signal(signal.SIGTERM)
            out = b"".join(lines) + p.stdout.read()
        else:
            out = p.stdout.read()
        _, _, usage = os.wait4(p.pid, 0)  # the child's own CPU time (its memory comes from the probe)
        p.returncode = 0
        wall = (time.monotonic_ns() - t0) / 1e6
        if watcher:
            stop.set()
            watcher.join()
        cpu = (usage.ru_utime + usage.ru_stime) * 1000
        stamps = []
        if log and os.path.exists(log):
            with open(log) as f:
                stamps = [(int(line) - t0) / 1e6 for line in f if line.strip()]
        return wall, cpu, stamps, out.decode(errors="replace")

    def window_script(self, script, env, commands):
        """A script played in the window to its end, then closed; the bare program draws beside."""
        return self.run([self.game, "--script", script, "--data-dir", self.data_dir()], env, answers=commands)


def count_commands(path):
    with open(path) as f:
        return sum(1 for line in f if line.strip() and not line.startswith("#"))


def trace_summary(path):
    """The frame trace's last line: every phase over the run, and each scene opening's longest frame."""
    last = {}
    if os.path.exists(path):
        with open(path) as f:
            for line in f:
                t = json.loads(line)
                if "frames" in t and "frame" not in t:
                    last = t
    return last


def main_thread_saves(summary):
    phases = summary.get("run_phases", {})
    saves = [v for k, v in phases.items() if k.split(">")[-1] == "settings save"]
    return {"ms": sum(v[0] for v in saves), "count": sum(v[2] for v in saves)}


class Busy:
    """`cores` processes that keep a core each busy (as `yes >/dev/null` would) while in use."""

    def __init__(self, cores):
        self.cores = cores
        self.procs = []

    def __enter__(self):
        self.procs = [subprocess.Popen(["yes"], stdout=subprocess.DEVNULL) for _ in range(self.cores)]
        return self

    def __exit__(self, *_):
        for p in self.procs:
            p.kill()
            p.wait()


# ---------------------------------------------------------------------------------------------
# Cold start: from launching the process to its first presented frame, the game and the bare
# program taken in turn.

@section("cold_start")
def measure_cold_start(b):
    out = {}
    log = b.file("first.log")
    for kind, software in (("gl", False), ("software", True)):
        game, bare = [], []
        for _ in range(COLD_RUNS):
            _, _, s, _ = b.run([b.game, "--data-dir", b.data_dir()], b.env(software, 1, log))
            game.append(s[0] if s else float("nan"))
            _, _, s, _ = b.run([b.bare, b.assets, "0"], b.env(software, 1, log))
            bare.append(s[0] if s else float("nan"))
        out[kind] = {"game_ms": statistics.median(game), "bare_ms": statistics.median(bare), "runs": COLD_RUNS,
                     "game_all": game, "bare_all": bare}
    return out


@rows_of("cold_start")
def rows_cold_start(f, r):
    for kind, name in (("gl", "window, GL"), ("software", "window, software renderer")):
        c = f[kind]
        ratio = c["game_ms"] / c["bare_ms"]
        yield Row(f"Cold start to the first presented frame, {name} (ms)", fmt(c["game_ms"]), fmt(c["bare_ms"]),
                  ratio, "≤ 1.1×", ratio <= 1.1,
                  f"exec to the first SDL_RenderPresent, probe stamps; median of {c['runs']} launches each, "
                  "game and bare program in turn")


# ---------------------------------------------------------------------------------------------
# Headless: the whole game as a test runs it, answers read through a pipe; and the lawn alone.

def scenes_visited(out):
    """The scenes a script's answers went through, in order (each change of scene once)."""
    visited = []
    for line in out.splitlines():
        if line.startswith("{"):
            scene = json.loads(line).get("scene")
            if scene and (not visited or visited[-1] != scene):
                visited.append(scene)
    return visited


def headless_run(b, args, visited=None):
    memory = b.file("headless.mem")
    wall, cpu, _, out = b.run([b.game, "--headless", "--data-dir", b.data_dir()] + args, b.env(memory=memory))
    times = [json.loads(line).get("time") for line in out.splitlines() if line.startswith("{")]
    times = [t for t in times if isinstance(t, (int, float))]
    if visited is not None:
        visited[:] = scenes_visited(out)
    return wall, cpu, (times[-1] if times else 0), Bench.peak_mb(memory)


@section("headless")
def measure_headless(b):
    walls, cpus, peaks, visited = [], [], [], []
    game_s = 0
    for _ in range(b.runs):
        wall, cpu, game_s, peak = headless_run(b, ["--script", b.script], visited)
        walls.append(wall)
        cpus.append(cpu)
        peaks.append(peak)
    wall, cpu = statistics.median(walls), statistics.median(cpus)
    return {"game_s": game_s, "wall_ms": wall, "rate": game_s * 1000 / wall, "cpu_ms": cpu,
            "cpu_rate": game_s * 1000 / cpu if cpu else 0, "peak_mb": max(peaks), "runs": b.runs,
            "walls": walls, "cpus": cpus, "scenes": visited}


@rows_of("headless")
def rows_headless(h, r):
    yield Row(f"Headless whole game: {h['game_s']:.0f} s of play (× real time)", fmt(h["rate"], 0),
              f"{h['wall_ms']:.0f} ms wall", None, "≥ 3,000×", h["rate"] >= 3000,
              f"wall from spawn to exit, answers read through a pipe; median of {h['runs']} runs")
    yield Row("Headless whole game by CPU time, every thread (× real time)", fmt(h["cpu_rate"], 0),
              f"{h['cpu_ms']:.0f} ms CPU", None, "–", None,
              f"the child's own user + system time (wait4); median of {h['runs']} runs")
    yield Row("Peak memory, headless whole game (MB)", fmt(h["peak_mb"]), "–", None, "≤ 40 MB", h["peak_mb"] <= 40,
              "the program's own VmHWM at its exit (probe); the largest of the runs")


@section("lawn")
def measure_lawn(b):
    # The lawn opened straight away and played for 60 and 120 s: the rate with its start, and the
    # rate of the minute after (the difference), which the start does not blur.
    scripts = {s: b.script_file(f"lawn{s}.txt", [f"wait {s}"] if s else ["step 1"]) for s in (0, 60, 120)}
    walls = {s: [] for s in scripts}
    for _ in range(b.runs):
        for s, path in scripts.items():
            wall, _, _, _ = headless_run(b, ["--scene", "Ground", "--script", path])
            walls[s].append(wall)
    w = {s: statistics.median(v) for s, v in walls.items()}
    steady = w[120] - w[60]
    return {"start_ms": w[0], "wall60_ms": w[60], "wall120_ms": w[120], "rate": 60000 / w[60],
            "steady_rate": 60000 / steady if steady > 0 else float("nan"), "runs": b.runs}


@rows_of("lawn")
def rows_lawn(l, r):
    yield Row("Headless lawn alone: 60 s of play from its start (× real time)", fmt(l["rate"], 0),
              f"{l['wall60_ms']:.0f} ms wall", None, "> 2,000×", l["rate"] > 2000,
              f"--scene Ground, `wait 60`, wall from spawn to exit; median of {l['runs']} runs")
    yield Row("Headless lawn, the minute after its start (× real time)", fmt(l["steady_rate"], 0),
              f"start {l['start_ms']:.0f} ms", None, "–", None,
              f"60 s over the wall of `wait 120` less `wait 60`; medians of {l['runs']} runs")


# ---------------------------------------------------------------------------------------------
# Heap churn: brk and munmap calls a frame in a steady scene (the lawn), the game and the bare
# program each counted by strace over two window runs of different lengths, so start and exit
# cancel out.

@section("heap_churn")
def measure_heap_churn(b):
    if not shutil.which("strace"):
        return {"error": "strace is not installed"}
    short, long = 300, 900

    def calls(cmd, frames):
        out = b.file("strace.txt")
        subprocess.run(["strace", "-f", "-c", "-e", "trace=brk,munmap", "-o", out] + cmd,
                       env=b.env(exit_after=frames), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        counts = {"brk": 0, "munmap": 0}
        with open(out) as f:
            for line in f:
                parts = line.split()
                if parts and parts[-1] in counts:
                    counts[parts[-1]] = int(parts[3])
        return counts

    result = {"frames": long - short}
    for who, cmd in (("game", [b.game, "--scene", "Ground", "--data-dir", b.data_dir()]),
                     ("bare", [b.bare, b.assets, "0"])):
        a, z = calls(cmd, short), calls(cmd, long)
        result[who] = {k: (z[k] - a[k]) / (long - short) for k in a}
    return result


@rows_of("heap_churn")
def rows_heap_churn(c, r):
    if "error" in c:
        yield Row("brk and munmap calls a frame, the lawn in the window", "n/a", "–", None, "< 0.1", None, c["error"])
        return
    g, b = c["game"], c["bare"]
    total = g["brk"] + g["munmap"]
    yield Row("brk and munmap calls a frame, the lawn in the window", f"{total:.2f}",
              f"{b['brk'] + b['munmap']:.2f}", None, "< 0.1", total < 0.1,
              f"strace -f -c of runs ended after 300 and 900 presents; the difference over {c['frames']} frames")


# ---------------------------------------------------------------------------------------------
# Screenshots: ten of the lawn, each timed from the command to its answer; the first makes the
# scene's pictures for the offscreen canvas. Then shots each after a frame of play.

@section("shots")
def measure_shots(b):
    shot_ms, moved_ms = [], []
    p = subprocess.Popen([b.game, "--headless", "--automation", "--scene", "Ground", "--data-dir", b.data_dir()],
                         env=b.env(), stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                         text=True, bufsize=1)

    def ask(line):
        p.stdin.write(line + "\n")
        p.stdin.flush()
        return p.stdout.readline()

    def shot(i):
        t0 = time.monotonic_ns()
        answer = ask(f"shot {os.path.join(b.tmp, f'shot{i}.png')}")
        if '"ok":true' not in answer.replace(" ", ""):
            raise RuntimeError("shot failed: " + answer)
        return (time.monotonic_ns() - t0) / 1e6

    ask("step 60")
    for i in range(10):
        shot_ms.append(shot(i))
    for i in range(5):
        ask("step 1")
        moved_ms.append(shot(10 + i))
    ask("quit")
    p.wait()
    return {"shot_ms": statistics.median(shot_ms), "ten_ms": sum(shot_ms), "first_ms": shot_ms[0],
            "moved_ms": statistics.median(moved_ms),
            "png_bytes": os.path.getsize(os.path.join(b.tmp, "shot14.png"))}


@rows_of("shots")
def rows_shots(s, r):
    h = r.get("headless", {})
    wall = h.get("wall_ms")
    yield Row("Screenshot of a still frame, render and PNG (ms each; ten against the headless whole game)",
              fmt(s["shot_ms"]), f"{wall:.0f} ms game" if wall else "–", s["ten_ms"] / wall if wall else None,
              "ten ≤ the whole game's run", s["ten_ms"] <= wall if wall else None,
              "`shot` command to its answer, through the driver's pipe; median of ten on the lawn")
    yield Row("First shot of a scene: its pictures made, drawn and encoded (ms)", fmt(s["first_ms"]), "–", None,
              "–", None, "the first of those ten")
    yield Row("Shot after a frame of play, a picture drawn and encoded anew (ms each)", fmt(s["moved_ms"]), "–", None,
              "–", None, f"median of five, each after `step 1`; its PNG {s.get('png_bytes', 0) / 1024:.0f} KB")


# The lawn's picture as a PNG, by the game's writer and by a standard one (SDL_image's, zlib at its
# default level): bytes and milliseconds of each, from bench/screenshot_bench.

@section("png")
def measure_png(b):
    out = subprocess.run([os.path.join(b.build, "bench", "screenshot_bench"), "--benchmark_filter=EncodeLawn",
                          "--benchmark_repetitions=3", "--benchmark_report_aggregates_only=true",
                          "--benchmark_format=json"], env=b.env(), capture_output=True, text=True).stdout
    result = {}
    for x in json.loads(out).get("benchmarks", []):
        if x.get("aggregate_name") == "median":
            kind = "standard" if "Standard" in x["name"] else "game"
            result[kind] = {"ms": x["real_time"], "kb": x["bytes"] / 1000}
    return result


@rows_of("png")
def rows_png(p, r):
    if "game" in p and "standard" in p:
        g, st = p["game"], p["standard"]
        how = "bench/screenshot_bench EncodeLawn, both writers on the same picture; median of 3 repetitions"
        yield Row("PNG of the lawn's 1200x800 picture, size (KB; baseline a standard writer: SDL_image, libpng defaults)",
                  fmt(g["kb"], 0), fmt(st["kb"], 0), g["kb"] / st["kb"], "≤ 1.1×", g["kb"] / st["kb"] <= 1.1, how)
        yield Row("PNG of the lawn's 1200x800 picture, time (ms; baseline the same standard writer)",
                  fmt(g["ms"], 2), fmt(st["ms"], 2), g["ms"] / st["ms"], "≤ 1×", g["ms"] <= st["ms"], how)


# ---------------------------------------------------------------------------------------------
# Per-scene costs (headless, inside one process) and drawing 150 sprites against the bare loop.

@section("scenes")
def measure_scenes(b):
    out = subprocess.run([b.scene_cost, b.assets, b.script, str(b.runs)], env=b.env(), capture_output=True, text=True,
                         check=True).stdout
    rows = [json.loads(line) for line in out.splitlines() if line.startswith("{")]
    return {"play": [x for x in rows if x["kind"] == "play"], "load": [x for x in rows if x["kind"] == "load"]}


@rows_of("scenes")
def rows_scenes(s, r):
    busiest = max(s["play"], key=lambda x: x["logic_ms_median"])
    yield Row(f"Game logic per frame, busiest scene ({busiest['scene']}, median; ms)", fmt(busiest["logic_ms_median"], 3),
              f"{100 * busiest['logic_ms_median'] / REFRESH_MS:.2f} % of 16.7", None, "≤ 1 % of the frame",
              busiest["logic_ms_median"] <= 0.01 * REFRESH_MS,
              "engine.frame timed in-process over the whole-game script (bench/tools/scene_cost)")
    blended = [x for x in s["play"] if "blended_max" in x]
    if blended:
        worst = max(blended, key=lambda x: x["blended_max"])
        yield Row(f"Blended screens a frame, the most of any scene ({worst['scene']})", fmt(worst["blended_max"], 2), "–",
                  None, "≤ 1.3", worst["blended_max"] <= 1.3,
                  "drawn area of blended pictures / the picture, software renderer at 1200x800, every fourth frame of "
                  "the whole-game script (bench/tools/scene_cost)")


@section("drawing")
def measure_drawing(b):
    out = subprocess.run([os.path.join(b.build, "bench", "render_bench"),
                          "--benchmark_filter=150Sprites_EngineVsBare/rotated:1",
                          "--benchmark_repetitions=3", "--benchmark_report_aggregates_only=true",
                          "--benchmark_format=json"], env=b.env(), capture_output=True, text=True).stdout
    result = {}
    for x in json.loads(out).get("benchmarks", []):
        if x.get("aggregate_name") != "median":
            continue
        kind = "software" if "Software" in x["name"] else "window"
        result[kind] = {"engine_ms": x["engine_ms"], "bare_ms": x["bare_ms"], "ratio": x["ratio"]}
    return result


@rows_of("drawing")
def rows_drawing(d, r):
    for kind, name in (("software", "software renderer"), ("window", "window, GL")):
        if kind in d:
            x = d[kind]
            yield Row(f"Drawing 150 rotated, tinted, blended sprites, {name} (ms/frame)", fmt(x["engine_ms"], 2),
                      fmt(x["bare_ms"], 2), x["ratio"], "≤ 1.1×", x["ratio"] <= 1.1,
                      "bench/render_bench, both loops in one process; median of 3 repetitions")


# ---------------------------------------------------------------------------------------------
# The installed package.

@section("package")
def measure_package(b):
    prefix = os.path.join(b.tmp, "install")
    subprocess.run(["cmake", "--install", b.build, "--prefix", prefix, "--strip"], check=True, capture_output=True)
    exe = [os.path.join(prefix, "bin", n) for n in ("playground-helper", "playground")]
    exe = next((p for p in exe if os.path.exists(p)), None)
    total = 0
    scenes = []
    for root, _, files in os.walk(prefix):
        for f in files:
            total += os.path.getsize(os.path.join(root, f))
            if root.endswith(os.path.join("assets", "scenes")) and f.endswith(".json"):
                scenes.append(f[:-5])
    archive = os.path.join(b.tmp, "package.tar.xz")
    with tarfile.open(archive, "w:xz") as t:
        t.add(prefix, arcname="playground-helper")
    shipped = set(b.build_list) | {"scenes"}
    return {"exe_mb": os.path.getsize(exe) / 1e6 if exe else 0, "total_mb": total / 1e6,
            "xz_mb": os.path.getsize(archive) / 1e6, "test_scenes": sorted(set(scenes) - shipped)}


@rows_of("package")
def rows_package(p, r):
    yield Row(f"Installed package, stripped executable {p['exe_mb']:.2f} MB + assets (MB)", fmt(p["total_mb"], 2),
              f"{p['xz_mb']:.2f} as tar.xz", None, "≤ 2 MB", p["total_mb"] <= 2.0,
              "cmake --install --strip, every file summed")
    yield Row("Test scenes installed", ", ".join(p["test_scenes"]) or "none", "–", None, "none", not p["test_scenes"],
              "scene files installed beyond the build list")


# ---------------------------------------------------------------------------------------------
# Scene openings in the window: every scene of the build list loaded in turn and played for two
# seconds, with the machine as it is and with two more cores kept busy. The longest frame of each
# opening (the load's frame and the 30 after) comes from the frame trace.

def openings_run(b, busy_cores):
    script = b.script_file("openings.txt", ["wait 1"] + [line for name in b.build_list for line in (f"load {name}", "wait 2")])
    trace = b.file("openings.trace")
    env = b.env()
    env["PLAYGROUND_FRAME_TRACE"] = trace
    env["PLAYGROUND_FRAME_TRACE_MS"] = "1000"  # only the summary is needed
    with Busy(busy_cores):
        b.window_script(script, env, count_commands(script))
    return trace_summary(trace).get("openings", [])


@section("openings")
def measure_openings(b):
    return {"idle": openings_run(b, 0), "busy2": openings_run(b, 2), "load": os.getloadavg()[0]}


@rows_of("openings")
def rows_openings(o, r):
    for kind, name in (("idle", "as the machine is"), ("busy2", "2 more cores busy")):
        openings = [x for x in o[kind] if x["frame"] > 1]  # the first is the cold start
        if not openings:
            continue
        worst = max(openings, key=lambda x: x["longest_ms"])
        yield Row(f"Longest frame of a scene opening, {name} (ms; {worst['scene']})", fmt(worst["longest_ms"]), "–", None,
                  f"≤ {GAP_LIMIT_MS:.0f} ms", worst["longest_ms"] <= GAP_LIMIT_MS,
                  f"frame trace, the load's frame and the 30 after; each of {len(openings)} scenes loaded by the "
                  "driver in the window" + (", two `yes` processes running" if kind == "busy2" else ""))


# ---------------------------------------------------------------------------------------------
# The whole game in the window in real time: frame gaps, settings saves on the main thread, the
# openings met in play, and memory. The bare program draws beside it for the whole run, so both
# see the same load of the machine; its peak memory is taken alone, from a short run. Last: it
# alone takes the whole game's length.

SMAPS_CLASSES = (
    ("heap", "the main heap ([heap])"),
    ("thread heaps", "the threads' heaps (anonymous 64 MB reserves)"),
    ("big blocks", "blocks mapped on their own: pictures, textures, sound samples"),
    ("jit code", "anonymous executable mappings (compiled shaders)"),
    ("mesa/llvm", "Mesa's and LLVM's libraries"),
    ("other libraries", "every other library and the program"),
    ("stacks", "thread stacks"),
    ("shared", "shared memory with the display"),
    ("other", "everything else"),
)


def smaps_breakdown(pid):
    """Resident MB of each kind of mapping, from /proc/PID/smaps."""
    out = collections.Counter()
    try:
        with open(f"/proc/{pid}/smaps") as f:
            text = f.read()
    except OSError:
        return None
    head = re.compile(r"^([0-9a-f]+)-([0-9a-f]+) (\S+) \S+ \S+ \S+\s*(.*)$")
    kind = None
    size = 0
    for line in text.splitlines():
        m = head.match(line)
        if m:
            start, end, perms, path = int(m.group(1), 16), int(m.group(2), 16), m.group(3), m.group(4).strip()
            size = end - start
            if path == "[heap]":
                kind = "heap"
            elif path.startswith("[stack"):
                kind = "stacks"
            elif path.startswith("/memfd:") or path.startswith("/SYSV") or path.startswith("/dev/shm") or "(deleted)" in path:
                kind = "shared"
            elif path.startswith("/"):
                kind = "mesa/llvm" if re.search(r"dri|gallium|LLVM|mesa|glapi|libGL", path) else "other libraries"
            elif path:
                kind = "other"
            elif "x" in perms:
                kind = "jit code"
            elif start % (64 << 20) == 0 and size <= 64 << 20:
                kind = "thread heaps"  # glibc aligns each thread heap to its 64 MB reserve
            elif size == (8 << 20) + 4096 or size == 8 << 20:
                kind = "stacks"
            else:
                kind = "big blocks" if size >= 128 * 1024 else "heap"
            continue
        if line.startswith("Rss:") and kind:
            out[kind] += int(line.split()[1]) / 1024.0
    return dict(out)


class PeakWatcher:
    """Polls VmRSS and keeps the smaps breakdown of the highest point seen."""

    def __init__(self):
        self.peak = 0.0
        self.breakdown = None

    def __call__(self, pid):
        try:
            with open(f"/proc/{pid}/status") as f:
                rss = next((int(l.split()[1]) / 1024.0 for l in f if l.startswith("VmRSS:")), 0)
        except OSError:
            return
        if rss > self.peak + 1.0:
            b = smaps_breakdown(pid)
            if b:
                self.peak, self.breakdown = rss, b


@section("window")
def measure_window(b):
    commands = count_commands(b.script)
    log = b.file("frames.log")
    bare_log = b.file("bare-frames.log")
    trace = b.file("frames.trace")
    memory = b.file("window.mem")
    env = b.env(log=log, memory=memory)
    env["PLAYGROUND_FRAME_TRACE"] = trace
    env["PLAYGROUND_FRAME_TRACE_MS"] = str(GAP_LIMIT_MS)
    t0 = time.monotonic_ns()
    beside = subprocess.Popen([b.bare, b.assets, "0"], env=b.env(log=bare_log), stdin=subprocess.DEVNULL,
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    watcher = PeakWatcher()
    _, _, stamps, out = b.run([b.game, "--script", b.script, "--data-dir", b.data_dir()], env, answers=commands,
                              watch=watcher)
    beside.send_signal(signal.SIGTERM)  # SDL turns it into a quit; the probe writes on exit
    beside.wait()
    with open(bare_log) as f:
        bare_stamps = [(int(line) - t0) / 1e6 for line in f if line.strip()]
    gaps = [y - x for x, y in zip(stamps, stamps[1:])]
    bare_memory = b.file("bare.mem")
    bare_watcher = PeakWatcher()
    b.run([b.bare, b.assets, "600"], b.env(log=b.file("bare600.log"), memory=bare_memory), watch=bare_watcher)
    bare_gaps = [y - x for x, y in zip(bare_stamps, bare_stamps[1:])]
    # A long frame is the game's own when its own work, the present aside, took over half a
    # refresh; else it waited in the present (the display server, the GL driver, the load).
    own = []
    if os.path.exists(trace):
        with open(trace) as f:
            for line in f:
                t = json.loads(line)
                if "frame" not in t or t["frame"] == 1:  # the first frame is the cold start
                    continue
                present = t["phases"].get("render>present", [0])[0]
                if t["ms"] > GAP_LIMIT_MS and t["ms"] - present > REFRESH_MS / 2:
                    busy = {k: v[0] for k, v in t["phases"].items() if v[0] >= 3 and ">" in k}
                    own.append({"at_s": t["at_s"], "ms": t["ms"], "phases": busy, "notes": t["notes"][:4]})
    summary = trace_summary(trace)
    worst = sorted(range(len(gaps)), key=lambda i: gaps[i], reverse=True)[:5]
    return {
        "frames": len(stamps),
        "scenes": scenes_visited(out),
        "seconds": (stamps[-1] - stamps[0]) / 1000 if stamps else 0,
        "max_gap_ms": max(gaps, default=0),
        "gaps_over": sum(1 for g in gaps if g > GAP_LIMIT_MS),
        "worst_at_s": [round(stamps[i] / 1000, 2) for i in worst],
        "worst_ms": [round(gaps[i], 1) for i in worst],
        "bare_max_gap_ms": max(bare_gaps, default=0),
        "bare_gaps_over": sum(1 for g in bare_gaps if g > GAP_LIMIT_MS),
        "bare_frames": len(bare_stamps),
        "own_gaps": own,
        "saves": main_thread_saves(summary),
        "openings": summary.get("openings", []),
        "peak_mb": Bench.peak_mb(memory),
        "bare_peak_mb": Bench.peak_mb(bare_memory),
        "breakdown": watcher.breakdown,
        "breakdown_at_mb": watcher.peak,
        "bare_breakdown": bare_watcher.breakdown,
    }


@rows_of("window")
def rows_window(w, r):
    road = r.get("headless", {}).get("scenes")
    if road and "scenes" in w:
        yield Row("Scenes the whole-game script goes through in the window (headless: the same script)",
                  str(len(w["scenes"])), str(len(road)), None, "the same as headless", w["scenes"] == road,
                  "the scene of each of the script's answers; in the window: " + " → ".join(w["scenes"]))
    yield Row("Longest frame gap, whole game in the window (ms)", fmt(w["max_gap_ms"]), fmt(w["bare_max_gap_ms"]), None,
              f"≤ {GAP_LIMIT_MS:.0f} ms (1.5 × 16.7)", w["max_gap_ms"] <= GAP_LIMIT_MS,
              "between probe stamps of successive presents; the bare program drawing beside for the whole run")
    yield Row(f"Frame gaps over {GAP_LIMIT_MS:.0f} ms (of the game's {w['frames']:,} frames)", str(w["gaps_over"]),
              f"{w['bare_gaps_over']} of {w['bare_frames']}", None, "0", w["gaps_over"] == 0, "the same stamps")
    yield Row(f"Of them, the game's own (its work over {REFRESH_MS / 2:.1f} ms besides the present)",
              str(len(w["own_gaps"])), "–", None, "0", not w["own_gaps"],
              "frame trace of the same run: a long frame whose phases other than the present took that long")
    s = w["saves"]
    yield Row(f"Main-thread time in settings saves, whole game ({s['count']} saves on the main thread; ms)",
              fmt(s["ms"], 2), "–", None, "0", s["ms"] == 0,
              "frame trace of the same run: the \"settings save\" phase summed over every frame")
    openings = [x for x in w["openings"] if x["frame"] > 1]
    if openings:
        worst = max(openings, key=lambda x: x["longest_ms"])
        yield Row(f"Longest frame of a scene opening in play (ms; {worst['scene']} at {worst['at_s']:.0f} s)",
                  fmt(worst["longest_ms"]), "–", None, f"≤ {GAP_LIMIT_MS:.0f} ms", worst["longest_ms"] <= GAP_LIMIT_MS,
                  f"frame trace of the same run, the load's frame and the 30 after; {len(openings)} openings")
    ratio = w["peak_mb"] / w["bare_peak_mb"] if w["bare_peak_mb"] else None
    yield Row("Peak memory, whole game in the window (MB)", fmt(w["peak_mb"]), fmt(w["bare_peak_mb"]), ratio, "≤ 1.15×",
              ratio <= 1.15 if ratio else None,
              "each program's own VmHWM at its exit (probe); the bare program alone, 600 frames")


def breakdown_lines(w):
    g, b = w.get("breakdown"), w.get("bare_breakdown")
    if not g:
        return []
    lines = ["", f"Window memory at the game's highest sampled point ({w['breakdown_at_mb']:.1f} MB resident), "
             "by kind of mapping, read from outside in /proc/PID/smaps (sampled twice a second; the bare "
             "program at its own highest point):", "",
             "| Mappings | Game (MB) | Bare program (MB) |", "|---|---:|---:|"]
    for key, name in SMAPS_CLASSES:
        if g.get(key) or (b or {}).get(key):
            lines.append(f"| {name} | {fmt(g.get(key, 0))} | {fmt((b or {}).get(key, 0))} |")
    return lines


# The browser build beside a bare SDL2 page, in headless Chromium (scripts/web_bench.py; make web
# builds both). Skipped, with no rows, when there is no browser build.
@section("web")
def measure_web(b):
    import web_bench  # scripts/, beside this file
    return web_bench.measure(b.runs)


@rows_of("web")
def rows_web(w, r):
    if not w:
        return
    import web_bench
    for figure, game, baseline, ratio, goal, met, how in web_bench.rows(w):
        yield Row(figure, game, baseline, ratio, goal, met, how)


# ---------------------------------------------------------------------------------------------

def machine():
    cpu = "unknown"
    try:
        with open("/proc/cpuinfo") as f:
            for line in f:
                if line.startswith("model name"):
                    cpu = line.split(":", 1)[1].strip()
                    break
    except OSError:
        pass
    return {"cpu": cpu, "cores": os.cpu_count(), "system": f"{platform.system()} {platform.release()}",
            "python": platform.python_version()}


def measure(build, runs, only=None):
    b = Bench(build, runs)
    r = {"format": 2, "date": datetime.datetime.now(datetime.timezone.utc).strftime("%Y-%m-%d %H:%M UTC"),
         "machine": machine(), "runs": runs, "load": [os.getloadavg()[0]], "seconds": {}}
    for name, fn in SECTIONS:
        if only and name not in only:
            continue
        t0 = time.monotonic()
        r[name] = fn(b)
        r["seconds"][name] = round(time.monotonic() - t0, 1)
        print(f"bench.py: {name} done in {r['seconds'][name]:.0f} s", file=sys.stderr)
    r["load"].append(os.getloadavg()[0])
    shutil.rmtree(b.tmp, ignore_errors=True)
    return r


def row_key(name):
    # The same figure in another run, whatever counts its name holds.
    return re.sub(r"[\d.,]+", "#", name)


def table_rows(r):
    out = []
    for name, _ in SECTIONS:
        if name in r and name in ROWS:
            out += list(ROWS[name](r[name], r))
    return out


def legacy_rows(r):
    """(figure, game) of a record kept by the bench before it had sections, for the column of before."""
    out = []
    for key, name in (("cold_gl", "window, GL"), ("cold_sw", "window, software renderer")):
        out.append((f"Cold start to the first presented frame, {name} (ms)", fmt(r[key][0])))
    w, h, s, p = r["window"], r["headless"], r["shots"], r["package"]
    out += [("Longest frame gap, whole game in the window (ms)", fmt(w["max_gap_ms"])),
            (f"Frame gaps over {GAP_LIMIT_MS:.0f} ms (of the game's {w['frames']:,} frames)", str(w["gaps_over"])),
            (f"Headless whole game: {h['game_s']:.0f} s of play (× real time)", fmt(h["rate"], 0)),
            ("Screenshot of a still frame, render and PNG (ms each; ten against the headless whole game)", fmt(s["shot_ms"])),
            ("Peak memory, headless whole game (MB)", fmt(h["rss_mb"]) + " (wait4)"),
            ("Peak memory, whole game in the window (MB)", fmt(w["rss_mb"]) + " (wait4)"),
            (f"Installed package, stripped executable {p['exe_mb']:.2f} MB + assets (MB)", fmt(p["total_mb"], 2))]
    for kind, name in (("software", "software renderer"), ("window", "window, GL")):
        d = r["drawing"].get(kind)
        if d:
            out.append((f"Drawing 150 rotated, tinted, blended sprites, {name} (ms/frame)", fmt(d["engine_ms"], 2)))
    return out


def report(r, before=None):
    m = r["machine"]
    spent = sum(r.get("seconds", {}).values())
    lines = [
        "# Performance",
        "",
        "Generated by `make bench` (scripts/bench.py); do not edit by hand. Each figure sits beside its",
        "baseline: the bare-SDL program (bench/tools/bare_sdl.cpp) opens the same 1200x800 window and draws",
        "150 rotated, tinted, alpha-blended sprites of the game's own SVGs, with nothing else. Start and",
        "frame figures are stamps of every SDL_RenderPresent, taken by the same preloaded probe",
        "(bench/tools/present_probe.cpp) in both programs, which also writes each program's own peak",
        "memory (VmHWM) when it ends. The last column says how each figure was taken.",
        "",
        f"- Date: {r['date']}",
        f"- Machine: {m['cpu']}, {m['cores']} cores, {m['system']}; virtual display (Xvfb) with Mesa's GL",
        f"- Load: {r['load'][0]:.1f} at the start, {r['load'][-1]:.1f} at the end (shared with other builds; "
        f"figures are medians of {r['runs']} runs unless they say otherwise, and wall times move by tens of "
        "percent between runs)",
        "- Command: `make bench` (or `xvfb-run -a -s '-screen 0 1200x800x24' python3 scripts/bench.py "
        "build/release docs/PERFORMANCE.md`)" + (f"; the measuring took {spent / 60:.0f} min" if spent else ""),
        "",
    ]
    head = "| Figure | Game | Baseline | Ratio | Goal | Met | How it was taken |"
    rule = "|---|---:|---:|---:|---|:-:|---|"
    prior = {}
    if before:
        head += " Before the fixes |"
        rule += "---:|"
        pairs = [(x.figure, x.game) for x in table_rows(before)] if before.get("format") == 2 else legacy_rows(before)
        prior = {row_key(name): game for name, game in pairs}
    lines += [head, rule]
    for x in table_rows(r):
        ratio = fmt(x.ratio, 2) + "×" if x.ratio is not None else "–"
        met = "–" if x.met is None else "yes" if x.met else "**no**"
        line = f"| {x.figure} | {x.game} | {x.baseline} | {ratio} | {x.goal} | {met} | {x.how} |"
        if before:
            line += f" {prior.get(row_key(x.figure), '–')} |"
        lines.append(line)
    w = r.get("window")
    if w:
        lines += ["", "The five longest frame gaps in the window: "
                  + ", ".join(f"{g} ms at {t} s" for g, t in zip(w["worst_ms"], w["worst_at_s"])) + "."]
        lines += breakdown_lines(w)
    o = r.get("openings")
    if o:
        lines += ["", "Longest frame of each scene opening in the window (ms), each scene loaded by the driver and "
                  "played for 2 s, from the frame trace:", "",
                  "| Scene | As the machine is | 2 more cores busy |", "|---|---:|---:|"]
        idle = [x for x in o["idle"] if x["frame"] > 1]  # the boot scene's opening is the cold start
        busy = [x for x in o["busy2"] if x["frame"] > 1]
        for i, x in enumerate(idle):
            other = busy[i]["longest_ms"] if i < len(busy) and busy[i]["scene"] == x["scene"] else None
            lines.append(f"| {x['scene']} | {fmt(x['longest_ms'])} | {fmt(other)} |")
    if r.get("scenes"):
        lines += scene_table(r["scenes"])
    return "\n".join(lines) + "\n"


def scene_table(sc):
    lines = ["", "## Per scene", "",
             "Logic is `engine.frame` over the whole-game script, headless; drawing is the software renderer at",
             "1200x800 (every fourth frame of the script), with the SVG rasterisations it made. Loads run from the load "
             "call to the first drawn picture:",
             "cold in a fresh engine with an empty picture cache, warm when the same scene is loaded again.", "",
             "| Scene | Frames | Logic median (ms) | Logic p99 (ms) | Drawing median (ms) | Pictures made | Load cold (ms) | Load warm (ms) | Blended screens (median, most) |",
             "|---|---:|---:|---:|---:|---:|---:|---:|---:|"]
    loads = {x["scene"]: x for x in sc["load"]}
    for s in sorted(sc["play"], key=lambda s: -s["frames"]):
        ld = loads.get(s["scene"], {})
        lines.append(f"| {s['scene']} | {s['frames']:,} | {fmt(s['logic_ms_median'], 3)} | {fmt(s['logic_ms_p99'], 3)} | "
                     f"{fmt(s['draw_ms_median'], 2)} | {s.get('rasterised', '–')} | {fmt(ld.get('cold_ms'))} | "
                     f"{fmt(ld.get('warm_ms'))} | {fmt(s.get('blended_median'), 2)}, {fmt(s.get('blended_max'), 2)} |")
    for name, ld in loads.items():
        if not any(s["scene"] == name for s in sc["play"]):
            lines.append(f"| {name} | – | – | – | – | – | {fmt(ld['cold_ms'])} | {fmt(ld['warm_ms'])} | – |")
    return lines


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("build")
    ap.add_argument("out")
    ap.add_argument("--runs", type=int, default=5)
    ap.add_argument("--only", help="comma-separated sections to run: " + ", ".join(n for n, _ in SECTIONS))
    ap.add_argument("--json", help="also keep the raw figures here")
    ap.add_argument("--before", help="raw figures of an earlier build, shown in a column of their own")
    ap.add_argument("--notes", help="a Markdown file appended under the table (causes, what is not met)")
    ap.add_argument("--from-json", help="write the report from figures kept by an earlier --json, measuring nothing")
    a = ap.parse_args()
    only = set(a.only.split(",")) if a.only else None
    if only and not only <= {n for n, _ in SECTIONS}:
        sys.exit("bench.py: no section named " + ", ".join(sorted(only - {n for n, _ in SECTIONS})))
    if a.from_json:
        with open(a.from_json) as f:
            r = json.load(f)
    elif not os.environ.get("DISPLAY") and not os.environ.get("WAYLAND_DISPLAY"):
        sys.exit("bench.py: needs a display; run it under xvfb-run -a -s '-screen 0 1200x800x24'")
    else:
        r = measure(a.build, a.runs, only)
    if a.json:
        with open(a.json, "w") as f:
            json.dump(r, f, indent=1)
    before = None
    if a.before and os.path.exists(a.before):
        with open(a.before) as f:
            before = json.load(f)
    text = report(r, before)
    if a.notes and os.path.exists(a.notes):
        with open(a.notes) as f:
            text += "\n" + f.read()
    with open(a.out, "w") as f:
        f.write(text)
    print(text)


if __name__ == "__main__":
    main()
