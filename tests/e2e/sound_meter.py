"""Measures exported sounds the way a sound engineer reads meters: peak, edges, loop seam, loudness.

Loudness is K-weighted (the ear-shaped filter of broadcast loudness meters: a gentle treble lift
and a cut below about 40 Hz) and taken over the loudest 100 ms, which is what a child hears of a
short effect. Run it on a folder of WAV files to print the table.
"""
import math
import struct
import sys
import wave

WINDOW = 0.1  # seconds


def read_wav(path):
    with wave.open(path, "rb") as w:
        if w.getnchannels() != 1 or w.getsampwidth() != 2:
            raise ValueError(f"{path}: expected mono 16-bit, got {w.getnchannels()} channels, {w.getsampwidth() * 8} bits")
        rate = w.getframerate()
        raw = w.readframes(w.getnframes())
    count = len(raw) // 2
    return rate, [s / 32768.0 for s in struct.unpack(f"<{count}h", raw)]


def db(x):
    return 20.0 * math.log10(x) if x > 0 else -math.inf


def peak_db(samples):
    return db(max((abs(s) for s in samples), default=0.0))


def edge_levels(samples):
    """How far the first and the last sample stand from silence: a step there is a click."""
    return (abs(samples[0]), abs(samples[-1])) if samples else (0.0, 0.0)


def loop_seam(samples, rate):
    """The step from the last sample back to the first, and the steepest step the sound itself
    takes within 10 ms of either end (a seam no steeper than that is not heard)."""
    span = max(2, int(rate * 0.01))
    def steepest_in(part):
        return max((abs(b - a) for a, b in zip(part, part[1:])), default=0.0)
    steepest = max(steepest_in(samples[:span]), steepest_in(samples[-span:]))
    return abs(samples[0] - samples[-1]), steepest


def _biquad(samples, b, a):
    out = []
    x1 = x2 = y1 = y2 = 0.0
    b0, b1, b2 = b
    _, a1, a2 = a
    for x in samples:
        y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1, y2, y1 = x1, x, y1, y
        out.append(y)
    return out


def k_weighted(samples, rate):
    # The shelving and high-pass stages of the broadcast loudness filter, worked out for any rate.
    f0, gain, q = 1681.974450955533, 3.999843853973347, 0.7071752369554196
    k = math.tan(math.pi * f0 / rate)
    vh = 10.0 ** (gain / 20.0)
    vb = vh ** 0.4996667741545416
    a0 = 1.0 + k / q + k * k
    shelf_b = ((vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0)
    shelf_a = (1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0)
    f0, q = 38.13547087602444, 0.5003270373238773
    k = math.tan(math.pi * f0 / rate)
    a0 = 1.0 + k / q + k * k
    high_b = (1.0, -2.0, 1.0)
    high_a = (1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0)
    return _biquad(_biquad(samples, shelf_b, shelf_a), high_b, high_a)


def loudness_db(samples, rate):
    """K-weighted RMS of the loudest 100 ms (of the whole clip when it is shorter), in dB."""
    if not samples:
        return -math.inf
    weighted = k_weighted(samples, rate)
    n = min(len(weighted), max(1, int(rate * WINDOW)))
    squares = [s * s for s in weighted]
    total = sum(squares[:n])
    best = total
    for i in range(n, len(squares)):
        total += squares[i] - squares[i - n]
        best = max(best, total)
    return 10.0 * math.log10(best / n) if best > 0 else -math.inf


if __name__ == "__main__":
    import os
    folder = sys.argv[1]
    print(f"{'sound':16} {'peak':>7} {'loud':>7} {'start':>7} {'end':>7} {'seam':>7} {'steep':>7} {'len':>6}")
    for name in sorted(os.listdir(folder)):
        if not name.endswith(".wav"):
            continue
        rate, s = read_wav(os.path.join(folder, name))
        first, last = edge_levels(s)
        seam, steep = loop_seam(s, rate)
        print(f"{name[:-4]:16} {peak_db(s):7.1f} {loudness_db(s, rate):7.1f} {first:7.4f} {last:7.4f} "
              f"{seam:7.4f} {steep:7.4f} {len(s) / rate:6.2f}")
