#!/usr/bin/env bash
# What the browser build and its tests need beyond the desktop's: Debian's Emscripten, Chromium
# and Node.js with npm; then the test driver from the lock file (no browser download: the tests
# use the system's Chromium).
set -euo pipefail
cd "$(dirname "$0")/../.."
packages=(emscripten chromium nodejs npm)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# Node.js from elsewhere brings its own npm.
if [[ " ${missing[*]} " == *" npm "* ]] && command -v npm >/dev/null; then
  missing=("${missing[@]/npm/}")
fi
missing=($(printf '%s\n' "${missing[@]}" | grep -v '^$' || true))
[ ${#missing[@]} -eq 0 ] || scripts/apt-install.sh "${missing[@]}"
if [ ! -d tests/web/node_modules/playwright-core ] || [ tests/web/package-lock.json -nt tests/web/node_modules/.package-lock.json ]; then
  (cd tests/web && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
fi
