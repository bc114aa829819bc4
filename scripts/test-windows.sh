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
# Release, as scripts/package-windows.sh builds the installer's programs in the same folder:
# the installer's test at the end then needs no second build.
cmake -S "$top" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DPELIDOR_TESTS=ON "${launcher[@]}" >/dev/null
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
# Wine makes windows only on a display, and its desktop process takes the display it is started
# with: the platform's tests get a private Xvfb before Wine starts, and the prefix the settings
# its windows are tested with (scripts/windows-desktop.sh). The end-to-end tests make a prefix
# and a display of their own.
start_windows_display
mkdir -p "$WINEPREFIX"  # the server refuses a prefix folder that does not exist yet
wineserver -p </dev/null >/dev/null 2>&1
wineboot -i </dev/null >/dev/null 2>&1
wine cmd /c exit </dev/null >/dev/null 2>&1
configure_wine_prefix </dev/null

cd "$build"
ctest --output-on-failure -j"${PELIDOR_JOBS:-$(nproc)}" "$@"

# The installer as a user meets it, in a Wine prefix of its own: made, installed, started from
# the Start menu, removed.
"$top/scripts/test-windows-installer.sh" "$build"
