#!/usr/bin/env bash
# "Exit" ends the program within a second also where the window manager looks after Wine's
# windows, as it does by default. The display has no window manager, so every hide of a window
# waits two seconds for one: the end of the program must not hide its windows on the way out.
set -euo pipefail
PROGRAM=$1
SOURCE_DIR=$2
source "$SOURCE_DIR/tests/e2e_win32/wine_session.sh"
trap cleanup_wine_session EXIT
fail() { echo "$1"; cat "$WORK/program.log"; exit 1; }

start_display
start_wine
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d Y /f >/dev/null 2>&1
make_work_folder
write_parameter_file 3 2
start_program
begin_from_dialog
wait_screen 20 origin >/dev/null || fail "the start screen was not found"

choose_menu 1
wait_program_end 1.0 || fail "the program had not ended 1 s after Exit"
if xdotool search --onlyvisible --name "^pelidor\$" >/dev/null 2>&1; then
    fail "the frame was still shown after the program ended"
fi
echo "exit with managed windows end-to-end test passed"
