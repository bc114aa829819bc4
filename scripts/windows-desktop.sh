# The desktop the Windows program and its tests need under Wine, for scripts/test-windows.sh and
# the end-to-end tests (tests/e2e_win32/wine_session.sh). Source it, then:
#   configure_wine_prefix [dpi]   settings of the prefix in $WINEPREFIX (made if missing)
#   start_windows_display         a private Xvfb for Wine's windows; sets DISPLAY
#   stop_windows_display
#
# The prefix's settings:
# - Wine manages its windows itself and draws their captions: without a window manager on the
#   virtual display, every window Wine hides would otherwise wait two seconds for one;
# - no sound driver: tones take the silent path, which keeps each tone's time all the same;
# - the dialog's "MS Sans Serif" is Liberation Sans, so its layout does not depend on which
#   fonts the machine happens to have;
# - the desktop's scale, in dots per inch (96 unless given; 144 is 150 %).

configure_wine_prefix() {
    local dpi=${1:-96}
    export WINEDEBUG=${WINEDEBUG:--all} WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
    [ -f "$WINEPREFIX/system.reg" ] || wineboot -i >/dev/null 2>&1
    local key
    for key in \
        "HKCU\\Software\\Wine\\X11 Driver|Managed|REG_SZ|N" \
        "HKCU\\Software\\Wine\\X11 Driver|Decorated|REG_SZ|N" \
        "HKCU\\Software\\Wine\\Drivers|Audio|REG_SZ|" \
        "HKLM\\Software\\Microsoft\\Windows NT\\CurrentVersion\\FontSubstitutes|MS Sans Serif|REG_SZ|Liberation Sans" \
        "HKCU\\Control Panel\\Desktop|LogPixels|REG_DWORD|$dpi"; do
        IFS='|' read -r path name type data <<<"$key"
        wine reg add "$path" /v "$name" /t "$type" /d "$data" /f >/dev/null 2>&1
    done
}

# Xvfb picks a free display number itself and writes it once it accepts connections.
start_windows_display() {
    local number_file
    number_file=$(mktemp /tmp/pelidor-display.XXXXXX)
    Xvfb -displayfd 3 -noreset -screen 0 1280x1024x24 -nolisten tcp 3>"$number_file" \
        >/dev/null 2>&1 &
    WINDOWS_XVFB_PID=$!
    for _ in $(seq 1 200); do
        if grep -q '^[0-9][0-9]*$' "$number_file" 2>/dev/null; then
            export DISPLAY=":$(head -n 1 "$number_file")"
            rm -f "$number_file"
            return 0
        fi
        kill -0 "$WINDOWS_XVFB_PID" 2>/dev/null || break
        sleep 0.05
    done
    rm -f "$number_file"
    echo "no virtual display could be started" >&2
    return 1
}

stop_windows_display() {
    if [ -n "${WINDOWS_XVFB_PID:-}" ]; then
        kill "$WINDOWS_XVFB_PID" 2>/dev/null || true
        wait "$WINDOWS_XVFB_PID" 2>/dev/null || true
    fi
}
