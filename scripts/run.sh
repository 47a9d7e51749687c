#!/usr/bin/env bash
# Starts the game in a window, or explains how to run it without a display.
set -euo pipefail
exe="$1"; shift
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found (DISPLAY and WAYLAND_DISPLAY are unset), so no window can open." >&2
  echo "Run the game headless instead, for example:" >&2
  echo "  $exe --headless --automation      # then type: step 60, tree, shot menu.png, quit" >&2
  echo "or under a virtual display:" >&2
  echo "  xvfb-run -s '-screen 0 1200x800x24' $exe" >&2
  exit 1
fi
exec "$exe" "$@"
