#!/usr/bin/env bash
# Answer timing of the Linux program and of the Windows program under Wine, from one run:
# bench/answer_timing_bench.sh's method (clicks injected through XTest at known moments after
# each answer window visibly opens, the answer times the program writes out compared with
# them) on each system in turn, at 0, 1 and 2 busy processes, in one table.
#
# Builds what it needs: the Linux trace program and the click timer in the Qt build, and the
# Windows trace program cross-built. Under Wine the tick clock happens to advance every
# millisecond, so this shows the stamps and their way through Wine, not Windows' own 15.6 ms
# tick; see docs/architecture.md. Wine adds two delays of its own to the Windows column, both
# longer on a busy machine: a click reaches the low-level hook only once the program's window
# thread has read it from the X server (Windows calls the hook from its own input thread), and
# the green bar reaches the X server through Wine's window surfaces and its server process.
#
# Usage: bench/answer_timing_bench_windows.sh [trainings] [busy ...]
#   trainings per measurement (20 by default); busy counts to run (0 1 2 by default).
# LINUX_BUILD and WINDOWS_BUILD name the build folders (build and build-windows), WINEPREFIX
# the Wine prefix, made on first use (a folder of its own under /tmp by default).
set -euo pipefail
SOURCE_DIR=$(cd "$(dirname "$0")/.." && pwd)
TRAININGS=${1:-20}
shift || true
BUSY_COUNTS=("$@")
[ ${#BUSY_COUNTS[@]} -gt 0 ] || BUSY_COUNTS=(0 1 2)
LINUX_BUILD=${LINUX_BUILD:-$SOURCE_DIR/build}
WINDOWS_BUILD=${WINDOWS_BUILD:-$SOURCE_DIR/build-windows}
export WINEPREFIX=${WINEPREFIX:-/tmp/pelidor-bench-wine}
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)

echo "building the Linux trace program and the click timer in $LINUX_BUILD" >&2
cmake -S "$SOURCE_DIR" -B "$LINUX_BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPELIDOR_BENCH=ON \
    "${launcher[@]}" >/dev/null
cmake --build "$LINUX_BUILD" -j2 --target pelidor_answer_trace click_timer >/dev/null
echo "cross-building the Windows trace program in $WINDOWS_BUILD" >&2
cmake -S "$SOURCE_DIR" -B "$WINDOWS_BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_TOOLCHAIN_FILE="$SOURCE_DIR/cmake/mingw-w64-x86_64.cmake" -DPELIDOR_PLATFORM=win32 \
    -DPELIDOR_BENCH=ON "${launcher[@]}" >/dev/null
cmake --build "$WINDOWS_BUILD" -j2 --target pelidor_answer_trace >/dev/null

TIMER=$LINUX_BUILD/bench/click_timer
LINUX_PROGRAM=$LINUX_BUILD/bench/pelidor_answer_trace
WINDOWS_PROGRAM=$WINDOWS_BUILD/bench/pelidor_answer_trace.exe

RESULTS=$(mktemp -d /tmp/pelidor-timing.XXXXXX)
finish() {
    # Ends this prefix's Wine server, which would otherwise linger a few seconds.
    WINEDEBUG=-all wineserver -k 2>/dev/null || true
    rm -rf "$RESULTS"
}
trap finish EXIT

# A new prefix takes Wine longer to make than the parameters dialog is awaited.
echo "preparing the Wine prefix $WINEPREFIX" >&2
WINEDEBUG=-all wineboot -i >/dev/null 2>&1
WINEDEBUG=-all wineserver -w

value() { awk -v name="$1" '$1 == name { print $2 }' "$2"; }

for busy in "${BUSY_COUNTS[@]}"; do
    for system in linux windows; do
        program=$LINUX_PROGRAM
        [ "$system" = windows ] && program=$WINDOWS_PROGRAM
        echo "timing $system with $busy busy processes" >&2
        if ! "$SOURCE_DIR/bench/answer_timing_bench.sh" "$program" "$TIMER" "$TRAININGS" "$busy" \
            >"$RESULTS/$system-$busy" 2>"$RESULTS/$system-$busy.log"; then
            echo "the $system measurement with $busy busy processes failed:" >&2
            cat "$RESULTS/$system-$busy.log" >&2
            exit 1
        fi
    done
done

echo "answer time error against the injected clicks, ms (trainings timed: $TRAININGS each)"
printf '%-5s | %-27s | %-27s\n' "" "Linux (Qt, X server stamps)" "Windows program under Wine"
printf '%-5s | %8s %8s %9s | %8s %8s %9s\n' busy median worst timed median worst timed
for busy in "${BUSY_COUNTS[@]}"; do
    row=("$busy")
    for system in linux windows; do
        file=$RESULTS/$system-$busy
        row+=("$(value answer_error_median_ms "$file")" "$(value answer_error_worst_ms "$file")"
            "$(value trainings_timed "$file")")
    done
    printf '%-5s | %8s %8s %9s | %8s %8s %9s\n' "${row[@]}"
done
echo
echo "results log (10 ms steps), error median / worst, ms"
for busy in "${BUSY_COUNTS[@]}"; do
    printf '%-5s | linux %s / %s | windows %s / %s\n' "$busy" \
        "$(value log_error_median_ms "$RESULTS/linux-$busy")" \
        "$(value log_error_worst_ms "$RESULTS/linux-$busy")" \
        "$(value log_error_median_ms "$RESULTS/windows-$busy")" \
        "$(value log_error_worst_ms "$RESULTS/windows-$busy")"
done
