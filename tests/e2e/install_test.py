"""make install's result: the files a desktop and a distribution need (entry, icons, metainfo,
man page, licences), each accepted by the validators, the game's assets without the test scenes,
and the installed executable running from its own folders."""
import json
import os
import struct
import xml.etree.ElementTree as ET
import shutil
import subprocess
import tempfile

from driver import check, exe_from_argv

APP_ID = "org.playgroundhelper.playground"
exe = exe_from_argv()
build = os.path.dirname(os.path.abspath(exe))
dest = tempfile.mkdtemp(prefix="playground-install-")
r = subprocess.run(["cmake", "--install", build, "--prefix", "/usr"], env={**os.environ, "DESTDIR": dest},
                   capture_output=True, text=True, timeout=120)
check(r.returncode == 0, f"cmake --install into DESTDIR: {r.stderr}")
usr = os.path.join(dest, "usr")
share = os.path.join(usr, "share")
for path in ["bin/playground-helper", f"share/applications/{APP_ID}.desktop",
             f"share/icons/hicolor/scalable/apps/{APP_ID}.svg", f"share/metainfo/{APP_ID}.metainfo.xml",
             "share/playground-helper/assets/fonts/Quicksand-Bold.ttf",
             "share/playground-helper/assets/sounds/touch.json",
             "share/playground-helper/assets/sprites/common/hand.svg",
             "share/doc/playground-helper/LICENSE", "share/doc/playground-helper/Quicksand-copyright",
             "share/man/man6/playground-helper.6"]:
    check(os.path.isfile(os.path.join(usr, path)), f"installed: {path}")
check(os.access(os.path.join(usr, "bin/playground-helper"), os.X_OK), "the executable can be run")
with open(os.path.join(share, "doc/playground-helper/LICENSE")) as f:
    check(f.readline().strip() == "MIT License", "the licence is MIT")

# The PNG icons beside the SVG, each at its folder's size with an alpha channel.
for size in (48, 64, 128, 256):
    png = os.path.join(share, f"icons/hicolor/{size}x{size}/apps/{APP_ID}.png")
    check(os.path.isfile(png), f"installed: the {size} px icon")
    with open(png, "rb") as f:
        head = f.read(26)
    width, height = struct.unpack(">II", head[16:24])
    check(head[:8] == b"\x89PNG\r\n\x1a\n" and (width, height) == (size, size) and head[25] == 6,
          f"the {size} px icon is a {size} x {size} RGBA PNG: {width} x {height}, colour type {head[25]}")

# The metainfo's release is the version the program says it is.
metainfo = ET.parse(os.path.join(share, "metainfo", APP_ID + ".metainfo.xml")).getroot()
version = subprocess.run([os.path.join(usr, "bin/playground-helper"), "--version"], capture_output=True, text=True).stdout.split()[-1]
check(metainfo.find("releases/release").get("version") == version, f"the metainfo's release is {version}")
check(metainfo.findtext("project_license", "").startswith("MIT"), "the metainfo names the licence")

scenes = os.path.join(share, "playground-helper/assets/scenes")
with open(os.path.join(build, "assets/scenes/scenes.json")) as f:
    build_list = json.load(f)["build"]
source_scenes = os.path.join(build, "assets/scenes")
expected = {"scenes.json"} | {s + ".json" for s in build_list if os.path.isfile(os.path.join(source_scenes, s + ".json"))}
check(set(os.listdir(scenes)) == expected, f"only the build list's scenes: {sorted(os.listdir(scenes))}")
for test_only in ["sprites/dragtest", "scripts"]:
    check(not os.path.exists(os.path.join(share, "playground-helper/assets", test_only)), f"not installed: {test_only}")

# The entry starts what was installed, with the icon that was installed.
with open(os.path.join(share, "applications", APP_ID + ".desktop")) as f:
    entry = dict(line.strip().split("=", 1) for line in f if "=" in line)
check(entry["Exec"].split()[0] == "playground-helper" and entry["Icon"] == APP_ID, f"entry runs the game: {entry}")

man = os.path.join(share, "man/man6/playground-helper.6")
for tool, args in [("desktop-file-validate", [os.path.join(share, "applications", APP_ID + ".desktop")]),
                   ("appstreamcli", ["validate", "--no-net", "--pedantic",
                                     os.path.join(share, "metainfo", APP_ID + ".metainfo.xml")]),
                   ("appstream-util", ["validate", "--nonet", os.path.join(share, "metainfo", APP_ID + ".metainfo.xml")]),
                   ("groff", ["-ww", "-z", "-man", man])]:
    if shutil.which(tool):
        r = subprocess.run([tool, *args], capture_output=True, text=True, timeout=60)
        check(r.returncode == 0 and "P:" not in r.stdout and "W:" not in r.stdout and not r.stderr.strip(),
              f"{tool} accepts it: {r.stdout}{r.stderr}")
    else:
        print(f"skipped: {tool} is not installed (scripts/install-deps.sh brings it)")

# Installed, the game finds its assets under share/ and plays; the test scenes are not there.
data = tempfile.mkdtemp(prefix="playground-install-data-")
installed = os.path.join(usr, "bin/playground-helper")
r = subprocess.run([installed, "--headless", "--automation", "--data-dir", data],
                   input="step 30\nscene\nload 5Selection\nstep 30\nscene\nlog\nquit\n",
                   capture_output=True, text=True, timeout=120, cwd=dest)
answers = [json.loads(line) for line in r.stdout.splitlines()]
check(r.returncode == 0 and len(answers) == 7, f"the installed game runs: {r.returncode} {r.stderr}")
check(answers[1]["scene"] == "1Mainmenu" and answers[4]["scene"] == "5Selection", f"menu, then level select: {answers}")
errors = [line for line in answers[5]["lines"] if "error" in line.lower()]
check(not errors, f"no error lines: {errors}")
r = subprocess.run([installed, "--headless", "--scene", "DragTest", "--data-dir", data],
                   capture_output=True, text=True, timeout=60, cwd=dest)
check(r.returncode != 0 and "DragTest" in r.stderr, f"a test scene is not installed: {r.returncode} {r.stderr}")
print("PASS")
