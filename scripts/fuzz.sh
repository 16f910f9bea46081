#!/usr/bin/env bash
# A coverage-guided campaign of one fuzz target with libFuzzer:
#   scripts/fuzz.sh TARGET SECONDS      (TARGET: a name of tests/fuzz/*_fuzz.cpp)
# Builds the readers with clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer in their own configuration (VORN_FUZZ_BUILD_DIR,
# default build-libfuzzer/), runs the campaign from the target's corpus and
# fault inputs, one process, each input bounded to 2 s and 512 MB, then merges
# the inputs that reach new code into tests/fuzz/corpus/TARGET (minimized:
# only what adds coverage). A crash, sanitizer report, hang or allocation over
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
command -v clang++-14 >/dev/null || apt-get install -y clang-14 libclang-rt-14-dev

build=${VORN_FUZZ_BUILD_DIR:-$root/build-libfuzzer}
cmake_args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14
            -DVORN_LIBFUZZER=ON -DVORN_BUILD_BENCHMARKS=OFF)
if command -v ccache >/dev/null; then
  cmake_args+=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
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

status=0
"$program" "${bounds[@]}" -max_total_time="$seconds" -print_final_stats=1 \
  -artifact_prefix="$findings/" "${inputs[@]}" || status=$?
# Only inputs that add coverage and replay within the bounds join the corpus.
"$program" "${bounds[@]}" -merge=1 "$corpus" "$work"
exit "$status"
