#pragma once

#include <string_view>
#include <vector>

#include "gfx/font_spec.h"

namespace gfx {

// The pixels a text covers, as offsets from the top-left corner of its line, and how far it
// advances along its direction.
struct TextInk {
    struct Offset {
        int dx = 0;
        int dy = 0;
        bool operator==(const Offset&) const = default;
    };
    std::vector<Offset> pixels;
    int advance = 0;
};

// Lays out and rasterizes UTF-8 text in the built-in serif face as the request asks, turned
// counter-clockwise by rotation_tenths tenths of a degree about the top-left corner of its
// line. One colour, no antialiasing: a pixel is inked when the letters cover enough of it.
//   - The height is the height of the line, the face's ascent plus descent (16 without one).
//   - The width is the average character width: the face is stretched horizontally until
//     its own average width (of its OS/2 table) is the width asked for (unstretched without).
//   - The baseline lies the ascent below the top of the line.
//   - Text turned by a multiple of 90 degrees is the unturned text's pixels, turned; text at
//     another angle is rasterized from the turned outlines.
TextInk text_ink(std::string_view utf8, const FontSpec& font, int rotation_tenths);

}  // namespace gfx
