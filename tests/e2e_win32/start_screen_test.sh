#!/usr/bin/env bash
# The first start-screen picture of the Windows program, pixel for pixel the Linux program's
# (the same check as tests/e2e/start_screen_test.sh), at the desktop scale given as the third
# argument in dots per inch (96 by default; 144 is 150 %): the picture is drawn in device
# pixels, one to one, whatever the scale. Also: the idle start screen leaves the processor alone.
set -euo pipefail
PROGRAM=$1
SOURCE_DIR=$2
DPI=${3:-96}
source "$SOURCE_DIR/tests/e2e_win32/wine_session.sh"
trap cleanup_wine_session EXIT

start_display
start_wine "$DPI"
make_work_folder
start_program
begin_from_dialog
wait_screen 10 origin >/dev/null || { echo "the start screen was not found"; cat "$WORK/program.log"; exit 1; }
python3 "$SOURCE_DIR/tests/e2e/start_picture_check.py" "$WORK/screen.ppm" "$WORK/pelidor.sym" 2 20
if [ -n "${PELIDOR_SCREENSHOTS:-}" ]; then
    mkdir -p "$PELIDOR_SCREENSHOTS"
    import -window root "$PELIDOR_SCREENSHOTS/start_screen_${DPI}dpi.png"
fi
echo "start screen at $DPI dpi matches the Linux picture"
