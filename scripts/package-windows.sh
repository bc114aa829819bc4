#!/usr/bin/env bash
# Builds PELIDOR for 64-bit Windows in Release with the MinGW-w64 cross compilers in
# build-windows/ (or the folder given) and makes the installer there:
# pelidor-<version>-setup.exe, a 64-bit Unicode NSIS installer for the current user.
# Try it under Wine with scripts/test-windows-installer.sh.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build-windows}
"$top/scripts/install-deps.sh" windows nsis file

launcher=()
if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
cmake -S "$top" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" >/dev/null
cmake --build "$build" -j"${PELIDOR_JOBS:-$(nproc)}" --target pelidor pelidor-export pelidor-start

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ -n "$version" ] || { echo "$0: no project version in $build/CMakeCache.txt" >&2; exit 1; }
# Windows wants four numbers in a file's version.
IFS=. read -r major minor patch tweak <<<"$version"
file_version=${major:-0}.${minor:-0}.${patch:-0}.${tweak:-0}

# What the installer installs, gathered in one folder. The programs are stripped: their symbols
# make them several times larger and help nobody who runs them.
files=$build/installer-files
rm -rf "$files"
mkdir -p "$files"
for program in pelidor.exe pelidor-export.exe pelidor-start.exe; do
    built=$(find "$build" -maxdepth 2 -name "$program" -print -quit)
    [ -n "$built" ] || { echo "$0: $program was not built in $build" >&2; exit 1; }
    x86_64-w64-mingw32-strip -o "$files/$program" "$built"
done
cp "$top/data/pelidor.sym" "$files/pelidor.sym"
"$top/packaging/windows/make-user-guide.sh" "$top/README.md" "$files/user-guide.txt"
sed 's/\r*$/\r/' "$top/packaging/copyright" >"$files/copyright.txt"

installer=$build/pelidor-$version-setup.exe
rm -f "$build"/pelidor-*-setup.exe
makensis -V2 -NOCD -DVERSION="$version" -DFILE_VERSION="$file_version" -DFILES="$files" \
    -DICON="$top/gfx/win32/pelidor.ico" -DOUTFILE="$installer" \
    "$top/packaging/windows/pelidor.nsi"
# Debian's makensis makes 32-bit installers unless told otherwise, and a 32-bit one does not
# start on a Wine without 32-bit support; the script asks for amd64, and this checks it did.
if ! file "$installer" | grep -q 'PE32+ executable (GUI) x86-64'; then
    echo "$0: $installer is not a 64-bit Windows program: $(file -b "$installer")" >&2
    exit 1
fi
echo "installer: $installer ($(du -k "$installer" | cut -f1) KB)"
