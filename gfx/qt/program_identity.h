#pragma once

#include <QIcon>

namespace gfx {

// The base name of the program's desktop entry (pelidor.desktop, installed by the package): on
// Wayland the windows' app id, by which the desktop finds the entry's name and icon.
inline constexpr const char* k_desktop_file_name = "pelidor";

// The program's icon: the drawing of packaging/pelidor.svg, rendered at every size a desktop
// shows it (scripts/make-icon.sh) and built into the program, so it needs neither an installed
// icon nor Qt's SVG support.
QIcon program_icon();

// Makes the program known to the desktop as itself, application-wide: every window (the frame,
// the graphics windows, the About box, the dialog, the message boxes) carries the program's icon,
// and they belong to the program's desktop entry. Call it on the GUI thread once the application
// object exists, before the windows are shown.
void set_program_identity();

}  // namespace gfx
