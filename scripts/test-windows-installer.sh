#!/usr/bin/env bash
# The Windows installer as a user meets it, under Wine in a fresh prefix of its own: made by
# scripts/package-windows.sh (or the installer given with --installer), installed silently, its
# files, Start-menu entry and entry among the installed apps checked; PELIDOR started through
# the Start-menu entry on a private virtual display (working folder made with the figure set,
# parameters dialog, Return saves pelidor.vvd there); installing and uninstalling refused while
# it runs, silently and when asked; pelidor-export.exe csv and graph on the fixture log;
# installing over the installed copy; a working folder under a user name in other scripts; the
# launcher's message for a folder it cannot make; the folder made again after the user removed
# it; a silent uninstall that removes the program and keeps the working folder.
# Usage: scripts/test-windows-installer.sh [--installer FILE] [BUILD_FOLDER]
# The build folder defaults to build-windows/; the Wine prefix is its wine-installer-test/.
set -euo pipefail
SOURCE_DIR=$(cd "$(dirname "$0")/.." && pwd)
installer=
if [ "${1:-}" = --installer ]; then
    installer=$(realpath "$2")
    shift 2
fi
build=${1:-$SOURCE_DIR/build-windows}
"$SOURCE_DIR/scripts/install-deps.sh" windows nsis file binutils xvfb xdotool imagemagick

failures=0
step() { echo "== $*"; }
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
# A condition a later step cannot do without ends the test at once.
stop() {
    echo "FAIL: $*" >&2
    exit 1
}

if [ -z "$installer" ]; then
    step "installer built"
    "$SOURCE_DIR/scripts/package-windows.sh" "$build" || stop "scripts/package-windows.sh failed"
    installer=$(find "$build" -maxdepth 1 -name 'pelidor-*-setup.exe' -print -quit)
    [ -n "$installer" ] || stop "no pelidor-*-setup.exe in $build"
fi
description=$(file -b "$installer")
echo "$(basename "$installer"): $(du -k "$installer" | cut -f1) KB, $description"
# A 32-bit installer does not start on a Wine without 32-bit support, and `wine setup.exe /S`
# still ends with status 0: everything below checks what was done, not the status alone.
[[ $description == *"PE32+ executable (GUI) x86-64"* ]] || stop "the installer is not 64-bit"

# The Linux end-to-end tests' window helpers (wait_window, DIALOG_TITLE), and the Windows
# tests' desktop: a private virtual display, and a prefix whose settings the Windows program's
# tests rely on (scripts/windows-desktop.sh). The display comes first: the prefix's desktop
# process keeps the display it was started with.
# shellcheck source=tests/e2e/xvfb_session.sh
source "$SOURCE_DIR/tests/e2e/xvfb_session.sh"
# shellcheck source=scripts/windows-desktop.sh
source "$SOURCE_DIR/scripts/windows-desktop.sh"
start_windows_display || stop "no virtual display"
# A fresh prefix with its own wineserver, kept running so that each wine call does not start
# one; the streams of wineboot and wineserver would otherwise hold this script's output open.
export WINEPREFIX=$build/wine-installer-test WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
cleanup() {
    wineserver -k </dev/null >/dev/null 2>&1 || true
    stop_windows_display
}
trap cleanup EXIT
wineserver -k </dev/null >/dev/null 2>&1 || true  # one left by an earlier run
rm -rf "$WINEPREFIX"
mkdir -p "$WINEPREFIX"
wineserver -p </dev/null >/dev/null 2>&1
wineboot -i </dev/null >/dev/null 2>&1
configure_wine_prefix </dev/null
shots=/tmp/win-shots
mkdir -p "$shots"

# The Windows folders of this prefix, as Windows and as Unix paths.
windows_variable() { wine cmd /c "echo %$1%" </dev/null 2>/dev/null | tr -d '\r'; }
local_windows=$(windows_variable LOCALAPPDATA)
local_unix=$(winepath -u "$local_windows" 2>/dev/null)
roaming_unix=$(winepath -u "$(windows_variable APPDATA)" 2>/dev/null)
install_windows="$local_windows\\Programs\\PELIDOR"
install_unix=$local_unix/Programs/PELIDOR
work_windows="$local_windows\\PELIDOR"
work_unix=$local_unix/PELIDOR
shortcut=$roaming_unix/Microsoft/Windows/Start\ Menu/Programs/PELIDOR.lnk
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\PELIDOR'
installed_files="copyright.txt pelidor-export.exe pelidor-start.exe pelidor.exe pelidor.sym uninstall.exe user-guide.txt"

# Runs a program of the prefix; keeps its status (124 when it had to be stopped after two
# minutes: a program that waits for nobody fails the step instead of holding the test).
run_wine() {
    status=0
    timeout 120 wine "$@" </dev/null >"$build/wine-out.txt" 2>"$build/wine-err.txt" || status=$?
}
registry_value() {
    wine reg query "$uninstall_key" /v "$1" </dev/null 2>/dev/null | tr -d '\r' |
        awk -v name="$1" '$1 == name { $1 = ""; $2 = ""; sub(/^  /, ""); print }'
}
# Waits at most `seconds` until the file exists (or, with "gone", until it does not).
wait_for_file() {
    local path=$1 seconds=$2 want=${3:-there}
    local deadline=$((SECONDS + seconds))
    while [ $SECONDS -le "$deadline" ]; do
        if [ "$want" = gone ]; then [ -e "$path" ] || return 0; else [ -e "$path" ] && return 0; fi
        sleep 0.2
    done
    return 1
}
# Whether pelidor.exe runs in this prefix (Wine's processes are Unix processes; other prefixes
# on the machine are not looked at).
program_running() {
    local pid
    for pid in $(pgrep -f 'pelidor\.exe' 2>/dev/null); do
        tr '\0' '\n' 2>/dev/null <"/proc/$pid/environ" | grep -qx "WINEPREFIX=$WINEPREFIX" && return 0
    done
    return 1
}
end_program() {
    wine taskkill /f /im pelidor.exe </dev/null >/dev/null 2>&1 || true
    local deadline=$((SECONDS + 10))
    while program_running && [ $SECONDS -le "$deadline" ]; do sleep 0.2; done
}

step "silent install"
run_wine "$installer" /S
[ "$status" = 0 ] || fail "the silent install ended with status $status"
[ -d "$install_unix" ] || stop "nothing was installed in $install_windows"
listed=$(cd "$install_unix" && ls | sort | tr '\n' ' ')
[ "$listed" = "$installed_files " ] || fail "installed files: $listed, not $installed_files"
(cd "$install_unix" && ls -l) | sed 's/^/    /'
cmp -s "$install_unix/pelidor.sym" "$SOURCE_DIR/data/pelidor.sym" || fail "pelidor.sym differs"
for text in user-guide.txt copyright.txt; do
    lines=$(grep -c '' "$install_unix/$text")
    crlf=$(grep -c $'\r$' "$install_unix/$text")
    [ "$lines" -gt 0 ] && [ "$lines" = "$crlf" ] || fail "$text: $crlf of $lines lines end in CR LF"
done
grep -q 'How a session goes' "$install_unix/user-guide.txt" || fail "the user guide has no session"
grep -q 'pelidor-export' "$install_unix/user-guide.txt" || fail "the user guide has no export"
for program in pelidor.exe pelidor-export.exe pelidor-start.exe uninstall.exe; do
    file -b "$install_unix/$program" | grep -q 'PE32+' || fail "$program is not a 64-bit program"
done
file -b "$install_unix/pelidor-start.exe" | grep -q '(GUI)' ||
    fail "pelidor-start.exe is a console program: starting it would open a console window"
[ -f "$shortcut" ] || fail "no Start-menu entry PELIDOR.lnk"
# The shortcut's strings (UTF-16): its target is the launcher, its icon the program's.
shortcut_strings=$(strings -el "$shortcut" 2>/dev/null || true)
grep -qi 'pelidor-start\.exe' <<<"$shortcut_strings" || fail "the Start-menu entry does not run pelidor-start.exe"
grep -qi 'PELIDOR\\pelidor\.exe' <<<"$shortcut_strings" || fail "the Start-menu entry has not the program's icon"
if wine reg query 'HKCU\Environment' /v PATH </dev/null 2>/dev/null | grep -qi pelidor; then
    fail "the installer changed PATH"
fi

step "entry among the installed apps"
while IFS='|' read -r name want; do
    got=$(registry_value "$name")
    [ "$got" = "$want" ] || fail "$name is '$got', not '$want'"
done <<LIST
DisplayName|PELIDOR
Publisher|the PELIDOR developers
DisplayIcon|"$install_windows\\pelidor.exe",0
InstallLocation|$install_windows
UninstallString|"$install_windows\\uninstall.exe"
QuietUninstallString|"$install_windows\\uninstall.exe" /S
NoModify|0x1
NoRepair|0x1
LIST
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt" 2>/dev/null || true)
[ -z "$version" ] || [ "$(registry_value DisplayVersion)" = "$version" ] ||
    fail "DisplayVersion is '$(registry_value DisplayVersion)', not '$version'"
estimated=$(($(registry_value EstimatedSize)))
on_disk=$(du -sk "$install_unix" | cut -f1)
# Within 10 % of what the files take (both in KB).
[ $((estimated * 10)) -ge $((on_disk * 9)) ] && [ $((estimated * 10)) -le $((on_disk * 11)) ] ||
    fail "EstimatedSize is $estimated KB, the folder takes $on_disk KB"

step "started from the Start-menu entry"
[ ! -e "$work_unix" ] || fail "the working folder exists before the first start"
run_wine start /unix "$shortcut"
dialog=$(wait_window "$DIALOG_TITLE" 60) || stop "the parameters dialog did not appear"
[ -d "$work_unix" ] || fail "the working folder $work_windows was not made"
cmp -s "$work_unix/pelidor.sym" "$SOURCE_DIR/data/pelidor.sym" ||
    fail "the working folder has not the default figure set"
import -window root "$shots/installed.png" || true
xdotool windowfocus --sync "$dialog" 2>/dev/null || true
xdotool key Return
wait_for_file "$work_unix/pelidor.vvd" 20 || fail "Return did not save pelidor.vvd in the working folder"
sleep 1
import -window root "$shots/installed-start-screen.png" || true

step "install and uninstall refused while PELIDOR runs"
program_running || fail "pelidor.exe is not running"
run_wine "$installer" /S
[ "$status" = 3 ] || fail "installing over the running program: status $status, not 3"
# _?= runs the uninstaller in place and waits for it, so its status is seen.
run_wine "$install_unix/uninstall.exe" /S "_?=$install_windows"
[ "$status" = 3 ] || fail "uninstalling the running program: status $status, not 3"
[ -f "$install_unix/pelidor.exe" ] || fail "the running program's files were removed"
# With someone to ask, the installer asks to close PELIDOR (Retry or Cancel); Cancel ends it
# with the same status, nothing changed.
timeout 120 wine "$installer" </dev/null >/dev/null 2>&1 &
setup_pid=$!
if wait_window "PELIDOR Setup" 60 >/dev/null; then
    # The window found first may be the unpacking's, gone a moment later: take the one there
    # after a second. "Install" on its welcome page starts the installation.
    sleep 1
    welcome=$(wait_window "PELIDOR Setup" 10) || true
    xdotool windowfocus --sync "$welcome" 2>/dev/null || true
    xdotool key Return 2>/dev/null || true
    asked=
    deadline=$((SECONDS + 60))
    while [ $SECONDS -le "$deadline" ]; do
        asked=$(xdotool search --onlyvisible --name '^PELIDOR Setup$' 2>/dev/null | grep -vx "$welcome" |
            tail -n 1 || true)
        [ -n "$asked" ] && break
        sleep 0.2
    done
    if [ -n "$asked" ]; then
        import -window root "$shots/installer-program-running.png" || true
        xdotool windowfocus --sync "$asked" 2>/dev/null || true
        xdotool key Escape 2>/dev/null || true
    else
        fail "the installer did not ask to close the running program"
    fi
else
    fail "the installer's window did not appear"
fi
setup_status=0
wait "$setup_pid" || setup_status=$?
[ "$setup_status" = 3 ] || fail "Cancel while the program runs: status $setup_status, not 3"
program_running || fail "the installer ended the running program"
end_program

step "pelidor-export.exe on the fixture log"
run_wine "$install_unix/pelidor-export.exe" --help
grep -q 'LOCALAPPDATA%\\PELIDOR' "$build/wine-out.txt" ||
    fail "pelidor-export.exe --help does not name %LOCALAPPDATA%\\PELIDOR"
cp "$SOURCE_DIR/tests/e2e/fixture.rtr" "$work_unix/pelidor.rtr"
export_folder=$build/wine-installer-export
rm -rf "$export_folder"
mkdir -p "$export_folder"
export_windows=$(winepath -w "$export_folder" 2>/dev/null)
run_wine "$install_unix/pelidor-export.exe" csv "$export_windows\\results.csv"
[ "$status" = 0 ] || fail "pelidor-export.exe csv: status $status: $(cat "$build/wine-err.txt")"
rows=$(grep -c '' "$export_folder/results.csv" 2>/dev/null || echo 0)
[ "$rows" = "$(grep -c '' "$SOURCE_DIR/tests/e2e/fixture.rtr")" ] ||
    fail "the CSV has $rows rows, not one per line of the log"
run_wine "$install_unix/pelidor-export.exe" graph "$export_windows\\progress.png"
[ "$status" = 0 ] || fail "pelidor-export.exe graph: status $status: $(cat "$build/wine-err.txt")"
[ "$(identify -format '%wx%h' "$export_folder/progress.png" 2>/dev/null)" = 980x650 ] ||
    fail "the graph is not a 980 x 650 PNG"
cmp -s "$work_unix/pelidor.rtr" "$SOURCE_DIR/tests/e2e/fixture.rtr" || fail "the log was changed"

step "installed again over the installed copy"
echo "an older copy" >"$install_unix/pelidor-export.exe"
run_wine "$installer" /S
[ "$status" = 0 ] || fail "installing again: status $status"
file -b "$install_unix/pelidor-export.exe" | grep -q 'PE32+' || fail "the older file was not replaced"
[ "$(registry_value DisplayName)" = PELIDOR ] || fail "the entry among the installed apps is gone"
[ -f "$work_unix/pelidor.vvd" ] || fail "installing again touched the working folder"

step "a working folder under a user name in other scripts"
# PELIDOR_HOME in the system's locale: the Unix side gives Wine UTF-8.
home_windows='C:\users\Jörg Пётр\PELIDOR'
home_unix=$(LC_ALL=C.UTF-8 winepath -u "$home_windows" 2>/dev/null)
LC_ALL=C.UTF-8 PELIDOR_HOME=$home_windows run_wine start /unix "$install_unix/pelidor-start.exe"
if dialog=$(wait_window "$DIALOG_TITLE" 60); then
    xdotool windowfocus --sync "$dialog" 2>/dev/null || true
    xdotool key Return 2>/dev/null || true
    wait_for_file "$home_unix/pelidor.vvd" 20 || fail "Return did not save pelidor.vvd in $home_windows"
else
    fail "the parameters dialog did not appear for Jörg"
fi
cmp -s "$home_unix/pelidor.sym" "$SOURCE_DIR/data/pelidor.sym" ||
    fail "no figure set in $home_windows: $(ls "$(dirname "$home_unix")" 2>&1)"
end_program

step "the launcher names a working folder it cannot make"
blocked_unix=$build/wine-installer-blocked
rm -rf "$blocked_unix"
echo "a file where the folder should be" >"$blocked_unix"
PELIDOR_HOME=$(winepath -w "$blocked_unix" 2>/dev/null) \
    timeout 120 wine "$install_unix/pelidor-start.exe" </dev/null >/dev/null 2>&1 &
launcher_pid=$!
if message=$(wait_window PELIDOR 60); then
    program_running && fail "pelidor.exe was started without its working folder"
    import -window root "$shots/launcher-failure.png" || true
    xdotool windowfocus --sync "$message" 2>/dev/null || true
    xdotool key Return 2>/dev/null || true
else
    fail "no message box named the folder that could not be made"
fi
launcher_status=0
wait "$launcher_pid" || launcher_status=$?
[ "$launcher_status" = 1 ] || fail "the launcher ended with status $launcher_status, not 1"
[ "$(cat "$blocked_unix")" = "a file where the folder should be" ] || fail "the file was changed"

step "the working folder made again after the user removed it"
rm -rf "$work_unix"
run_wine start /unix "$shortcut"
wait_window "$DIALOG_TITLE" 60 >/dev/null || fail "the parameters dialog did not appear"
cmp -s "$work_unix/pelidor.sym" "$SOURCE_DIR/data/pelidor.sym" || fail "no figure set the second time"
end_program

step "silent uninstall"
printf 'a result\r\n' >"$work_unix/pelidor.rtr"
run_wine "$install_unix/uninstall.exe" /S
[ "$status" = 0 ] || fail "the silent uninstall ended with status $status"
# The uninstaller runs from a copy of itself and removes the files after it has returned.
wait_for_file "$install_unix/uninstall.exe" 30 gone || fail "the program was not removed"
wait_for_file "$install_unix" 10 gone || fail "the install folder is still there: $(ls "$install_unix")"
[ ! -e "$shortcut" ] || fail "the Start-menu entry was not removed"
wine reg query "$uninstall_key" </dev/null >/dev/null 2>&1 && fail "the uninstall entry was not removed"
[ "$(cat "$work_unix/pelidor.rtr" 2>/dev/null)" = $'a result\r' ] || fail "the results log was not kept"
[ -f "$work_unix/pelidor.sym" ] || fail "the working folder was not kept"

if [ "$failures" -gt 0 ]; then
    echo "$failures checks failed" >&2
    exit 1
fi
echo "the installer passed; screenshot: $shots/installed.png"
