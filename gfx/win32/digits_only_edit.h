#pragma once

#include <windows.h>

namespace gfx {

// Keeps an edit field to digits as far as the user's input goes: a typed or pasted text is
// refused with a beep when it holds anything but a digit. ES_NUMBER alone refuses typed
// letters but lets a paste of "12ab" in. Text the program sets (blanks and a decimal point
// included) stays as it is and can be edited and deleted freely.
//
// Text reaches a standard edit control only by typing (WM_CHAR, WM_IME_CHAR) and through the
// clipboard (WM_PASTE, which Ctrl+V, Shift+Insert and the context menu's Paste all send); the
// control is no drop target, so nothing is dropped into it.
void accept_only_digits(HWND edit);

// True when the text is not empty and every character is one of 0 to 9.
bool all_digits(const wchar_t* text);

}  // namespace gfx
