#!/usr/bin/env bash
# Builds everything and runs every test. Tests that open windows or draw with
# OpenGL run on a virtual display (Xvfb) with Mesa's software renderer; sound
# goes to SDL's dummy driver.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"

build=${VORN_BUILD_DIR:-$root/build}
# The compiler cache (used when installed) keys sources by their path below the
# checkout, so a fresh clone elsewhere still hits what an earlier run compiled.
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$root}
export CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}
jobs=${VORN_JOBS:-$(nproc)}
cmake_args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
# CI builds on a fresh machine every time: skip debug information there, it only
# costs compile and link time; -O1 compiles faster and keeps the tests honest.
if [ "${CI:-}" = true ]; then
  cmake_args+=("-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -DNDEBUG" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -DNDEBUG")
fi
cmake -S "$root" -B "$build" -G Ninja "${cmake_args[@]}"
cmake --build "$build" -j "$jobs"

export LIBGL_ALWAYS_SOFTWARE=1
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
export VORN_TEST_ARTIFACTS=${VORN_TEST_ARTIFACTS:-$build/test-artifacts}
mkdir -p "$VORN_TEST_ARTIFACTS"

run_tests() {
  ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 300 "$@"
}

# CTest runs every case in a process of its own; the executables whose cases
# run the game's code (declared GAME where vorn_gtest adds them, listed in
# game_test_executables.txt) also run whole, their cases shuffled, so that no
# case leans on what an earlier one left (or cleared). The seeds are fixed and printed with each run: a failure
# is repeated with the command shown.
run_shuffled() {
  local list="$build/game_test_executables.txt" failed=0 seed exe
  local runs=()
  for seed in $seeds; do
    while IFS= read -r exe; do
      [ -n "$exe" ] && runs+=("$seed $exe")
    done <"$list"
  done
  local logs
  logs=$(mktemp -d)
  printf '%s\n' "${runs[@]}" | xargs -P "$jobs" -L 1 bash -c '
    seed=$0 exe=$1 log='"$logs"'/$(basename "$exe").$0
    if (cd "$(dirname "$exe")" && timeout 900 "$exe" --gtest_shuffle --gtest_random_seed="$seed" >"$log" 2>&1); then
      rm -f "$log"
    else
      echo "shuffled run FAILED: (cd $(dirname "$exe") && $exe --gtest_shuffle --gtest_random_seed=$seed)"
    fi'
  for log in "$logs"/*; do
    [ -e "$log" ] || continue
    failed=1
    echo "---- $(basename "$log")"
    grep -E '^\[  FAILED  \]|Failure|error:|Random seed' "$log" | head -40
  done
  rm -rf "$logs"
  echo "shuffled whole runs: ${#runs[@]} (seeds $seeds), $([ $failed = 0 ] && echo all passed || echo some failed)"
  return $failed
}

seeds=${VORN_SHUFFLE_SEEDS:-1 2}
if [ -z "${DISPLAY:-}" ]; then
  xvfb-run -a -s "-screen 0 1024x768x24" bash -c "$(declare -f run_tests run_shuffled); build='$build' jobs='$jobs' seeds='$seeds'; run_tests && run_shuffled"
else
  run_tests
  run_shuffled
fi

# The fuzz targets also replay their corpora and fault inputs under
# AddressSanitizer and UndefinedBehaviorSanitizer, in a configuration of their
# own that builds only them and the libraries they link. CI always does, so a
# fault found once cannot come back; elsewhere it is asked for with
# VORN_FUZZ_SANITIZED=1, since that build costs about 260 CPU-seconds at -O0.
fuzz_sanitized_default=0
[ "${CI:-}" = true ] && fuzz_sanitized_default=1
if [ "${VORN_FUZZ_SANITIZED:-$fuzz_sanitized_default}" = 1 ]; then
  asan_build=${build}-asan
  asan_args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORN_SANITIZE=ON -DVORN_BUILD_BENCHMARKS=OFF)
  # The replay runs for a second: -O0 with line tables compiles fastest and
  # still gives the reports' stacks their lines.
  if [ "${CI:-}" = true ]; then
    asan_args+=("-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O0 -g1 -DNDEBUG" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O0 -g1 -DNDEBUG")
  fi
  cmake -S "$root" -B "$asan_build" -G Ninja "${asan_args[@]}"
  fuzz_targets=$(cmake --build "$asan_build" --target help | sed -n 's/^\(fuzz_[a-z_]*\):.*/\1/p' | grep -v '^fuzz_seeds$' || true)
  if [ -n "$fuzz_targets" ]; then
    # shellcheck disable=SC2086
    cmake --build "$asan_build" -j "$jobs" --target $fuzz_targets
    ctest --test-dir "$asan_build" --output-on-failure -j "$jobs" --timeout 300 -L fuzz
  fi
fi

# Threaded code is also checked under ThreadSanitizer.
if [ "${VORN_SKIP_TSAN:-0}" != 1 ]; then
  tsan_build=${build}-tsan
  tsan_args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORN_TSAN=ON -DVORN_BUILD_BENCHMARKS=OFF)
  # In CI, line tables are enough for the race reports' stacks; full debug
  # information and -O2 made this second build cost nearly half the first.
  if [ "${CI:-}" = true ]; then
    tsan_args+=("-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG")
  fi
  cmake -S "$root" -B "$tsan_build" -G Ninja "${tsan_args[@]}"
  tsan_targets=$(cmake --build "$tsan_build" --target help | sed -n 's/^\([a-z_]*tsan_tests\):.*/\1/p' || true)
  if [ -n "$tsan_targets" ]; then
    # shellcheck disable=SC2086
    cmake --build "$tsan_build" -j "$jobs" --target $tsan_targets
    TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" ctest --test-dir "$tsan_build" --output-on-failure -j "$jobs" --timeout 300 -L tsan
  fi
fi
