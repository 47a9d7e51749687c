#!/usr/bin/env bash
# make web: the browser build into build/web/ (the site) from build/web-build/ (its objects).
set -euo pipefail
cd "$(dirname "$0")/../.."
scripts/web/install-deps.sh
prefix=$(scripts/web/build-libs.sh | tail -1)
source scripts/web/emsdk-env.sh
emcmake cmake -S . -B build/web-build -DCMAKE_BUILD_TYPE=Release \
  -DPLAYGROUND_TESTS=OFF -DPLAYGROUND_BENCH=OFF \
  -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DPLAYGROUND_WEB_LIBS="$prefix" \
  -DPLAYGROUND_WEB_SITE="$PWD/build/web" -DPLAYGROUND_WEB_BENCH="$PWD/build/web-bench" >/dev/null
cmake --build build/web-build -j "${JOBS:-$(nproc)}"
