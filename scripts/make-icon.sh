#!/usr/bin/env bash
# Makes the Windows program's icon, gfx/win32/pelidor.ico, from the package's drawing,
# packaging/pelidor.svg: one picture for each size Windows asks for (title bar, taskbar, Alt+Tab,
# Explorer at every scale), the 256-pixel one stored as PNG as Windows expects.
# Run it after changing the drawing and commit the icon: the build then needs neither
# rsvg-convert nor icotool, and every build has the same icon.
set -euo pipefail
SOURCE_DIR=$(cd "$(dirname "$0")/.." && pwd)
SVG=$SOURCE_DIR/packaging/pelidor.svg
ICON=$SOURCE_DIR/gfx/win32/pelidor.ico
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

sizes=(16 24 32 48 64 256)
pictures=()
for size in "${sizes[@]}"; do
    rsvg-convert --width "$size" --height "$size" --keep-aspect-ratio "$SVG" -o "$WORK/$size.png"
    if [ "$size" -eq 256 ]; then
        pictures+=(--raw="$WORK/$size.png")
    else
        pictures+=("$WORK/$size.png")
    fi
done
# 32 bits a pixel: the soft edges keep their alpha on any background.
icotool --create --bit-depth=32 --output "$ICON" "${pictures[@]}"
icotool --list "$ICON"
