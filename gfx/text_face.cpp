/*
 * Reads the built-in TrueType faces with stb_truetype and turns glyph outlines into coverage boxes
 * for text layout. Each style's face is made once, on first use, from its font bytes, taking the
 * vertical metrics and an average width from the font's own OS/2 table; after that every method
 * only reads the parsed font. rasterize maps each outline point through the caller's transform
 * into picture pixels and sizes a box around them. It then rescales the points into 16-bit steps
 * of that box and has stb fill the box's coverage bytes.
 */
#include "gfx/text_face.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string_view>

#include "gfx/embedded_fonts.h"

namespace gfx {

namespace {

// Outline points are handed to the rasterizer in 16-bit integers: in 64ths of a pixel, or
// coarser for glyphs too large for that.
constexpr double k_finest_step = 64.0;
// Dividing this by the box's larger side keeps every stepped coordinate below the 16-bit limit of
// 32767: a 600-pixel box gets 50 steps per pixel, so at most 30000.
constexpr double k_largest_coordinate = 30000.0;
// How far a flattened curve may stray from the true one, in pixels.
constexpr float k_flatness = 0.35f;

// Big-endian, as TrueType stores its numbers; the caller must make sure both bytes lie inside the
// span.
int read_u16(std::span<const unsigned char> bytes, std::size_t at) {
    return (bytes[at] << 8) | bytes[at + 1];
}

uint32_t read_u32(std::span<const unsigned char> bytes, std::size_t at) {
    return (static_cast<uint32_t>(read_u16(bytes, at)) << 16) |
           static_cast<uint32_t>(read_u16(bytes, at + 2));
}

// The table with the four-letter tag of a TrueType file: its bytes, or none.
std::span<const unsigned char> font_table(std::span<const unsigned char> font,
                                          std::string_view tag) {
    // A TrueType file opens with a 12-byte header that holds the table count at byte 4, followed
    // by 16-byte records of tag, checksum, offset and length.
    constexpr std::size_t k_directory = 12;
    constexpr std::size_t k_record = 16;
    if (font.size() < k_directory) return {};
    const int count = read_u16(font, 4);
    for (int index = 0; index < count; ++index) {
        const std::size_t record = k_directory + k_record * static_cast<std::size_t>(index);
        if (record + k_record > font.size()) return {};
        if (std::memcmp(font.data() + record, tag.data(), 4) != 0) continue;
        const uint32_t offset = read_u32(font, record + 8);
        const uint32_t length = read_u32(font, record + 12);
        // Compared with the remaining size rather than with offset plus length, so a huge length
        // cannot wrap around the check.
        if (offset > font.size() || length > font.size() - offset) return {};
        return font.subspan(offset, length);
    }
    return {};
}

// The face's own average character width: xAvgCharWidth of its OS/2 table, the average
// advance of its letters weighted as its makers chose, in face units.
int average_width_of(std::span<const unsigned char> font) {
    const std::span<const unsigned char> os2 = font_table(font, "OS/2");
    // A missing or truncated table gives 0, and the constructor then falls back to half the line
    // height.
    if (os2.size() < 4) return 0;
    return static_cast<int16_t>(read_u16(os2, 2));
}

}  // namespace

// Function-local statics: both faces are made on the first call, and C++ guards their
// initialization when threads call at once.
const TextFace& TextFace::serif(bool italic) {
    static const TextFace regular(serif_regular_font());
    static const TextFace slanted(serif_italic_font());
    return italic ? slanted : regular;
}

TextFace::TextFace(std::span<const unsigned char> font_file) {
    if (stbtt_InitFont(&info_, font_file.data(), 0) == 0) {
        throw std::runtime_error("a built-in typeface cannot be read");
    }
    int line_gap = 0;
    stbtt_GetFontVMetrics(&info_, &ascent_, &descent_, &line_gap);
    average_width_ = average_width_of(font_file);
    // Ascent minus descent is the line height in face units, so the fallback is half of it.
    if (average_width_ <= 0) average_width_ = (ascent_ - descent_) / 2;
}

int TextFace::glyph_of(char32_t code_point) const {
    return stbtt_FindGlyphIndex(&info_, static_cast<int>(code_point));
}

int TextFace::advance_of(int glyph) const {
    int advance = 0;
    int left_bearing = 0;
    stbtt_GetGlyphHMetrics(&info_, glyph, &advance, &left_bearing);
    return advance;
}

int TextFace::kerning(int left_glyph, int right_glyph) const {
    return stbtt_GetGlyphKernAdvance(&info_, left_glyph, right_glyph);
}

GlyphCoverage TextFace::rasterize(int glyph, const GlyphTransform& transform) const {
    stbtt_vertex* outline = nullptr;
    const int count = stbtt_GetGlyphShape(&info_, glyph, &outline);
    // A glyph without an outline, such as a space, gives an empty box; text.cpp still moves the
    // pen by its advance.
    if (count <= 0) return {};
    const std::span<stbtt_vertex> points(outline, static_cast<std::size_t>(count));

    struct Pixel {
        double x, y;
    };
    const auto map = [&](double x, double y) {
        return Pixel{transform.xx * x + transform.xy * y + transform.dx,
                     transform.yx * x + transform.yy * y + transform.dy};
    };
    // The box of every point, control points included, holds the whole outline.
    double left = map(points[0].x, points[0].y).x;
    double right = left;
    double top = map(points[0].x, points[0].y).y;
    double bottom = top;
    const auto include = [&](Pixel pixel) {
        left = std::min(left, pixel.x);
        right = std::max(right, pixel.x);
        top = std::min(top, pixel.y);
        bottom = std::max(bottom, pixel.y);
    };
    for (const stbtt_vertex& point : points) {
        include(map(point.x, point.y));
        if (point.type == STBTT_vcurve || point.type == STBTT_vcubic) {
            include(map(point.cx, point.cy));
        }
        if (point.type == STBTT_vcubic) include(map(point.cx1, point.cy1));
    }
    GlyphCoverage glyph_pixels;
    glyph_pixels.left = static_cast<int>(std::floor(left));
    glyph_pixels.top = static_cast<int>(std::floor(top));
    // Edges are floored and ceiled, and one more pixel is kept: left 2.3 and right 7.8 give left 2
    // and width 8 - 2 + 1 = 7.
    glyph_pixels.width = static_cast<int>(std::ceil(right)) - glyph_pixels.left + 1;
    glyph_pixels.height = static_cast<int>(std::ceil(bottom)) - glyph_pixels.top + 1;
    glyph_pixels.coverage.assign(static_cast<std::size_t>(glyph_pixels.width) *
                                     static_cast<std::size_t>(glyph_pixels.height),
                                 0);

    // The outline turned and scaled, in steps of the box's top-left corner.
    const double step = std::min(
        k_finest_step, k_largest_coordinate / std::max(glyph_pixels.width, glyph_pixels.height));
    const auto to_steps = [&](Pixel pixel, short& x, short& y) {
        x = static_cast<short>(std::lround((pixel.x - glyph_pixels.left) * step));
        y = static_cast<short>(std::lround((pixel.y - glyph_pixels.top) * step));
    };
    // A copy, because the outline is freed below and the copy's coordinates are overwritten with
    // stepped values. Each field is mapped from its own original value, so the order of the fields
    // within a point does not matter.
    std::vector<stbtt_vertex> turned(points.begin(), points.end());
    for (stbtt_vertex& point : turned) {
        if (point.type == STBTT_vcurve || point.type == STBTT_vcubic) {
            to_steps(map(point.cx, point.cy), point.cx, point.cy);
        }
        if (point.type == STBTT_vcubic) to_steps(map(point.cx1, point.cy1), point.cx1, point.cy1);
        to_steps(map(point.x, point.y), point.x, point.y);
    }
    stbtt_FreeShape(&info_, outline);

    stbtt__bitmap bitmap{glyph_pixels.width, glyph_pixels.height, glyph_pixels.width,
                         glyph_pixels.coverage.data()};
    // Scaling by 1/step turns steps back into box pixels. The invert argument is 0, so y is not
    // flipped, because the transform already points y down.
    const auto scale = static_cast<float>(1.0 / step);
    stbtt_Rasterize(&bitmap, k_flatness, turned.data(), count, scale, scale, 0.0f, 0.0f, 0, 0, 0,
                    nullptr);
    return glyph_pixels;
}

}  // namespace gfx
