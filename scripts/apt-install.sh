#!/usr/bin/env bash
# Installs the Debian packages named on the command line (those given are the missing ones), as
# root or through sudo; says what to run where it cannot.
set -euo pipefail
[ $# -eq 0 ] && exit 0
echo "Installing missing packages: $*"
if [ "$(id -u)" -eq 0 ]; then
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$@"
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
  sudo apt-get update -qq
  sudo DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$@"
else
  echo "error: these packages are needed and I cannot install them (not root, no sudo):" >&2
  echo "  sudo apt-get install -y $*" >&2
  exit 1
fi
