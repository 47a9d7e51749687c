#!/usr/bin/env bash
# Runs every fuzz target of the fuzz build for SECONDS each, all at once, and prints one line per
# target. New inputs gather in build/fuzz/corpus/, findings in build/fuzz/findings/.
# usage: scripts/fuzz.sh [SECONDS] [TARGET...]
set -uo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-300}
shift || true
bin=build/fuzz/fuzz
targets=("$@")
[ ${#targets[@]} -eq 0 ] && for exe in "$bin"/*_fuzz; do targets+=("$(basename "$exe" _fuzz)"); done

# The game's own files are seeds too.
extra_seeds() {
  case "$1" in
    scene) echo assets/scenes ;;
    sound) echo assets/sounds ;;
  esac
}

mkdir -p build/fuzz/findings build/fuzz/logs
pids=()
for t in "${targets[@]}"; do
  mkdir -p "build/fuzz/corpus/$t"
  dict=()
  [ -f "fuzz/$t.dict" ] && dict=(-dict="fuzz/$t.dict")
  "$bin/${t}_fuzz" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 "${dict[@]}" \
    -artifact_prefix="build/fuzz/findings/$t-" "build/fuzz/corpus/$t" "fuzz/corpus/$t" $(extra_seeds "$t") \
    >"build/fuzz/logs/$t.log" 2>&1 &
  pids+=($!)
done

status=0
for i in "${!targets[@]}"; do
  t=${targets[$i]}
  wait "${pids[$i]}"
  code=$?
  runs=$(grep -oP 'stat::number_of_executed_units:\s*\K[0-9]+' "build/fuzz/logs/$t.log" || echo "?")
  if [ "$code" -eq 0 ]; then
    echo "fuzz $t: $runs runs in ${seconds} s, no finding"
  else
    status=1
    echo "fuzz $t: FINDING after $runs runs; see build/fuzz/logs/$t.log and build/fuzz/findings/"
  fi
done
exit $status
