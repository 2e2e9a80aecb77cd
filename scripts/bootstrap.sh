#!/usr/bin/env bash
# Makes sure the Debian packages the build needs are present, then configures and builds.
# Usage: scripts/bootstrap.sh BUILD_DIR [--target NAME] [extra cmake args...]
# Progress shows as a few lines on stderr; the whole build output goes to BUILD_DIR/build.log
# and its errors are shown when the build fails.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="$1"; shift
target=()
if [ "${1:-}" = "--target" ]; then
  target=(--target "$2"); shift 2
fi

packages=(g++ cmake make pkg-config libbox2d-dev libsqlite3-dev nlohmann-json3-dev
  libgtest-dev libgmock-dev libbenchmark-dev libsdl2-dev libsdl2-ttf-dev
  libpng-dev libjemalloc-dev fonts-dejavu-core xvfb xauth xdotool)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -eq 0 ]; then
    echo "lanekeep: installing ${missing[*]}" >&2
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
  else
    echo "lanekeep: missing packages. Run this once, then try again:" >&2
    echo "  sudo apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
fi

jobs="${LK_JOBS:-$(nproc)}"
cmake -S "$here" -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
log="$build_dir/build.log"
what="${target[1]:-everything}"
# Make prints "[ 42%]" before each step: show a line as each quarter passes.
set +e
cmake --build "$build_dir" -j "$jobs" "${target[@]}" 2>&1 | tee "$log" | awk -v what="$what" '
  match($0, /^\[ *[0-9]+%\]/) {
    p = substr($0, RSTART + 1, RLENGTH - 3) + 0
    if (!started) { printf "lanekeep: building %s...\n", what > "/dev/stderr"; started = 1 }
    while (p >= next_mark && next_mark <= 100) {
      if (next_mark > 0) printf "lanekeep: %d%%\n", next_mark > "/dev/stderr"
      next_mark += 25
    }
  }'
status=${PIPESTATUS[0]}
set -e
if [ "$status" -ne 0 ]; then
  echo "lanekeep: the build failed; its errors (all of it is in $log):" >&2
  grep -E "error|Error|undefined reference" "$log" | head -40 >&2
  exit "$status"
fi
