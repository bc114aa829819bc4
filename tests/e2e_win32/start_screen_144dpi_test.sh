#!/usr/bin/env bash
# The start screen at 150 % (144 dpi): the frame, menus and dialog grow with the scale, the
# picture stays one to one and whole.
exec bash "$2/tests/e2e_win32/start_screen_test.sh" "$1" "$2" 144
