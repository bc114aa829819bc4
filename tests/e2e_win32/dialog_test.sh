#!/usr/bin/env bash
# The parameters dialog of the Windows program: it appears under its title; Escape ("Exit from
# the program") ends the program and writes nothing; Return writes the six default lines of
# pelidor.vvd byte for byte, CR LF endings included.
set -euo pipefail
PROGRAM=$1
SOURCE_DIR=$2
source "$SOURCE_DIR/tests/e2e_win32/wine_session.sh"
trap cleanup_wine_session EXIT

start_display
start_wine
make_work_folder
start_program
focus_dialog >/dev/null
xdotool key Escape
wait_program_end 5 || { echo "Escape did not end the program"; exit 1; }
[ ! -e "$WORK/pelidor.vvd" ] || { echo "Escape wrote pelidor.vvd"; exit 1; }
leftovers=$(ls "$WORK" | grep -v -e '^pelidor\.sym$' -e '^program\.log$' -e '^screen\.ppm$' || true)
[ -z "$leftovers" ] || { echo "Escape left files behind: $leftovers"; exit 1; }

start_program
begin_from_dialog
expected=$(printf '%s\r\n' \
    "200.000  (distance in centimeters)" \
    " 17.700  (diagonal of display in inches)" \
    "    768  (display resolution, pixels on the Y)" \
    "   1024  (display resolution, pixels on the X)" \
    "    100  (volume of training)" \
    " 50.000  (time for the ansver in seconds)" | od -An -c)
for _ in $(seq 1 100); do [ -f "$WORK/pelidor.vvd" ] && break; sleep 0.05; done
[ -f "$WORK/pelidor.vvd" ] || { echo "Return wrote no pelidor.vvd"; cat "$WORK/program.log"; exit 1; }
[ "$(od -An -c "$WORK/pelidor.vvd")" = "$expected" ] ||
    { echo "pelidor.vvd differs:"; cat -A "$WORK/pelidor.vvd"; exit 1; }
echo "dialog end-to-end test passed"
