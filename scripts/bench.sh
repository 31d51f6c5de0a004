#!/usr/bin/env bash
# On-demand benchmarks (never part of the tests): bench/bridge, bench/typing.mjs,
# bench/startup-large.mjs and bench/save-kill against the built executable,
# under a virtual X display and a private D-Bus session.
#   PENWICK_BINARY  the executable (default: build/penwick)   BENCH_RUNS  runs per figure (bridge 7, typing 3, start-up 5)
set -euo pipefail
cd "$(dirname "$0")/.."

if [ -z "${PENWICK_BENCH_INSIDE:-}" ]; then
  export PENWICK_BENCH_INSIDE=1 NO_AT_BRIDGE=1
  exec xvfb-run -a -s "-screen 0 1920x1080x24" dbus-run-session -- "$0" "$@"
fi

export PENWICK_BINARY="$(realpath "${PENWICK_BINARY:-build/penwick}")"
tool_dir="$(mktemp -d)"
trap 'rm -rf "$tool_dir"' EXIT
g++ -std=c++20 -O2 -o "$tool_dir/raw_io" bench/bridge/raw_io.cpp
BENCH_RAW_IO="$tool_dir/raw_io" node bench/bridge/run.mjs
# The large document in the app: typing lag, then start-up, memory and the preview's render.
node bench/typing.mjs
node bench/startup-large.mjs
# Saves killed with SIGKILL never leave a torn, empty or missing file.
node bench/save-kill/run.mjs
