#!/usr/bin/env bash
# Installs what is missing, builds the release build and runs the application
# headless against loopback peers. Extra arguments go to the headless program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target qv_headless
exec build/release/tools/headless/qv_headless "$@"
