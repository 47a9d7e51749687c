#!/usr/bin/env bash
# Cross-builds the game and its tests for the phones' 32- and 64-bit ARM processors and runs them
# under qemu-user: every test that needs no window, then every end-to-end script (the whole-game
# one among them) against the ARM executable. Usage: scripts/test-arm.sh [armhf] [arm64]
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${JOBS:-$(nproc)}
arches=("$@")
[ ${#arches[@]} -eq 0 ] && arches=(armhf arm64)

scripts/install-arm-deps.sh
failed=()
for arch in "${arches[@]}"; do
  case "$arch" in
    armhf) qemu=qemu-arm ;;
    arm64) qemu=qemu-aarch64 ;;
    *) echo "unknown architecture $arch (armhf or arm64)" >&2; exit 2 ;;
  esac
  echo "== $arch: build"
  cmake --preset "$arch" >/dev/null
  cmake --build --preset "$arch" -j "$jobs"
  build="build/$arch"
  file "$build/playground-helper" | grep -q "ARM" || { echo "$build/playground-helper is not an ARM executable" >&2; exit 1; }

  echo "== $arch: tests under $qemu"
  # No binfmt handler is assumed, so ctest runs the test programs through the emulator; the
  # window tests need a display server under emulation and are left to the host build.
  ctest --test-dir "$build" -j "$jobs" --output-on-failure -E '^(WindowTest\.|e2e\.)' || failed+=("$arch tests")

  # The end-to-end scripts start the executable themselves: they get one that goes through qemu.
  # The trial scenes' scripts need the build with their components, as ctest gives them.
  for exe in playground-helper playground-trials; do
    printf '#!/bin/sh\nexec %s "$(dirname "$0")/%s" "$@"\n' "$qemu" "$exe" >"$build/$exe-$qemu"
    chmod +x "$build/$exe-$qemu"
  done
  for script in tests/e2e/*_test.py; do
    # Installing is the host's business: the installed copy would be run without qemu.
    [ "$(basename "$script")" = install_test.py ] && continue
    wrapper="$build/playground-helper-$qemu"
    case "$(basename "$script")" in shell_test.py | ads_panel_test.py) wrapper="$build/playground-trials-$qemu" ;; esac
    echo "-- $arch: $(basename "$script")"
    python3 "$script" "$wrapper" >"$build/$(basename "$script" .py).log" 2>&1 || {
      tail -20 "$build/$(basename "$script" .py).log"
      failed+=("$arch $(basename "$script")")
    }
  done
done
if [ ${#failed[@]} -ne 0 ]; then
  printf 'FAILED: %s\n' "${failed[@]}"
  exit 1
fi
echo "ARM builds passed: ${arches[*]}"
