#!/usr/bin/env python3
"""Screenshots for the README, taken while the full-game script plays the game headless: one
picture of each screen and level at the moments named below (the state reached when the script
comes to that heading), scaled down to small PNGs in docs/screenshots/.

    scripts/readme_shots.py build/release/playground-helper
"""
import json
import os
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SCRIPT = os.path.join(ROOT, "assets/scripts/full-game.txt")
OUT = os.path.join(ROOT, "docs/screenshots")
WIDTH = 480  # pixels of the README pictures

# heading of the script -> (file, which time it comes to it, 1 = the first; commands run after it)
SHOTS = {
    "# The menu:": [("1_menu.png", 1, 1)],
    "# The lawn button.": [("2_level_select.png", 1, 0)],
    "# lane 3": [("3_lawn_mowing.png", 1, 12)],
    "# Next, back to the level select.": [("4_lawn_done.png", 1, 0), ("5_cleaning_done.png", 2, 0)],
    "# The SeeSaw: tapped": [("5_cleaning.png", 1, 0)],
    "# The candy cart:": [("6_repair.png", 1, 0)],
    "# The present strings the party flags": [("7_decoration.png", 1, 4)],
    "# The pods are in the basket": [("8_delivery.png", 1, 0)],
}


def main():
    exe = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build/release/playground-helper")
    os.makedirs(OUT, exist_ok=True)
    raw = tempfile.mkdtemp(prefix="readme-shots-")
    game = subprocess.Popen([exe, "--headless", "--automation", "--data-dir", tempfile.mkdtemp()],
                            stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, bufsize=1)

    def ask(line):
        game.stdin.write(line + "\n")
        game.stdin.flush()
        answer = json.loads(game.stdout.readline())
        if not answer.get("ok"):
            raise SystemExit(f"{line!r}: {answer}")
        return answer

    seen = {}
    taken = []
    due = []  # [commands still to run, file]

    def shoot_due():
        for d in due:
            if d[0] == 0:
                ask(f"shot {raw}/{d[1]}")
                taken.append(d[1])
        due[:] = [d for d in due if d[0] > 0]

    with open(SCRIPT) as f:
        for line in f:
            line = line.rstrip("\n")
            for heading, shots in SHOTS.items():
                if line.startswith(heading):
                    seen[heading] = seen.get(heading, 0) + 1
                    due.extend([after, name] for name, nth, after in shots if nth == seen[heading])
            shoot_due()
            if line and not line.startswith("#"):
                ask(line)
                for d in due:
                    d[0] -= 1
                shoot_due()
    ask("quit")
    game.wait(timeout=60)
    for name in taken:
        scale_png(os.path.join(raw, name), os.path.join(OUT, name))
    print(f"{len(taken)} screenshots in {OUT}")


def scale_png(src, dst):
    """Scales a screenshot down with SDL2_image's own PNG reader and writer (no extra tools)."""
    import ctypes
    sdl = ctypes.CDLL("libSDL2-2.0.so.0")
    img = ctypes.CDLL("libSDL2_image-2.0.so.0")
    img.IMG_Load.restype = ctypes.c_void_p
    img.IMG_Load.argtypes = [ctypes.c_char_p]
    img.IMG_SavePNG.argtypes = [ctypes.c_void_p, ctypes.c_char_p]
    sdl.SDL_CreateRGBSurfaceWithFormat.restype = ctypes.c_void_p
    sdl.SDL_CreateRGBSurfaceWithFormat.argtypes = [ctypes.c_uint32, ctypes.c_int, ctypes.c_int, ctypes.c_int, ctypes.c_uint32]
    sdl.SDL_UpperBlitScaled.argtypes = [ctypes.c_void_p, ctypes.c_void_p, ctypes.c_void_p, ctypes.c_void_p]
    sdl.SDL_FreeSurface.argtypes = [ctypes.c_void_p]
    surface = img.IMG_Load(src.encode())
    if not surface:
        raise SystemExit(f"cannot read {src}")
    width = ctypes.cast(surface + 16, ctypes.POINTER(ctypes.c_int))[0]  # SDL_Surface: flags, format, w, h
    height = ctypes.cast(surface + 20, ctypes.POINTER(ctypes.c_int))[0]
    h = round(height * WIDTH / width)
    small = sdl.SDL_CreateRGBSurfaceWithFormat(0, WIDTH, h, 24, 0x17101803)  # SDL_PIXELFORMAT_RGB24
    sdl.SDL_UpperBlitScaled(surface, None, small, None)
    img.IMG_SavePNG(small, dst.encode())
    sdl.SDL_FreeSurface(small)
    sdl.SDL_FreeSurface(surface)


if __name__ == "__main__":
    main()
