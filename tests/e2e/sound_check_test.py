"""Every synthesised sound, exported as WAV and read like a mixing desk's meters: no clipping, no
clicks at the ends or at a loop's seam, the effects about equally loud as the game plays them,
the music under all of them."""
import json
import os
import statistics
import subprocess
import sys
import tempfile

from driver import check, exe_from_argv
import sound_meter as meter

PEAK_LIMIT_DB = -1.0
EDGE_LIMIT = 0.01        # -40 dBFS: a step from or to silence below this is not heard
EFFECT_BAND_DB = 4.0     # every effect within this of the effects' median, as played

exe = exe_from_argv()
assets = os.path.join(os.path.dirname(exe), "assets")
out = tempfile.mkdtemp(prefix="playground-sounds-")
r = subprocess.run([exe, "--export-sounds", out], capture_output=True, text=True, timeout=120)
check(r.returncode == 0, f"--export-sounds exits 0: {r.returncode} {r.stderr}")
descriptions = sorted(f[:-5] for f in os.listdir(os.path.join(assets, "sounds")) if f.endswith(".json"))
exported = sorted(f[:-4] for f in os.listdir(out) if f.endswith(".wav"))
check(exported == descriptions, f"one WAV per description: {exported} vs {descriptions}")

# A bad description is an error that names the file, not a silent WAV.
broken = tempfile.mkdtemp(prefix="playground-broken-sounds-")
os.makedirs(os.path.join(broken, "sounds"))
with open(os.path.join(broken, "sounds", "honk.json"), "w") as f:
    f.write('{"voices": [{"wave": "kazoo"}]}')
r = subprocess.run([exe, "--export-sounds", out, "--assets", broken], capture_output=True, text=True, timeout=60)
check(r.returncode != 0 and "honk.json" in r.stderr and "voices[0].wave" in r.stderr,
      f"a broken description fails naming file and field: {r.returncode} {r.stderr!r}")


def scene_uses(node, uses):
    """(clip, volume, looped) for every AudioSource and every button sound in a scene."""
    if isinstance(node, dict):
        if node.get("type") == "AudioSource" and node.get("clip"):
            uses.append((node["clip"], float(node.get("volume", 1.0)), bool(node.get("loop", False))))
        for key in ("buttonDownSound", "buttonUpSound", "buttonPressedSound"):
            if isinstance(node.get(key), str) and node[key]:
                uses.append((node[key], 1.0, False))
        for value in node.values():
            scene_uses(value, uses)
    elif isinstance(node, list):
        for value in node:
            scene_uses(value, uses)
    return uses


scenes_dir = os.path.join(assets, "scenes")
with open(os.path.join(scenes_dir, "scenes.json")) as f:
    build = json.load(f)["build"]
played = {}   # clip -> volumes the game's scenes play it at
looped = set()
for name in sorted(os.listdir(scenes_dir)):
    if not name.endswith(".json") or name == "scenes.json":
        continue
    with open(os.path.join(scenes_dir, name)) as f:
        uses = scene_uses(json.load(f), [])
    for clip, volume, loop in uses:
        if loop:
            looped.add(clip)  # any scene's loop must be seamless
        if name[:-5] in build:
            played.setdefault(clip, set()).add(volume)

music = set()
for name in descriptions:
    with open(os.path.join(assets, "sounds", name + ".json")) as f:
        if json.load(f).get("type") == "music" and name in looped:
            music.add(name)
check(music, "the background music is found (a looped tune)")

failures = []
levels = {}  # (clip, volume) -> loudness as played
print(f"{'sound':16} {'peak':>6} {'loud':>6} {'played':>7}")
for name in descriptions:
    rate, samples = meter.read_wav(os.path.join(out, name + ".wav"))
    if not samples:
        failures.append(f"{name}: silent")
        continue
    peak = meter.peak_db(samples)
    if peak > PEAK_LIMIT_DB:
        failures.append(f"{name}: peak {peak:.2f} dBFS, above {PEAK_LIMIT_DB}")
    first, last = meter.edge_levels(samples)
    if first > EDGE_LIMIT:
        failures.append(f"{name}: starts at {first:.4f} of full scale: a click")
    # A loop runs on into its own start, so its seam is what must be smooth, not its end.
    if name not in looped and last > EDGE_LIMIT:
        failures.append(f"{name}: ends at {last:.4f} of full scale: a click")
    if name in looped:
        seam, steepest = meter.loop_seam(samples, rate)
        if seam > 1.5 * steepest + 1e-4:
            failures.append(f"{name}: loop seam jumps {seam:.4f}, the sound itself at most {steepest:.4f}")
    loud = meter.loudness_db(samples, rate)
    # A clip no scene of the build list plays yet belongs to a level to come, at full volume.
    for volume in sorted(played.get(name, {1.0})):
        levels[(name, volume)] = loud + meter.db(volume)
        print(f"{name:16} {peak:6.1f} {loud:6.1f} {levels[(name, volume)]:7.1f}")

effects = {k: v for k, v in levels.items() if k[0] not in music}
median = statistics.median(effects.values())
print(f"effects' median loudness as played: {median:.1f} dB")
for (name, volume), level in sorted(effects.items()):
    if abs(level - median) > EFFECT_BAND_DB:
        failures.append(f"{name} at volume {volume}: {level:.1f} dB, {level - median:+.1f} from the effects' median")
quietest = min(effects.values())
for (name, volume), level in sorted(levels.items()):
    if name in music and level >= quietest:
        failures.append(f"music {name} at volume {volume}: {level:.1f} dB, not under the quietest effect ({quietest:.1f})")

for failure in failures:
    print("FAIL:", failure)
check(not failures, f"{len(failures)} sound checks failed")

# The meter itself: a known tone reads what it should (a 1 kHz sine at -20 dBFS peak is
# -23 dB RMS, lifted about 0.7 dB by the filter; a click at the start is seen).
import math
rate = 44100
tone = [0.1 * math.sin(2 * math.pi * 1000 * i / rate) for i in range(rate // 2)]
check(abs(meter.peak_db(tone) + 20.0) < 0.05, "the meter reads the tone's peak")
check(abs(meter.loudness_db(tone, rate) - (-23.0 + 0.7)) < 0.3, f"the meter reads the tone's loudness: {meter.loudness_db(tone, rate):.2f}")
check(meter.edge_levels([0.5] + tone)[0] == 0.5, "a step at the start is seen")
seam, steepest = meter.loop_seam(tone[: rate // 2 - 7], rate)  # cut off mid-cycle
check(seam > 1.5 * steepest, "a loop cut mid-cycle is seen")
print("PASS")
