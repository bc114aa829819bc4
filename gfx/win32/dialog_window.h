#pragma once

#include <windows.h>

#include <functional>

#include "gfx/dialog.h"

namespace gfx {

// Shows the dialog record modally for the owner's windows, built from its template
// (dialog_template_bytes.h), and returns when one of its routines has exited it. Runs a modal
// message loop on the calling thread, which must be the owner's.
//
// Activating a control (clicking a push button; Return activates the focused button, or id 1
// from anywhere else; Escape and the close box activate id 2) copies every edit field's text
// into the record and runs the control's routine. A routine that refuses the input keeps the
// dialog open: its message appears in a warning box and the refused field is selected. The
// four digits-only fields refuse typed and pasted non-digits (digits_only_edit.h).
//
// `opened`, when given, is called with the dialog's window once its controls are made.
// Returns false, at once, when the dialog could not be made.
bool run_dialog_window(HWND owner, Dialog& dialog,
                       const std::function<void(HWND dialog_window)>& opened = {});

}  // namespace gfx
