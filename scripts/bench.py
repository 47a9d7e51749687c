#!/usr/bin/env python3
"""Measures the game against the bare-SDL limit and writes the table of docs/PERFORMANCE.md.

    scripts/bench.py BUILD_DIR OUT.md [--runs N] [--json RAW.json] [--before RAW.json]

Needs a display (make bench starts a virtual one). Every figure is a median of N runs unless it
says otherwise; start and frame figures come from stamps of each SDL_RenderPresent, taken by a
preloaded probe in the game and in the bare program alike.
"""
import argparse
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

    def env(self, software=False, exit_after=0, log=None):
        e = dict(os.environ)
        e["SDL_AUDIODRIVER"] = "dummy"  # the same for every run; no sound card is measured
        e["LD_PRELOAD"] = self.probe
        if log:
            e["PRESENT_PROBE_LOG"] = log
        if exit_after:
            e["PRESENT_PROBE_EXIT_AFTER"] = str(exit_after)
        if software:
            e["SDL_RENDER_DRIVER"] = "software"
        return e

    def data_dir(self):
        return tempfile.mkdtemp(dir=self.tmp)

    def run(self, cmd, env, answers=0):
        """Runs to the end: (wall ms, peak RSS in MB, present stamps in ms since the start, stdout).
        With `answers`, the program is asked to close (as a window's close button does) once it has
        answered that many script lines: a script in a window leaves the game up otherwise."""
        log = env.get("PRESENT_PROBE_LOG")
        if log and os.path.exists(log):
            os.remove(log)
        t0 = time.monotonic_ns()
        p = subprocess.Popen(cmd, env=env, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                             stderr=subprocess.DEVNULL)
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
        # Reaped here rather than by Popen, for this one child's own peak memory.
        _, _, usage = os.wait4(p.pid, 0)
        p.returncode = 0
        wall = (time.monotonic_ns() - t0) / 1e6
        rss = usage.ru_maxrss / 1024.0
        self.last_cpu_ms = (usage.ru_utime + usage.ru_stime) * 1000
        stamps = []
        if log and os.path.exists(log):
            with open(log) as f:
                stamps = [(int(line) - t0) / 1e6 for line in f if line.strip()]
        return wall, rss, stamps, out.decode(errors="replace")

    # Cold start: from launching the process to its first presented frame.
    def cold_start(self, software):
        game, bare = [], []
        log = os.path.join(self.tmp, "first.log")
        for _ in range(self.runs):
            _, _, s, _ = self.run([self.game, "--data-dir", self.data_dir()], self.env(software, 1, log))
            game.append(s[0] if s else float("nan"))
            _, _, s, _ = self.run([self.bare, self.assets, "0"], self.env(software, 1, log))
            bare.append(s[0] if s else float("nan"))
        return statistics.median(game), statistics.median(bare)

    # The whole game in the window in real time: frame gaps and peak memory. The bare program
    # draws beside it for the whole run, so both see the same load of the machine; its peak
    # memory is taken alone, from a short run.
    def window_play(self):
        with open(self.script) as f:
            commands = sum(1 for line in f if line.strip() and not line.startswith("#"))
        log = os.path.join(self.tmp, "frames.log")
        bare_log = os.path.join(self.tmp, "bare-frames.log")
        if os.path.exists(bare_log):
            os.remove(bare_log)
        trace = os.path.join(self.tmp, "frames.trace")
        env = self.env(log=log)
        env["PLAYGROUND_FRAME_TRACE"] = trace
        env["PLAYGROUND_FRAME_TRACE_MS"] = str(GAP_LIMIT_MS)
        t0 = time.monotonic_ns()
        beside = subprocess.Popen([self.bare, self.assets, "0"], env=self.env(log=bare_log), stdin=subprocess.DEVNULL,
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        _, rss, stamps, _ = self.run([self.game, "--script", self.script, "--data-dir", self.data_dir()],
                                     env, answers=commands)
        beside.send_signal(signal.SIGTERM)  # SDL turns it into a quit; the probe writes on exit
        beside.wait()
        with open(bare_log) as f:
            bare_stamps = [(int(line) - t0) / 1e6 for line in f if line.strip()]
        gaps = [b - a for a, b in zip(stamps, stamps[1:])]
        _, bare_rss, _, _ = self.run([self.bare, self.assets, "600"], self.env(log=log))
        bare_gaps = [b - a for a, b in zip(bare_stamps, bare_stamps[1:])]
        bare_over = sum(1 for g in bare_gaps if g > GAP_LIMIT_MS)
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
        worst = sorted(range(len(gaps)), key=lambda i: gaps[i], reverse=True)[:5]
        return {
            "frames": len(stamps),
            "seconds": (stamps[-1] - stamps[0]) / 1000 if stamps else 0,
            "max_gap_ms": max(gaps, default=0),
            "gaps_over": sum(1 for g in gaps if g > GAP_LIMIT_MS),
            "worst_at_s": [round(stamps[i] / 1000, 2) for i in worst],
            "worst_ms": [round(gaps[i], 1) for i in worst],
            "bare_max_gap_ms": max(bare_gaps, default=0),
            "bare_gaps_over": bare_over,
            "bare_frames": len(bare_stamps),
            "own_gaps": own,
            "rss_mb": rss,
            "bare_rss_mb": bare_rss,
        }

    # Headless: the whole game as a test runs it, answers read through a pipe.
    def headless(self):
        walls, rates, rss, cpus = [], [], [], []
        game_s = 0
        for _ in range(self.runs):
            wall, r, _, out = self.run([self.game, "--headless", "--script", self.script,
                                        "--data-dir", self.data_dir()], self.env())
            times = [json.loads(line).get("time") for line in out.splitlines() if line.startswith("{")]
            times = [t for t in times if isinstance(t, (int, float))]
            game_s = times[-1] if times else 0
            walls.append(wall)
            rates.append(game_s * 1000 / wall)
            rss.append(r)
            cpus.append(self.last_cpu_ms)
        cpu = statistics.median(cpus)
        return {"game_s": game_s, "wall_ms": statistics.median(walls), "rate": statistics.median(rates),
                "rss_mb": max(rss), "cpu_ms": cpu, "cpu_rate": game_s * 1000 / cpu if cpu else 0}

    # Ten screenshots of the lawn, each timed from the command to its answer; the first of them
    # makes the scene's pictures for the offscreen canvas. Then shots each after a frame of play,
    # whose picture has moved on.
    def screenshots(self):
        shot_ms, moved_ms = [], []
        p = subprocess.Popen([self.game, "--headless", "--automation", "--scene", "Ground",
                              "--data-dir", self.data_dir()], env=self.env(), stdin=subprocess.PIPE,
                             stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, bufsize=1)

        def ask(line):
            p.stdin.write(line + "\n")
            p.stdin.flush()
            return p.stdout.readline()

        def shot(i):
            t0 = time.monotonic_ns()
            answer = ask(f"shot {os.path.join(self.tmp, f'shot{i}.png')}")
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
                "moved_ms": statistics.median(moved_ms)}

    def scene_costs(self):
        out = subprocess.run([self.scene_cost, self.assets, self.script, str(self.runs)], env=self.env(),
                             capture_output=True, text=True, check=True).stdout
        rows = [json.loads(line) for line in out.splitlines() if line.startswith("{")]
        return {"play": [r for r in rows if r["kind"] == "play"], "load": [r for r in rows if r["kind"] == "load"]}

    def drawing(self):
        out = subprocess.run([os.path.join(self.build, "bench", "render_bench"),
                              "--benchmark_filter=150Sprites_EngineVsBare/rotated:1",
                              "--benchmark_repetitions=3", "--benchmark_report_aggregates_only=true",
                              "--benchmark_format=json"], env=self.env(), capture_output=True, text=True).stdout
        result = {}
        for b in json.loads(out).get("benchmarks", []):
            if b.get("aggregate_name") != "median":
                continue
            kind = "software" if "Software" in b["name"] else "window"
            result[kind] = {"engine_ms": b["engine_ms"], "bare_ms": b["bare_ms"], "ratio": b["ratio"]}
        return result

    # The lawn's picture as a PNG, by the game's writer and by a standard one (SDL_image's, zlib
    # at its default level): bytes and milliseconds of each, from bench/screenshot_bench.
    def png(self):
        out = subprocess.run([os.path.join(self.build, "bench", "screenshot_bench"), "--benchmark_filter=EncodeLawn",
                              "--benchmark_repetitions=3", "--benchmark_report_aggregates_only=true",
                              "--benchmark_format=json"], env=self.env(), capture_output=True, text=True).stdout
        result = {}
        for b in json.loads(out).get("benchmarks", []):
            if b.get("aggregate_name") == "median":
                kind = "standard" if "Standard" in b["name"] else "game"
                result[kind] = {"ms": b["real_time"], "kb": b["bytes"] / 1000}
        return result

    def package(self):
        prefix = os.path.join(self.tmp, "install")
        subprocess.run(["cmake", "--install", self.build, "--prefix", prefix, "--strip"], check=True,
                       capture_output=True)
        exe = os.path.getsize(os.path.join(prefix, "bin", "playground-helper"))
        total = 0
        scenes = []
        for root, _, files in os.walk(prefix):
            for f in files:
                total += os.path.getsize(os.path.join(root, f))
                if root.endswith(os.path.join("assets", "scenes")):
                    scenes.append(f[:-5])
        archive = os.path.join(self.tmp, "package.tar.xz")
        with tarfile.open(archive, "w:xz") as t:
            t.add(prefix, arcname="playground-helper")
        with open(os.path.join(SOURCE, "assets", "scenes", "scenes.json")) as f:
            shipped = set(json.load(f)["build"]) | {"scenes"}
        return {"exe_mb": exe / 1e6, "total_mb": total / 1e6, "xz_mb": os.path.getsize(archive) / 1e6,
                "test_scenes": sorted(set(scenes) - shipped)}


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


def measure(build, runs):
    b = Bench(build, runs)
    load_before = os.getloadavg()[0]
    r = {"date": datetime.datetime.now(datetime.timezone.utc).strftime("%Y-%m-%d %H:%M UTC"),
         "machine": machine(), "runs": runs}
    r["cold_gl"] = b.cold_start(software=False)
    r["cold_sw"] = b.cold_start(software=True)
    r["headless"] = b.headless()
    r["shots"] = b.screenshots()
    r["scenes"] = b.scene_costs()
    r["drawing"] = b.drawing()
    r["png"] = b.png()
    r["package"] = b.package()
    r["window"] = b.window_play()  # last: it alone takes the whole game's length
    r["load"] = [load_before, os.getloadavg()[0]]
    shutil.rmtree(b.tmp, ignore_errors=True)
    return r


def fmt(x, digits=1):
    if x is None:
        return "–"
    if isinstance(x, float) and x != x:
        return "n/a"
    return f"{x:,.{digits}f}"


def row_key(name):
    # The same figure in another run, whatever counts its name holds.
    return re.sub(r"[\d.,]+", "#", name)


def rows(r):
    """(figure, game, baseline, ratio, goal, met) for the headline table."""
    out = []
    busiest = max(r["scenes"]["play"], key=lambda s: s["logic_ms_median"])
    for key, name in (("cold_gl", "window, GL"), ("cold_sw", "window, software renderer")):
        g, b = r[key]
        out.append((f"Cold start to the first presented frame, {name} (ms)", fmt(g), fmt(b), g / b, "≤ 1.3×",
                    g / b <= 1.3))
    w = r["window"]
    out.append(("Longest frame gap, whole game in the window (ms)", fmt(w["max_gap_ms"]),
                fmt(w["bare_max_gap_ms"]), None, f"≤ {GAP_LIMIT_MS:.0f} ms (1.5 × 16.7)",
                w["max_gap_ms"] <= GAP_LIMIT_MS))
    bare_over = f"{w['bare_gaps_over']} of {w['bare_frames']}" if "bare_gaps_over" in w else "–"
    out.append((f"Frame gaps over {GAP_LIMIT_MS:.0f} ms (of the game's {w['frames']:,} frames)", str(w["gaps_over"]),
                bare_over, None, "0", w["gaps_over"] == 0))
    if "own_gaps" in w:
        out.append((f"Of them, the game's own (its work over {REFRESH_MS / 2:.1f} ms besides the present)",
                    str(len(w["own_gaps"])), "–", None, "0", not w["own_gaps"]))
    for kind, name in (("software", "software renderer"), ("window", "window, GL")):
        d = r["drawing"].get(kind)
        if d:
            out.append((f"Drawing 150 rotated, tinted, blended sprites, {name} (ms/frame)", fmt(d["engine_ms"], 2),
                        fmt(d["bare_ms"], 2), d["ratio"], "≤ 1.1×", d["ratio"] <= 1.1))
    out.append((f"Game logic per frame, busiest scene ({busiest['scene']}, median; ms)",
                fmt(busiest["logic_ms_median"], 3), f"{100 * busiest['logic_ms_median'] / REFRESH_MS:.2f} % of 16.7", None,
                "≤ 1 % of the frame", busiest["logic_ms_median"] <= 0.01 * REFRESH_MS))
    h = r["headless"]
    out.append((f"Headless whole game: {h['game_s']:.0f} s of play (× real time)", fmt(h["rate"], 0),
                f"{h['wall_ms']:.0f} ms wall", None, "≥ 2,000×", h["rate"] >= 2000))
    if "cpu_rate" in h:
        out.append(("Headless whole game by CPU time, every thread (× real time)", fmt(h["cpu_rate"], 0),
                    f"{h['cpu_ms']:.0f} ms CPU", None, "≥ 2,000×", h["cpu_rate"] >= 2000))
    s = r["shots"]
    out.append(("Screenshot, render and PNG (ms each; ten against the headless whole game)", fmt(s["shot_ms"]),
                f"{h['wall_ms']:.0f} ms game", s["ten_ms"] / h["wall_ms"], "ten ≤ the whole game's run",
                s["ten_ms"] <= h["wall_ms"]))
    if "first_ms" in s:
        out.append(("First shot of a scene: its pictures made, drawn and encoded (ms)", fmt(s["first_ms"]), "–", None,
                    "as fast as it can be made", None))
        out.append(("Shot after a frame of play, a picture drawn and encoded anew (ms each)", fmt(s["moved_ms"]), "–",
                    None, "–", None))
    blended = [x for x in r["scenes"]["play"] if "blended_max" in x]
    if blended:
        worst = max(blended, key=lambda x: x["blended_max"])
        out.append((f"Blended screens a frame, the most of any scene ({worst['scene']}; drawn area of blended "
                    f"pictures / the picture, every fourth frame)", fmt(worst["blended_max"], 2), "–", None, "≤ 1.3",
                    worst["blended_max"] <= 1.3))
    p = r.get("png", {})
    if "game" in p and "standard" in p:
        g, st = p["game"], p["standard"]
        out.append(("PNG of the lawn's 1200x800 picture, size (KB; baseline a standard writer: SDL_image, libpng defaults)",
                    fmt(g["kb"], 0), fmt(st["kb"], 0), g["kb"] / st["kb"], "≤ 1.1×", g["kb"] / st["kb"] <= 1.1))
        out.append(("PNG of the lawn's 1200x800 picture, time (ms; baseline the same standard writer)",
                    fmt(g["ms"], 2), fmt(st["ms"], 2), g["ms"] / st["ms"], "≤ 1×", g["ms"] <= st["ms"]))
    out.append(("Peak memory, headless whole game (MB)", fmt(h["rss_mb"]), "–", None, "≤ 40 MB", h["rss_mb"] <= 40))
    out.append(("Peak memory, whole game in the window (MB)", fmt(w["rss_mb"]), fmt(w["bare_rss_mb"]),
                w["rss_mb"] / w["bare_rss_mb"], "≤ 1.15×", w["rss_mb"] / w["bare_rss_mb"] <= 1.15))
    pk = r["package"]
    out.append((f"Installed package, stripped executable {pk['exe_mb']:.2f} MB + assets (MB)", fmt(pk["total_mb"], 2),
                f"{pk['xz_mb']:.2f} as tar.xz", None, "≤ 2 MB", pk["total_mb"] <= 2.0))
    out.append(("Test scenes installed", ", ".join(pk["test_scenes"]) or "none", "–", None, "none",
                not pk["test_scenes"]))
    return out


def report(r, before=None):
    m = r["machine"]
    lines = [
        "# Performance",
        "",
        "Generated by `make bench` (scripts/bench.py); do not edit by hand. Each figure sits beside its",
        "baseline: the bare-SDL program (bench/tools/bare_sdl.cpp) opens the same 1200x800 window and draws",
        "150 rotated, tinted, alpha-blended sprites of the game's own SVGs, with nothing else. Start and",
        "frame figures are stamps of every SDL_RenderPresent, taken by the same preloaded probe",
        "(bench/tools/present_probe.cpp) in both programs. For the frame gaps the bare program draws",
        "beside the game for the whole run, on the same display, so both meet the same load.",
        "",
        f"- Date: {r['date']}",
        f"- Machine: {m['cpu']}, {m['cores']} cores, {m['system']}; virtual display (Xvfb) with Mesa's GL",
        f"- Load: {r['load'][0]:.1f} at the start, {r['load'][1]:.1f} at the end (shared with other builds; "
        f"figures are medians of {r['runs']} runs, and wall times move by tens of percent between runs)",
        "- Command: `make bench` (or `xvfb-run -a -s '-screen 0 1200x800x24' python3 scripts/bench.py "
        "build/release docs/PERFORMANCE.md`)",
        "",
    ]
    head = "| Figure | Game | Baseline | Ratio | Goal | Met |"
    rule = "|---|---:|---:|---:|---|:-:|"
    prior = {}
    if before:
        head += " Before the fixes |"
        rule += "---:|"
        prior = {row_key(name): game for name, game, *_ in rows(before)}
    lines += [head, rule]
    for name, game, base, ratio, goal, met in rows(r):
        line = f"| {name} | {game} | {base} | {fmt(ratio, 2) + '×' if ratio is not None else '–'} | {goal} | " \
               f"{'–' if met is None else 'yes' if met else '**no**'} |"
        if before:
            line += f" {prior.get(row_key(name), '–')} |"
        lines.append(line)
    w = r["window"]
    lines += ["", f"The five longest frame gaps in the window: "
              + ", ".join(f"{g} ms at {t} s" for g, t in zip(w["worst_ms"], w["worst_at_s"])) + ".", ""]
    lines += ["## Per scene", "",
              "Logic is `engine.frame` over the whole-game script, headless; drawing is the software renderer at",
              "1200x800 (every fourth frame of the script), with the SVG rasterisations it made. Loads run from the load call to the first drawn picture:",
              "cold in a fresh engine with an empty picture cache, warm when the same scene is loaded again.", "",
              "| Scene | Frames | Logic median (ms) | Logic p99 (ms) | Drawing median (ms) | Pictures made | Load cold (ms) | Load warm (ms) | Blended screens (median, most) |",
              "|---|---:|---:|---:|---:|---:|---:|---:|---:|"]
    loads = {x["scene"]: x for x in r["scenes"]["load"]}
    for s in sorted(r["scenes"]["play"], key=lambda s: -s["frames"]):
        ld = loads.get(s["scene"], {})
        lines.append(f"| {s['scene']} | {s['frames']:,} | {fmt(s['logic_ms_median'], 3)} | {fmt(s['logic_ms_p99'], 3)} | "
                     f"{fmt(s['draw_ms_median'], 2)} | {s.get('rasterised', '–')} | {fmt(ld.get('cold_ms'))} | "
                     f"{fmt(ld.get('warm_ms'))} | {fmt(s.get('blended_median'), 2)}, {fmt(s.get('blended_max'), 2)} |")
    for name, ld in loads.items():
        if not any(s["scene"] == name for s in r["scenes"]["play"]):
            lines.append(f"| {name} | – | – | – | – | – | {fmt(ld['cold_ms'])} | {fmt(ld['warm_ms'])} | – |")
    return "\n".join(lines) + "\n"


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("build")
    ap.add_argument("out")
    ap.add_argument("--runs", type=int, default=5)
    ap.add_argument("--json", help="also keep the raw figures here")
    ap.add_argument("--before", help="raw figures of an earlier build, shown in a column of their own")
    ap.add_argument("--notes", help="a Markdown file appended under the table (causes, what is not met)")
    ap.add_argument("--from-json", help="write the report from figures kept by an earlier --json, measuring nothing")
    a = ap.parse_args()
    if a.from_json:
        with open(a.from_json) as f:
            r = json.load(f)
    elif not os.environ.get("DISPLAY") and not os.environ.get("WAYLAND_DISPLAY"):
        sys.exit("bench.py: needs a display; run it under xvfb-run -a -s '-screen 0 1200x800x24'")
    else:
        r = measure(a.build, a.runs)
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
