#pragma once

#include <span>

namespace gfx {

// The typefaces text is drawn in, built into the program so that every system draws the same
// letters: Liberation Serif Regular and Italic (SIL Open Font Licence). They carry the Latin
// and Cyrillic letters the program writes.
std::span<const unsigned char> serif_regular_font();
std::span<const unsigned char> serif_italic_font();

}  // namespace gfx
