// Text on a surface: laid out and rasterized by the drawing core itself, in the typefaces
// built into the program, so every platform and every program draws the same pixels.

#include <algorithm>
#include <cmath>
#include <numbers>

#include "gfx/surface.h"
#include "gfx/text_face.h"
#include "gfx/text_ink.h"

namespace gfx {

namespace {

constexpr int k_default_height = 16;  // a request without a height
constexpr int k_largest_height = 2048;
constexpr int k_largest_width = 2048;
constexpr int k_full_turn = 3600;
constexpr int k_quarter_turn = 900;

// A pixel is inked when the letters cover at least this much of it (of 255). At one half,
// stems thinner than a pixel, as in the 12- to 16-pixel labels of the graph, fall apart into
// dots; at about a third they stay whole, while the large italic texts gain no visible weight.
constexpr int k_ink_threshold = 88;

constexpr char32_t k_replacement = 0xFFFD;

// The code points of UTF-8 text; a byte that does not belong to a well-formed sequence stands
// for one replacement character.
std::vector<char32_t> code_points(std::string_view utf8) {
    std::vector<char32_t> points;
    std::size_t at = 0;
    while (at < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[at]);
        const int length = lead < 0x80           ? 1
                           : (lead >> 5) == 0x6  ? 2
                           : (lead >> 4) == 0xE  ? 3
                           : (lead >> 3) == 0x1E ? 4
                                                 : 0;
        char32_t point = length == 1   ? lead
                         : length == 2 ? lead & 0x1Fu
                         : length == 3 ? lead & 0x0Fu
                                       : lead & 0x07u;
        bool whole = length > 0 && at + static_cast<std::size_t>(length) <= utf8.size();
        for (int index = 1; whole && index < length; ++index) {
            const auto next =
                static_cast<unsigned char>(utf8[at + static_cast<std::size_t>(index)]);
            whole = (next & 0xC0u) == 0x80u;
            point = (point << 6) | (next & 0x3Fu);
        }
        if (!whole) {
            points.push_back(k_replacement);
            ++at;
            continue;
        }
        points.push_back(point);
        at += static_cast<std::size_t>(length);
    }
    return points;
}

// The face and the scales of a request, and where its baseline lies.
struct Layout {
    const TextFace& face;
    double x_scale;  // pixels per face unit, along the text
    double y_scale;  // pixels per face unit, across it
    double baseline;
};

Layout layout_for(const FontSpec& request) {
    const TextFace& face = TextFace::serif(request.italic);
    const int height =
        request.height > 0 ? std::min(request.height, k_largest_height) : k_default_height;
    const double y_scale = static_cast<double>(height) / (face.ascent() - face.descent());
    const double x_scale =
        request.width > 0
            ? static_cast<double>(std::min(request.width, k_largest_width)) / face.average_width()
            : y_scale;
    // On a whole pixel, so the serifs on the baseline are crisp; rounded up, the descent would
    // reach below the line.
    return Layout{face, x_scale, y_scale, std::floor(face.ascent() * y_scale)};
}

// Where the pixel (u, v) of the unturned text lands, turned by a multiple of a quarter turn
// counter-clockwise about the corner: a pixel is a unit square, so turning its top-left
// corner is not enough.
TextInk::Offset turned(int u, int v, int quarter_turns) {
    switch (quarter_turns) {
        case 1:
            return {v, -u - 1};
        case 2:
            return {-u - 1, -v - 1};
        case 3:
            return {-v - 1, u};
        default:
            return {u, v};
    }
}

}  // namespace

TextInk text_ink(std::string_view utf8, const FontSpec& font, int rotation_tenths) {
    const Layout layout = layout_for(font);
    const int angle = ((rotation_tenths % k_full_turn) + k_full_turn) % k_full_turn;
    const bool quarter = angle % k_quarter_turn == 0;
    // Text on a quarter turn is rasterized unturned and its pixels turned after.
    const double radians = quarter ? 0.0 : angle * std::numbers::pi / (k_full_turn / 2);
    const double cosine = std::cos(radians);
    const double sine = std::sin(radians);

    TextInk ink;
    double pen = 0.0;
    int previous = -1;
    for (const char32_t point : code_points(utf8)) {
        const int glyph = layout.face.glyph_of(point);
        if (previous >= 0) pen += layout.face.kerning(previous, glyph) * layout.x_scale;
        // The text's own frame, u along it and v down across it, turned onto the surface.
        const GlyphTransform transform{layout.x_scale * cosine,
                                       -layout.y_scale * sine,
                                       -layout.x_scale * sine,
                                       -layout.y_scale * cosine,
                                       pen * cosine + layout.baseline * sine,
                                       -pen * sine + layout.baseline * cosine};
        const GlyphCoverage coverage = layout.face.rasterize(glyph, transform);
        for (int row = 0; row < coverage.height; ++row) {
            for (int column = 0; column < coverage.width; ++column) {
                const std::size_t index =
                    static_cast<std::size_t>(row) * static_cast<std::size_t>(coverage.width) +
                    static_cast<std::size_t>(column);
                if (coverage.coverage[index] < k_ink_threshold) continue;
                const int u = coverage.left + column;
                const int v = coverage.top + row;
                ink.pixels.push_back(quarter ? turned(u, v, angle / k_quarter_turn)
                                             : TextInk::Offset{u, v});
            }
        }
        pen += layout.face.advance_of(glyph) * layout.x_scale;
        previous = glyph;
    }
    ink.advance = static_cast<int>(std::lround(pen));
    return ink;
}

int Surface::draw_text(int x, int y, std::string_view utf8, const FontSpec& font_spec,
                       int rotation_tenths, Colour colour) {
    const TextInk ink = text_ink(utf8, font_spec, rotation_tenths);
    const uint32_t stored = to_stored(colour);
    std::lock_guard lock(mutex_);
    PixelArea inked{width_, height_, -1, -1};
    for (const TextInk::Offset& offset : ink.pixels) {
        const int at_x = x + offset.dx;
        const int at_y = y + offset.dy;
        if (at_x < 0 || at_y < 0 || at_x >= width_ || at_y >= height_) continue;
        pixels_[static_cast<std::size_t>(at_y) * static_cast<std::size_t>(width_) +
                static_cast<std::size_t>(at_x)] = stored;
        inked = PixelArea{std::min(inked.x1, at_x), std::min(inked.y1, at_y),
                          std::max(inked.x2, at_x), std::max(inked.y2, at_y)};
    }
    if (!inked.empty()) changed(inked);
    return ink.advance;
}

}  // namespace gfx
