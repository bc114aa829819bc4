#!/usr/bin/env bash
# The program's windows as the X11 desktop sees them: the frame and the parameters dialog carry
# the program's icon (_NET_WM_ICON, the drawing of packaging/pelidor.svg at every size it was
# rendered in) and the window class of the desktop entry pelidor.desktop (WM_CLASS), by which the
# taskbar and the window switcher know them as PELIDOR's.
set -euo pipefail
PROGRAM=$1
SOURCE_DIR=$2
source "$SOURCE_DIR/tests/e2e/xvfb_session.sh"
trap cleanup_session EXIT
fail() { echo "$1" >&2; exit 1; }

start_display
make_work_folder
start_program
dialog=$(focus_dialog) || fail "no parameters dialog"
frame=$(wait_window pelidor 10) || fail "no frame window titled pelidor"

for window in "frame $frame" "dialog $dialog"; do
    read -r what id <<<"$window"
    class=$(xprop -id "$id" -notype WM_CLASS)
    [ "$class" = 'WM_CLASS = "pelidor", "pelidor"' ] ||
        fail "the $what's WM_CLASS is not the desktop entry's name: $class"
    # The whole property, as numbers: width, height and the ARGB pixels of each size in turn.
    xprop -id "$id" -len 100000000 -notype -f _NET_WM_ICON 32c ' = $0+\n' _NET_WM_ICON \
        >"$WORK/icon.txt"
    python3 - "$WORK/icon.txt" "$what" <<'PYTHON' || exit 1
import sys

text = open(sys.argv[1]).read()
what = sys.argv[2]
if "=" not in text:
    sys.exit(f"the {what} has no _NET_WM_ICON: {text.strip()}")
values = [int(value) for value in text.split("=", 1)[1].replace("\n", "").split(",")]
pictures = {}
at = 0
while at + 2 <= len(values):
    width, height = values[at], values[at + 1]
    pictures[width] = (width, height, values[at + 2 : at + 2 + width * height])
    at += 2 + width * height
sizes = [16, 24, 32, 48, 64, 128, 256]
if sorted(pictures) != sizes:
    sys.exit(f"the {what}'s icon comes in the sizes {sorted(pictures)}, not {sizes}")
# Points of the drawing (64 x 64 units) away from its soft edges, and their colours there.
black, white = 0xFF000000, 0xFFFFFFFF
points = [(4, 4, black), (12, 4, white), (12, 60, black), (4, 60, white),
          (33, 13, black), (52, 32, white), (32, 32, white)]
for size in sizes:
    width, height, pixels = pictures[size]
    if height != size or len(pixels) != size * size:
        sys.exit(f"the {what}'s {size}-pixel icon is {width} x {height}, {len(pixels)} pixels")
    for x, y, colour in points:
        px, py = int(x * size / 64), int(y * size / 64)
        shown = pixels[py * size + px]
        if any(abs((shown >> s & 255) - (colour >> s & 255)) > 0x20 for s in (0, 8, 16, 24)):
            sys.exit(f"the {what}'s {size}-pixel icon has {shown:08X} at ({px}, {py}), "
                     f"the drawing {colour:08X}")
PYTHON
done

echo "frame and dialog: WM_CLASS pelidor, the program's icon at 7 sizes"
