#!/usr/bin/env bash
# Runs the Windows build's tests through wine: ctest runs each .exe with wine (the toolchain
# file sets it as the emulator), in a wine prefix kept inside the build folder.
set -euo pipefail
build_dir=$(cd "${1:?usage: run-under-wine.sh BUILD_DIR}" && pwd)
source "$(dirname "$0")/wine-env.sh"
wineserver -p || true  # one server for the whole run (already running is fine)
trap 'wineserver -k || true' EXIT
wine cmd /c exit 0 >/dev/null 2>&1 || true  # create the prefix once, before tests run in parallel
cd "$build_dir"
ctest --output-on-failure --no-tests=error -j "$(nproc 2>/dev/null || echo 2)"
