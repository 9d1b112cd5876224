#!/usr/bin/env bash
# Installs what is missing, builds the release build and runs the application
# headless against loopback peers. Extra arguments go to the headless program
# (--servers settings: the servers of the settings; --serve-only: only the
# loopback servers, for a run in another terminal; --help lists them all).
# JOBS sets how many compile jobs run at once (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."
JOBS=${JOBS:-$(nproc)}
bash scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$JOBS" --target qv_headless
exec build/release/tools/headless/qv_headless "$@"
