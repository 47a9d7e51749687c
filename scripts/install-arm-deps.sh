#!/usr/bin/env bash
# Installs what the ARM cross-builds need, only when some of it is missing: Debian's cross
# compilers, qemu-user to run the results, and the armhf and arm64 builds of the game's libraries
# beside the host's (multiarch). Large (several hundred packages); make test-arm only.
set -euo pipefail

arches=(armhf arm64)
packages=(crossbuild-essential-armhf crossbuild-essential-arm64 qemu-user)
for a in "${arches[@]}"; do
  # jackd2's headers, not jack1's: jack1's cannot sit beside the host's copy.
  packages+=("libsdl2-dev:$a" "libsdl2-image-dev:$a" "libsdl2-mixer-dev:$a" "libsdl2-ttf-dev:$a"
             "zlib1g-dev:$a" "libdeflate-dev:$a" "libgtest-dev:$a" "libgmock-dev:$a" "libjack-jackd2-dev:$a")
done

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}"
sudo=()
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
    sudo=(sudo)
  else
    echo "error: these packages are needed and I cannot install them (not root, no sudo):" >&2
    echo "  dpkg --add-architecture armhf; dpkg --add-architecture arm64; apt-get install ${missing[*]}" >&2
    exit 1
  fi
fi
for a in "${arches[@]}"; do
  dpkg --print-foreign-architectures | grep -qx "$a" || "${sudo[@]}" dpkg --add-architecture "$a"
done
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
