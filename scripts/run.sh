#!/usr/bin/env bash
# Builds the programs and the sample installed game (made from the manifests in
# sample/ and checked for broken references), then runs one of them on it:
#   ./scripts/run.sh            the game, tk00, in <build>/sample/game/main
#   ./scripts/run.sh mendkit    the patch installer (choose <build>/sample/game
#                               as the game folder)
# Without a display, the game runs headless (no window, dummy sound), and
# message boxes and dialogs are written to the terminal and answered with their
# default buttons. Ctrl-C closes the game as its close button does.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"

program=${1:-tk00}
build=${VORN_BUILD_DIR:-$root/build}
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" -j "$(nproc)" --target tk00 sample_game mendkit_bundle

headless=
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  headless=1
  export VORN_MESSAGEBOX=log VORN_DIALOG_BACKEND=log VORN_WINDOW_BACKEND=headless
  # No sound card is expected without a display either.
  export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
fi

case "$program" in
  tk00)
    cd "$build/sample/game/main"
    if [ -n "$headless" ]; then
      echo "no display: running tk00 headless in $PWD (no window is shown, frames run at 40 a second; Ctrl-C ends the game)"
    else
      echo "running tk00 in $PWD (closing the window or Ctrl-C ends the game)"
    fi
    exec ./tk00.exe
    ;;
  mendkit)
    echo "running the installer; the sample game folder is $build/sample/game"
    exec "$build/mendkit/bundle/mendkit"
    ;;
  *)
    echo "usage: $0 [tk00|mendkit]" >&2
    exit 2
    ;;
esac
