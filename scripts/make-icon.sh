#!/usr/bin/env bash
# Makes the program's icons from the package's drawing, packaging/pelidor.svg:
# - the Windows program's icon, gfx/win32/pelidor.ico: one picture for each size Windows asks for
#   (title bar, taskbar, Alt+Tab, Explorer at every scale), the 256-pixel one stored as PNG as
#   Windows expects;
# - the Qt program's icon, gfx/qt/icon/pelidor-SIZE.png: one picture for each size a Linux
#   desktop shows (title bar, taskbar, window switcher, at every scale), built into the program
#   as a Qt resource;
# - gfx/qt/icon/drawing.sha256, the checksum of the drawing they were made from, which
#   scripts/lint.sh compares with the drawing as it is.
# Run it after changing the drawing and commit the icons: the build then needs neither
# rsvg-convert nor icotool, the program no SVG support of Qt's, and every build has the same icons.
set -euo pipefail
SOURCE_DIR=$(cd "$(dirname "$0")/.." && pwd)
SVG=$SOURCE_DIR/packaging/pelidor.svg
ICON=$SOURCE_DIR/gfx/win32/pelidor.ico
QT_ICONS=$SOURCE_DIR/gfx/qt/icon
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

render() {
    rsvg-convert --width "$1" --height "$1" --keep-aspect-ratio "$SVG" -o "$2"
}

sizes=(16 24 32 48 64 256)
pictures=()
for size in "${sizes[@]}"; do
    render "$size" "$WORK/$size.png"
    if [ "$size" -eq 256 ]; then
        pictures+=(--raw="$WORK/$size.png")
    else
        pictures+=("$WORK/$size.png")
    fi
done
# 32 bits a pixel: the soft edges keep their alpha on any background.
icotool --create --bit-depth=32 --output "$ICON" "${pictures[@]}"
icotool --list "$ICON"

# The sizes of the drawing's 8-unit blocks in whole pixels, so that the blocks stay sharp.
for size in 16 24 32 48 64 128 256; do
    render "$size" "$QT_ICONS/pelidor-$size.png"
done
(cd "$SOURCE_DIR" && sha256sum packaging/pelidor.svg) >"$QT_ICONS/drawing.sha256"
ls -l "$QT_ICONS"
