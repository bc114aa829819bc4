#pragma once

#include <cstdint>
#include <vector>

#include "gfx/dialog.h"

namespace gfx {

// The dialog template as Windows takes it from memory (DLGTEMPLATEEX and one DLGITEMTEMPLATEEX
// per control), built from the project's template: every control at its dialog units, in the
// template's order (which is the keyboard's order), the template's font and point size, and the
// texts the record holds. The words are aligned as the dialog manager reads them; hand
// `data()` to DialogBoxIndirectParam or CreateDialogIndirectParam.
std::vector<uint16_t> dialog_template_bytes(const Dialog& dialog);

// The window styles of one control of the template.
uint32_t control_style(const ControlTemplate& control);

}  // namespace gfx
