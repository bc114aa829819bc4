# Shared helpers of the Windows program's end-to-end tests: everything of the Linux tests'
# session (tests/e2e/xvfb_session.sh: a private Xvfb, a fresh working folder, screenshots read by
# screen.py), plus a Wine prefix of the test's own, set up as a desktop the tests can rely on.
# Source this file; it sets DISPLAY, WORK, PROGRAM_PID and WINEPREFIX.
source "$SOURCE_DIR/tests/e2e/xvfb_session.sh"

source "$SOURCE_DIR/scripts/windows-desktop.sh"

# A fresh prefix of the test's own at the given desktop scale (scripts/windows-desktop.sh).
start_wine() {
    WINEPREFIX=$(mktemp -d /tmp/pelidor-wine.XXXXXX)
    export WINEPREFIX
    configure_wine_prefix "${1:-96}"
}

# The Windows program in $WORK; PROGRAM_PID is the process Wine runs it in.
start_program() {
    (cd "$WORK" && exec wine "$PROGRAM") >"$WORK/program.log" 2>&1 &
    PROGRAM_PID=$!
    disown "$PROGRAM_PID" 2>/dev/null || true
}

# The frame window (its title is the program's name); prints its id.
frame_window() {
    wait_window "pelidor" "${1:-10}"
}

# Chooses the menu bar's command at this position (1: "Exit", 2: "Effect from training", 3:
# "User guide") from the keyboard, as at any scale: F10 opens the bar on its first command.
choose_menu() {
    local position=$1 frame keys=(F10)
    frame=$(frame_window) || return 1
    xdotool windowfocus --sync "$frame" 2>/dev/null || true
    for _ in $(seq 2 "$position"); do keys+=(Right); done
    xdotool key "${keys[@]}" Return
}

cleanup_wine_session() {
    if [ -n "${PROGRAM_PID:-}" ]; then kill -9 "$PROGRAM_PID" 2>/dev/null || true; fi
    if [ -n "${WINEPREFIX:-}" ]; then
        wineserver -k 2>/dev/null || true
        rm -rf "$WINEPREFIX"
    fi
    cleanup_session
}
