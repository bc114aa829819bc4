#include "gfx/win32/dialog_window.h"

#include <algorithm>
#include <map>
#include <string>

#include "gfx/win32/dialog_template_bytes.h"
#include "gfx/win32/digits_only_edit.h"
#include "gfx/win32/text_conversion.h"
#include "gfx/win32/win32_handles.h"

namespace gfx {

namespace {

std::string window_text(HWND window) {
    const int length = GetWindowTextLengthW(window);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const int copied = GetWindowTextW(window, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
    return to_utf8(text);
}

// A one-line label that the stand-in font makes a little wider than its box runs on to the
// right, up to the dialog's edge, instead of breaking after its first words.
void widen_one_line_label(HWND dialog, HWND label) {
    RECT box{};
    GetWindowRect(label, &box);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&box), 2);
    RECT client{};
    GetClientRect(dialog, &client);
    const std::wstring text = to_wide(window_text(label));
    const WindowDC dc(label);
    const SelectedObject font(dc.get(),
                              reinterpret_cast<HGDIOBJ>(SendMessageW(label, WM_GETFONT, 0, 0)));
    SIZE extent{};
    GetTextExtentPoint32W(dc.get(), text.c_str(), static_cast<int>(text.size()), &extent);
    const LONG width = box.right - box.left;
    if (box.bottom - box.top >= 2 * extent.cy || extent.cx <= width) return;
    const LONG widened = std::min<LONG>(extent.cx, client.right - box.left);
    if (widened > width) {
        SetWindowPos(label, nullptr, 0, 0, widened, box.bottom - box.top,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// What the dialog procedure keeps of one shown dialog.
class ShownDialog {
  public:
    ShownDialog(Dialog& dialog, const std::function<void(HWND)>& opened)
        : dialog_(dialog), opened_(opened) {}

    static INT_PTR CALLBACK procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
        if (message == WM_INITDIALOG) {
            SetWindowLongPtrW(window, DWLP_USER, lparam);
            return reinterpret_cast<ShownDialog*>(lparam)->initialize(window);
        }
        auto* self = reinterpret_cast<ShownDialog*>(GetWindowLongPtrW(window, DWLP_USER));
        if (!self) return FALSE;
        switch (message) {
            case WM_COMMAND:
                if (HIWORD(wparam) == BN_CLICKED && self->activates(LOWORD(wparam))) {
                    self->activate(LOWORD(wparam));
                    return TRUE;
                }
                return FALSE;
            case WM_CLOSE:
                self->activate(k_dialog_cancel);
                return TRUE;
            default:
                return FALSE;
        }
    }

  private:
    INT_PTR initialize(HWND window) {
        window_ = window;
        for (const ControlTemplate& control : dialog_.layout().controls) {
            const HWND item = GetDlgItem(window, control.id);
            if (!item) continue;
            if (control.kind == ControlKind::edit) {
                edits_[control.id] = item;
                if (control.digits_only) accept_only_digits(item);
            } else if (control.kind == ControlKind::push_button) {
                buttons_[control.id] = item;
            }
        }
        // Labels have no ids of their own: they are the static children, in template order.
        for (HWND child = GetWindow(window, GW_CHILD); child;
             child = GetWindow(child, GW_HWNDNEXT)) {
            wchar_t class_name[16]{};
            GetClassNameW(child, class_name, 16);
            if (lstrcmpiW(class_name, L"Static") == 0) widen_one_line_label(window, child);
        }
        if (opened_) opened_(window);
        return TRUE;  // the focus goes to the first control that takes it
    }

    // The push buttons of the template, and ids 1 and 2, which Return and Escape send.
    bool activates(int id) const {
        return buttons_.count(id) != 0 || id == k_dialog_ok || id == k_dialog_cancel;
    }

    void activate(int control_id) {
        if (ended_) return;
        for (const auto& [id, edit] : edits_) dialog_.set_text(id, window_text(edit));
        dialog_.activate(control_id);
        const auto refusal = dialog_.take_refusal();
        // A routine that exits has the last word, even over its own refusal.
        if (dialog_.exited()) {
            ended_ = true;
            EndDialog(window_, control_id);
            return;
        }
        // A routine may have changed a text.
        for (const auto& [id, edit] : edits_) {
            const std::string text = dialog_.text(id);
            if (window_text(edit) != text) SetWindowTextW(edit, to_wide(text).c_str());
        }
        for (const auto& [id, button] : buttons_) {
            SetWindowTextW(button, to_wide(dialog_.text(id)).c_str());
        }
        if (refusal) show_refusal(*refusal);
    }

    void show_refusal(const Dialog::Refusal& refusal) {
        const auto found = edits_.find(refusal.control_id);
        const HWND field = found == edits_.end() ? nullptr : found->second;
        // WM_NEXTDLGCTL gives an edit field the focus with its whole text selected.
        const auto select_field = [&] {
            if (field) SendMessageW(window_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(field), TRUE);
        };
        select_field();
        MessageBoxW(window_, to_wide(refusal.message).c_str(),
                    to_wide(dialog_.layout().title).c_str(), MB_OK | MB_ICONWARNING);
        // Closing the box gives the focus back to the dialog; the field takes it again.
        select_field();
    }

    Dialog& dialog_;
    const std::function<void(HWND)>& opened_;
    HWND window_ = nullptr;
    std::map<int, HWND> edits_;
    std::map<int, HWND> buttons_;
    bool ended_ = false;
};

}  // namespace

bool run_dialog_window(HWND owner, Dialog& dialog, const std::function<void(HWND)>& opened) {
    if (dialog.exited()) return true;
    const std::vector<uint16_t> bytes = dialog_template_bytes(dialog);
    ShownDialog shown(dialog, opened);
    const INT_PTR result = DialogBoxIndirectParamW(
        GetModuleHandleW(nullptr), reinterpret_cast<LPCDLGTEMPLATEW>(bytes.data()), owner,
        &ShownDialog::procedure, reinterpret_cast<LPARAM>(&shown));
    return result != -1 && dialog.exited();
}

}  // namespace gfx
