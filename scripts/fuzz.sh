#!/usr/bin/env bash
# A coverage-guided campaign of one fuzz target with libFuzzer:
#   scripts/fuzz.sh TARGET SECONDS      (TARGET: a name of tests/fuzz/*_fuzz.cpp)
# Builds the readers with clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer in their own configuration (VORN_FUZZ_BUILD_DIR,
# default build-libfuzzer/), runs the campaign from the target's corpus and
# fault inputs, one process, each input bounded to 2 s and 512 MB, then
# minimizes tests/fuzz/corpus/TARGET: the writers' seeds and, of the old corpus
# and the new inputs, only those that add coverage. A crash, sanitizer report, hang or allocation over
# the bound stops the campaign and leaves the input in
# VORN_FUZZ_BUILD_DIR/findings/TARGET/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [ $# -ne 2 ]; then
  echo "usage: $0 TARGET SECONDS" >&2
  exit 2
fi
target=$1
seconds=$2
if [ ! -f "$root/tests/fuzz/${target}_fuzz.cpp" ]; then
  echo "no fuzz target $target (tests/fuzz/${target}_fuzz.cpp)" >&2
  exit 2
fi
command -v clang++-14 >/dev/null || { apt-get update -qq && apt-get install -y -qq clang-14 libclang-rt-14-dev; }

build=${VORN_FUZZ_BUILD_DIR:-$root/build-libfuzzer}
cmake_args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14
            -DVORN_LIBFUZZER=ON -DVORN_BUILD_BENCHMARKS=OFF)
if command -v ccache >/dev/null; then
  cmake_args+=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
# The targets that start a headless game read the sample game, which only an
# ordinary (gcc) build can make: it is made there and copied.
case $target in
  save_file | enemy_book)
    ordinary=${VORN_ORDINARY_BUILD_DIR:-$root/build}
    [ -f "$ordinary/CMakeCache.txt" ] || cmake -S "$root" -B "$ordinary" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build "$ordinary" -j "${VORN_JOBS:-3}" --target sample_game
    cmake_args+=(-DVORN_SAMPLE_GAME_FROM="$ordinary/sample/game")
    ;;
esac
cmake -S "$root" -B "$build" -G Ninja "${cmake_args[@]}" >/dev/null
cmake --build "$build" -j "${VORN_JOBS:-3}" --target "fuzz_$target"

program=$build/tests/fuzz/fuzz_$target
corpus=$root/tests/fuzz/corpus/$target
faults=$root/tests/fuzz/faults/$target
work=$build/work/$target
findings=$build/findings/$target
mkdir -p "$corpus" "$work" "$findings"
inputs=("$work" "$corpus")
[ -d "$faults" ] && inputs+=("$faults")
bounds=(-timeout=2 -rss_limit_mb=512 -malloc_limit_mb=512)
# The memory bound is the whole process's: AddressSanitizer's quarantine of
# freed memory (256 MB by default) would otherwise count against it.
export ASAN_OPTIONS=${ASAN_OPTIONS:-quarantine_size_mb=32}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/cmake/lsan.supp}

# New inputs go to the work folder; the corpus and the fault inputs are read.
# They stay below 4 KB (16 KB for sounds and texture packs, whose smallest real
# files are larger), so that the corpus stays small.
max_len=4096
case $target in sound | texture_pack) max_len=16384 ;; esac
status=0
"$program" "${bounds[@]}" -max_len="$max_len" -max_total_time="$seconds" -print_final_stats=1 \
  -artifact_prefix="$findings/" "${inputs[@]}" || status=$?

# The corpus is minimized anew: the writers' seeds (the named files), then of
# the old corpus and the campaign's inputs the fewest that keep their coverage
# and replay within the bounds. libFuzzer names the inputs by their SHA-1.
minimized=$build/minimized/$target
rm -rf "$minimized"
mkdir -p "$minimized"
find "$corpus" -maxdepth 1 -type f -regextype posix-extended ! -regex '.*/[0-9a-f]{40}' -exec cp {} "$minimized/" \;
"$program" "${bounds[@]}" -set_cover_merge=1 "$minimized" "$corpus" "$work"
find "$corpus" -maxdepth 1 -type f -delete
cp "$minimized"/* "$corpus/"
exit "$status"
