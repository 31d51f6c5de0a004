#!/usr/bin/env bash
# Runs the end-to-end tests (e2e/*.test.mjs, or the files given) against the built executable,
# under a virtual X display and a private D-Bus session, one test file at a time with a timeout.
#   PENWICK_BINARY   the executable to drive (default: build/penwick)
#   E2E_TIMEOUT      seconds per test file (default: 300)
set -euo pipefail
cd "$(dirname "$0")/.."

if [ -z "${PENWICK_E2E_INSIDE:-}" ]; then
  export PENWICK_E2E_INSIDE=1 NO_AT_BRIDGE=1
  exec xvfb-run -a -s "-screen 0 1920x1080x24" dbus-run-session -- "$0" "$@"
fi

binary="${PENWICK_BINARY:-build/penwick}"
if [ ! -x "$binary" ]; then
  echo "e2e: no executable at $binary (run make build)" >&2
  exit 1
fi
export PENWICK_BINARY="$(realpath "$binary")"
# This file makes every WebKitGTK program believe it runs in a sandbox and hang at start.
if [ -e /.flatpak-info ]; then
  echo "e2e: /.flatpak-info exists; WebKitGTK will hang. Remove it first." >&2
  exit 1
fi

if (($#)); then tests=("$@"); else tests=(e2e/*.test.mjs); fi
run_one() { timeout --kill-after=10 "${E2E_TIMEOUT:-300}" node --test --test-reporter=spec "$1"; }

failed=()
for test in "${tests[@]}"; do
  echo "e2e: $test"
  run_one "$test" || failed+=("$test")
done

if ((${#failed[@]})); then
  echo "e2e: failed: ${failed[*]}" >&2
  exit 1
fi
echo "e2e: all ${#tests[@]} test files passed"
