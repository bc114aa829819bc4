#!/usr/bin/env bash
# The Windows program as a person uses it, from the menu bar: a short training that nobody
# answers writes its record; "Effect from training" shows the graph and a click returns to the
# start screen; the user guide opens and closes; "Exit" ends the program.
set -euo pipefail
PROGRAM=$1
SOURCE_DIR=$2
source "$SOURCE_DIR/tests/e2e_win32/wine_session.sh"
trap cleanup_wine_session EXIT
fail() { echo "$1"; cat "$WORK/program.log"; exit 1; }
keep() {
    if [ -n "${PELIDOR_SCREENSHOTS:-}" ]; then
        mkdir -p "$PELIDOR_SCREENSHOTS"
        import -window root -crop 1100x820+0+0 "$PELIDOR_SCREENSHOTS/$1.png"
    fi
}

start_display
start_wine
make_work_folder
write_parameter_file 3 2
start_program
focus_dialog >/dev/null
keep dialog
begin_from_dialog
read -r ox oy < <(wait_screen 10 origin) || fail "the start screen was not found"
keep start_screen

# A training nobody answers: three presentations of about 1 + 0.2 + 2 + 0.3 s.
xdotool mousemove $((ox + 490)) $((oy + 325)) click 1
wait_screen 10 answer "$ox" "$oy" >/dev/null || fail "no presentation appeared"
keep training
for _ in $(seq 1 300); do [ -f "$WORK/pelidor.rtr" ] && break; sleep 0.1; done
[ -f "$WORK/pelidor.rtr" ] || fail "no log record was written"
wait_screen 10 colour 0 0 255 "$ox" "$oy" 60 550 700 590 >/dev/null || fail "no closing prompt"
keep summary
header="     Date             Time         Distance     MeasureNpresent Ntrue_ans Nerrors Nno_ans  Av.tim.ans    Npush-ups "
record_pattern='^ [0-3][0-9]\.[01][0-9]\.[0-9]{4}\.,  [ 12][0-9]hour[ 1-5][0-9]min [ 1-5][0-9]sec, D=  200\.0cm  Is=   2  Np=   3 Nt=   0 Ner=   0 Nna=   3 t_av=     NaNs  Npup=   3$'
mapfile -t lines < <(tr -d '\r' <"$WORK/pelidor.rtr")
[ "${#lines[@]}" -eq 2 ] || { cat -A "$WORK/pelidor.rtr"; fail "the log has ${#lines[@]} lines"; }
[ "${lines[0]}" = "$header" ] || { cat -A "$WORK/pelidor.rtr"; fail "wrong header"; }
[[ "${lines[1]}" =~ $record_pattern ]] || { cat -A "$WORK/pelidor.rtr"; fail "wrong record"; }
[ "$(grep -c $'\r$' "$WORK/pelidor.rtr")" -eq 2 ] || fail "lines do not end in CR LF"
xdotool mousemove $((ox + 490)) $((oy + 325)) click 1
wait_screen 10 origin >/dev/null || fail "the start screen did not come back after the summary"

# The graph's closing message is written last, in 0xDDAA00; a click goes back.
choose_menu 2
wait_screen 10 colour 0 170 221 "$ox" "$oy" 265 621 700 649 >/dev/null || fail "no graph"
keep graph
xdotool mousemove $((ox + 490)) $((oy + 325)) click 1
wait_screen 10 origin >/dev/null || fail "the start screen did not come back after the graph"

choose_menu 3
wait_window "About pelidor" 10 >/dev/null || fail "the user guide did not open"
sleep 0.3
keep user_guide
xdotool key Return
for _ in $(seq 1 200); do xdotool search --onlyvisible --name "^About " >/dev/null 2>&1 || break; sleep 0.02; done
kill -0 "$PROGRAM_PID" || fail "the program ended before Exit"

# "Exit": the windows leave the screen within a second, as on Linux. Wine then takes up to
# two seconds more to tear the ended process down, which no Windows program can change.
frame=$(frame_window)
choose_menu 1
left=no
for _ in $(seq 1 50); do
    xdotool search --onlyvisible --name "^pelidor\$" >/dev/null 2>&1 || { left=yes; break; }
    sleep 0.02
done
[ "$left" = yes ] || fail "the frame was still shown 1 s after Exit"
wait_program_end 4.0 || fail "the program had not ended 4 s after Exit"
echo "session end-to-end test passed (frame $frame)"
