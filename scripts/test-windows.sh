#!/usr/bin/env bash
# Builds the program's Windows build in build-windows/ with the MinGW-w64 cross compilers and
# runs its tests under Wine, those of the windows on a private virtual display. Installs what is
# missing first.
# Usage: scripts/test-windows.sh [CTEST ARGUMENTS...]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build="$top/build-windows"
"$top/scripts/install-deps.sh" windows

launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
cmake -S "$top" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-w64-x86_64.cmake" \
    -DPELIDOR_TESTS=ON "${launcher[@]}" >/dev/null
cmake --build "$build" -j"${PELIDOR_JOBS:-$(nproc)}"

# One Wine prefix and one persistent Wine server for the whole run, so that each test program
# starts at once instead of bringing Wine up again. Wine's background processes keep the
# standard streams they were started with: on /dev/null, CTest does not wait for them.
export WINEPREFIX="$build/wineprefix" WINEDEBUG=-all
source "$top/scripts/windows-desktop.sh"
stop_wine() {
    wineserver -k </dev/null >/dev/null 2>&1 || true
    stop_windows_display
}
trap stop_wine EXIT
stop_wine  # a server left by an earlier run would refuse to be made persistent
wineserver -p </dev/null >/dev/null 2>&1
wineboot -i </dev/null >/dev/null 2>&1
wine cmd /c exit </dev/null >/dev/null 2>&1
# Wine makes windows only on a display: the platform's tests get a private Xvfb, and the prefix
# the settings its windows are tested with (scripts/windows-desktop.sh). The end-to-end tests
# make a prefix and a display of their own.
configure_wine_prefix </dev/null
start_windows_display

cd "$build"
ctest --output-on-failure -j"${PELIDOR_JOBS:-$(nproc)}" "$@"
