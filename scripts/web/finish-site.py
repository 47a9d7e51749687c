#!/usr/bin/env python3
"""Finishes the site folder after the program is linked: the page, the manifest, the icons and
the service worker, whose store is named by a hash of every file it keeps."""
import hashlib
import json
import shutil
import sys
from pathlib import Path

source, site = Path(sys.argv[1]), Path(sys.argv[2])
for name in ("index.html", "manifest.webmanifest"):
    shutil.copyfile(source / "web" / name, site / name)
icon = source / "dist/linux/org.playgroundhelper.playground.svg"
shutil.copyfile(icon, site / "icon.svg")

kept = ["./", "index.html", "manifest.webmanifest", "icon.svg",
        "playground.js", "playground.wasm", "playground.data"]
digest = hashlib.sha256()
for name in kept[1:]:
    digest.update((site / name).read_bytes())
worker = (source / "web/sw.js").read_text()
worker = worker.replace("@VERSION@", digest.hexdigest()[:16]).replace("@FILES@", json.dumps(kept))
(site / "sw.js").write_text(worker)
