"""The web section of make bench: the browser build (build/web) beside a bare SDL2 page drawing one
of the game's sprites (build/web-bench, bench/web/bare_page.cpp), both in the system's headless
Chromium (SwiftShader's software GL) at 1200x800, each served by a plain static server.
scripts/bench.py runs measure() as its "web" section and shows rows()."""
import json
import os
import subprocess

SOURCE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SITE = os.path.join(SOURCE, "build", "web")
BARE = os.path.join(SOURCE, "build", "web-bench")
SCRIPT = os.path.join(SOURCE, "assets", "scripts", "full-game.txt")
DOWNLOAD_LIMIT_MB = 3.0
FIRST_FRAME_RATIO = 1.5
OWN_GAP_MS = 50.0


def measure(runs):
    """The figures, or None when there is no browser build (make web makes it)."""
    if not (os.path.exists(os.path.join(SITE, "playground.wasm")) and os.path.exists(os.path.join(BARE, "bare.wasm"))):
        return None
    out = subprocess.run(["node", os.path.join(SOURCE, "tests", "web", "bench.js"), SITE, BARE, str(runs), SCRIPT],
                         check=True, capture_output=True, text=True, timeout=1800).stdout
    return json.loads(out.strip().splitlines()[-1])


def _f(x, digits=1):
    return f"{x:,.{digits}f}"


def rows(w):
    """(figure, game, baseline, ratio, goal, met, how) for bench.py's table."""
    d, bd = w["download"], w["bare_download"]
    g, b, p = w["game"], w["bare"], w["play"]
    ff = g["first_frame_ms"] / b["first_frame_ms"]
    game_mem = p["wasm_mb"] + p["js_mb"]
    bare_mem = b["memory"]["wasm"] + b["memory"]["js"]
    return [
        ("Web: download for the menu, as a host sends it (MB, gzip -9)", _f(d["gzip_mb"], 2), _f(bd["gzip_mb"], 2),
         d["gzip_mb"] / bd["gzip_mb"], f"≤ {DOWNLOAD_LIMIT_MB:g} MB", d["gzip_mb"] <= DOWNLOAD_LIMIT_MB,
         f"every file of build/web gzipped at level 9 ({_f(d['raw_mb'], 2)} MB as they are); the bare page's likewise"),
        ("Web: navigation to the first drawn frame (ms)", _f(g["first_frame_ms"], 0), _f(b["first_frame_ms"], 0), ff,
         f"≤ {FIRST_FRAME_RATIO:g}×", ff <= FIRST_FRAME_RATIO,
         "each page's stamp of its first drawn frame from navigation, nothing cached, median of the runs"),
        ("Web: whole game in real time, the game's own longest frame (ms)", _f(p["own_max_ms"]), "–", None,
         f"≤ {OWN_GAP_MS:g} ms", p["own_max_ms"] <= OWN_GAP_MS,
         f"full-game.txt with its waits on the wall clock ({p['seconds']:.0f} s, {p['frames']:,} animation frames, "
         f"{p['failures']} lines not ok; played on wall time the script drifts from its recording and got as far "
         f"as {p['road'][-1]}, scene {len(p['road'])} of its 12); a frame's own work is play, drawing calls and work "
         "made ahead"),
        (f"Web: frames of the game's own work over {OWN_GAP_MS:g} ms", str(p["own_over_50"]), "–", None, "0",
         p["own_over_50"] == 0, "the same run"),
        ("Web: longest gap between animation frames (ms)", _f(p["max_gap_ms"]), "–", None, "–", None,
         f"the same run, software GL included; {p['gaps_over_50']} gaps over 50 ms"),
        ("Web: page memory after the whole game (MB)", _f(game_mem), _f(bare_mem), game_mem / bare_mem, "–", None,
         "the WebAssembly heap (it only grows, so its peak) plus the JS heap in use"),
    ]
