#pragma once

#include <stb/stb_truetype.h>

#include <cstdint>
#include <span>
#include <vector>

namespace gfx {

// Maps a point of a glyph's outline, in the face's units (y up), to pixels of the picture
// (y down): x' = xx * x + xy * y + dx, y' = yx * x + yy * y + dy.
struct GlyphTransform {
    double xx = 1, xy = 0, yx = 0, yy = 1;
    double dx = 0, dy = 0;
};

// The pixels a glyph covers, each with its coverage 0 to 255, in a box whose top-left pixel
// is (left, top).
struct GlyphCoverage {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> coverage;  // row by row
};

// One of the typefaces built into the program, with what laying out and drawing text needs.
// A face is read-only once made, so both threads may use it at once.
class TextFace {
  public:
    static const TextFace& serif(bool italic);

    // Face units from the baseline up to the top of the line and down to its bottom (the
    // descent is negative), and the face's average character width.
    int ascent() const { return ascent_; }
    int descent() const { return descent_; }
    int average_width() const { return average_width_; }

    int glyph_of(char32_t code_point) const;  // 0, the missing-letter box, when none
    int advance_of(int glyph) const;          // in face units
    int kerning(int left_glyph, int right_glyph) const;
    // Rasterizes the glyph's outline under the transform, with exact area coverage.
    GlyphCoverage rasterize(int glyph, const GlyphTransform& transform) const;

  private:
    explicit TextFace(std::span<const unsigned char> font_file);

    stbtt_fontinfo info_{};
    int ascent_ = 0;
    int descent_ = 0;
    int average_width_ = 0;
};

}  // namespace gfx
