#include "gfx/win32/dialog_template_bytes.h"

#include <windows.h>

#include <string_view>

#include "gfx/win32/text_conversion.h"

namespace gfx {

namespace {

// Predefined control classes, named by ordinal in a template.
constexpr uint16_t k_button_class = 0x0080;
constexpr uint16_t k_edit_class = 0x0081;
constexpr uint16_t k_static_class = 0x0082;

constexpr int k_default_points = 8;
constexpr uint16_t k_normal_weight = FW_NORMAL;

// A close box acts as Escape does; the template's position counts from the owner's client
// area, as it does without DS_ABSALIGN.
constexpr DWORD k_dialog_style =
    DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE;

class TemplateWriter {
  public:
    void word(uint16_t value) { words_.push_back(value); }
    void dword(uint32_t value) {
        word(static_cast<uint16_t>(value & 0xFFFFu));
        word(static_cast<uint16_t>(value >> 16));
    }
    void coordinate(int value) { word(static_cast<uint16_t>(static_cast<int16_t>(value))); }
    void text(std::string_view utf8) {
        for (const wchar_t c : to_wide(utf8)) word(static_cast<uint16_t>(c));
        word(0);
    }
    void ordinal(uint16_t value) {
        word(0xFFFF);
        word(value);
    }
    // Each item starts on a DWORD boundary of the template.
    void align_dword() {
        if (words_.size() % 2 != 0) word(0);
    }
    std::vector<uint16_t> take() { return std::move(words_); }

  private:
    std::vector<uint16_t> words_;
};

uint16_t control_class(ControlKind kind) {
    switch (kind) {
        case ControlKind::push_button:
            return k_button_class;
        case ControlKind::edit:
            return k_edit_class;
        case ControlKind::label:
            return k_static_class;
    }
    return k_static_class;
}

}  // namespace

uint32_t control_style(const ControlTemplate& control) {
    DWORD style = WS_CHILD | WS_VISIBLE;
    switch (control.kind) {
        case ControlKind::push_button:
            style |= WS_TABSTOP | BS_PUSHBUTTON | BS_MULTILINE;
            break;
        case ControlKind::edit:
            // Without ES_AUTOHSCROLL the field takes no more text than its box shows.
            style |= WS_TABSTOP | WS_BORDER | ES_LEFT;
            if (control.auto_scroll) style |= ES_AUTOHSCROLL;
            if (control.digits_only) style |= ES_NUMBER;
            break;
        case ControlKind::label:
            // An ampersand is shown as it is, not as a mnemonic.
            style |= SS_LEFT | SS_NOPREFIX;
            break;
    }
    return style;
}

std::vector<uint16_t> dialog_template_bytes(const Dialog& dialog) {
    const DialogTemplate& layout = dialog.layout();
    TemplateWriter out;
    out.word(1);       // dlgVer
    out.word(0xFFFF);  // signature of the extended template
    out.dword(0);      // helpID
    out.dword(0);      // exStyle
    out.dword(k_dialog_style);
    out.word(static_cast<uint16_t>(layout.controls.size()));
    out.coordinate(layout.x);
    out.coordinate(layout.y);
    out.coordinate(layout.width);
    out.coordinate(layout.height);
    out.word(0);  // no menu
    out.word(0);  // the predefined dialog class
    out.text(layout.title);
    out.word(static_cast<uint16_t>(layout.font_points > 0 ? layout.font_points : k_default_points));
    out.word(k_normal_weight);
    out.word(DEFAULT_CHARSET << 8);  // italic: no (low byte); the character set (high byte)
    out.text(layout.font_face.empty() ? "MS Sans Serif" : layout.font_face);

    for (const ControlTemplate& control : layout.controls) {
        out.align_dword();
        out.dword(0);  // helpID
        out.dword(0);  // exStyle
        out.dword(control_style(control));
        out.coordinate(control.x);
        out.coordinate(control.y);
        out.coordinate(control.width);
        out.coordinate(control.height);
        out.dword(static_cast<uint32_t>(control.id));
        out.ordinal(control_class(control.kind));
        out.text(control.kind == ControlKind::label ? control.text : dialog.text(control.id));
        out.word(0);  // no creation data
    }
    return out.take();
}

}  // namespace gfx
