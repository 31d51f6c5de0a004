#!/usr/bin/env bash
# On-demand benchmarks (never part of the tests): every figure of the speed and memory table in
# one run (bench/run.mjs), under a virtual X display and a private D-Bus session.
#   PENWICK_BINARY    the executable (default: build/penwick)
#   PENWICK_BASELINE  a second executable, measured in alternate launches (before/after columns)
#   BENCH_RUNS        runs of each figure (default 3; about 5 minutes a binary)
#   BENCH_ONLY        only these figures (see bench/README.md); also skips the kill -9 save loop
set -euo pipefail
cd "$(dirname "$0")/.."

if [ -z "${PENWICK_BENCH_INSIDE:-}" ]; then
  export PENWICK_BENCH_INSIDE=1 NO_AT_BRIDGE=1
  exec xvfb-run -a -s "-screen 0 1920x1080x24" dbus-run-session -- "$0" "$@"
fi

for variable in PENWICK_BINARY PENWICK_BASELINE; do
  path="${!variable:-}"
  [ "$variable" = PENWICK_BINARY ] && path="${path:-build/penwick}"
  [ -z "$path" ] && continue
  if [ ! -x "$path" ]; then
    echo "bench: $variable: no executable at $path" >&2
    exit 1
  fi
  export "$variable=$(realpath "$path")"
done
if [ -e /.flatpak-info ]; then
  echo "bench: /.flatpak-info exists; WebKitGTK will hang. Remove it first." >&2
  exit 1
fi

tool_dir="$(mktemp -d)"
trap 'rm -rf "$tool_dir"' EXIT
g++ -std=c++20 -O2 -o "$tool_dir/raw_io" bench/bridge/raw_io.cpp
BENCH_RAW_IO="$tool_dir/raw_io" node bench/run.mjs
# Saves killed with SIGKILL never leave a torn, empty or missing file.
[ -n "${BENCH_ONLY:-}" ] || node bench/save-kill/run.mjs
