/*
 * Subclasses an edit control so that typed digits and control characters pass, while other
 * printable characters beep and are dropped before the control sees them. A paste passes only when
 * the clipboard's Unicode text is empty or all digits. The subclass removes itself when the
 * control is destroyed.
 */
#include "gfx/win32/digits_only_edit.h"

#include <commctrl.h>

#include <string>

#include "gfx/win32/win32_handles.h"

namespace gfx {

namespace {

constexpr UINT_PTR k_subclass_id = 1;
// Ctrl+V can arrive as the character 0x16, so its clipboard text is checked as it is for WM_PASTE.
constexpr wchar_t k_paste_key = 0x16;  // Ctrl+V as a character

std::wstring clipboard_text(HWND owner) {
    const OpenClipboard clipboard(owner);
    // A clipboard that cannot be opened, or holds no Unicode text, reads as empty, which
    // pastes_digits_only lets through.
    if (!clipboard.is_open()) return {};
    const HANDLE data = GetClipboardData(CF_UNICODETEXT);
    if (!data) return {};
    const GlobalLock locked(data);
    const auto* text = static_cast<const wchar_t*>(locked.data());
    return text ? std::wstring(text) : std::wstring();
}

// An empty clipboard pastes nothing, which is no refusal.
bool pastes_digits_only(HWND edit) {
    const std::wstring text = clipboard_text(edit);
    return text.empty() || all_digits(text.c_str());
}

bool printable(WPARAM character) {
    // Backspace (0x08), Return and other characters below 0x20 count as not printable and pass, as
    // does 0x7F.
    return character >= 0x20 && character != 0x7F;
}

void refuse() {
    MessageBeep(MB_OK);
}

LRESULT CALLBACK digits_only(HWND edit, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR,
                             DWORD_PTR) {
    switch (message) {
        case WM_CHAR:
        case WM_IME_CHAR:
            if (wparam == k_paste_key) {
                if (!pastes_digits_only(edit)) {
                    refuse();
                    return 0;
                }
                break;
            }
            // Only printable non-digits are refused: 'a' (0x61) beeps, while backspace reaches the
            // control.
            if (printable(wparam) && (wparam < L'0' || wparam > L'9')) {
                refuse();
                return 0;
            }
            break;
        case WM_PASTE:
            if (!pastes_digits_only(edit)) {
                refuse();
                return 0;
            }
            break;
        case WM_NCDESTROY:
            // Removed at the control's last message; the message still goes on to the control
            // below.
            RemoveWindowSubclass(edit, &digits_only, k_subclass_id);
            break;
        default:
            break;
    }
    return DefSubclassProc(edit, message, wparam, lparam);
}

}  // namespace

bool all_digits(const wchar_t* text) {
    // A null or empty text counts as not all digits. pastes_digits_only tests for empty text
    // itself before it calls this.
    if (!text || *text == L'\0') return false;
    for (; *text != L'\0'; ++text) {
        if (*text < L'0' || *text > L'9') return false;
    }
    return true;
}

void accept_only_digits(HWND edit) {
    SetWindowSubclass(edit, &digits_only, k_subclass_id, 0);
}

}  // namespace gfx
