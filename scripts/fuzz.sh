#!/usr/bin/env bash
# Builds the libFuzzer programs (preset fuzz: clang 14, libc++, ASan, UBSan) and runs each for
# SECONDS seconds (default 60) on seeds from the shipped content, one after another.
#   scripts/fuzz.sh [seconds] [target...]     targets: template record inputscript recipe
# Corpora grow in build/fuzz/corpus/<target>; a crash leaves its input in build/fuzz/crashes/<target>,
# is copied into tests/fuzz-regressions/<target>/ (where the ordinary test suite replays it, so it
# fails until the fault is mended: commit the input with the mend) and the script fails.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-60}"
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then targets=(template record inputscript recipe); fi

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j"${JELLY_JOBS:-$(nproc)}" --target "${targets[@]/#/fuzz_}" jellyarms

build=build/fuzz
seed() {  # seed <target> <dir>: the shipped files a target starts from, and its own seeds
  { if [ -d "tests/fuzz-seeds/$1" ]; then find "tests/fuzz-seeds/$1" -type f; fi
  case "$1" in
    template) find "$build/assets/Levels" "$build/assets/Props" "$build/assets/Scenes" "$build/assets/Screens" \
                   "$build/assets/Characters" "$build/assets/Backs" -name '*.json' ;;
    inputscript) find "$build/assets/Solutions" -name '*.json' ;;
    recipe) find tools/sfx/recipes -name '*.sfx' ;;
  esac; } | while read -r file; do cp "$file" "$2/$(echo "$file" | tr '/' '_')"; done
}

status=0
for target in "${targets[@]}"; do
  corpus="$build/corpus/$target"
  crashes="$build/crashes/$target"
  rm -rf "$crashes"  # this run's finds only
  mkdir -p "$corpus" "$crashes"
  seed "$target" "$corpus"
  # Known regressions go in first: they must pass before anything new is looked for.
  if [ -d "tests/fuzz-regressions/$target" ]; then cp tests/fuzz-regressions/"$target"/* "$corpus"/ 2>/dev/null || true; fi
  echo "fuzz: $target for $seconds s"
  if ! "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
       -print_final_stats=1 -artifact_prefix="$crashes/" "$corpus" > "$build/fuzz-$target.log" 2>&1; then
    grep -E "ERROR|SUMMARY|==[0-9]+==" "$build/fuzz-$target.log" | head -n 20 >&2
    mkdir -p "tests/fuzz-regressions/$target"
    for input in "$crashes"/*; do [ -f "$input" ] && cp "$input" "tests/fuzz-regressions/$target/"; done
    echo "fuzz: $target found a crash; its input is in $crashes and tests/fuzz-regressions/$target" >&2
    status=1
  fi
  # The last coverage line and the run's figures: executions per second, edges (cov) and features (ft).
  grep -E "DONE|average_exec_per_sec|number_of_executed_units" "$build/fuzz-$target.log" | tail -n 3
done
exit $status
