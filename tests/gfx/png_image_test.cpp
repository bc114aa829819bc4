/*
 * Round-trips a Surface through encode_png and decodes the result with stb_image, so the PNG's
 * size, channel count and every pixel are checked against the surface. stb_image is compiled into
 * this test alone, PNG only, with its warnings silenced.
 */
#include "gfx/png_image.h"

#include <gtest/gtest.h>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

#include <memory>

namespace gfx {
namespace {

GTEST_TEST(PngImage, HoldsEverySurfacePixelInItsColour) {
    // Every channel at its own value, so a swapped red and blue or a lost row shows.
    Surface surface(7, 3);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 7; ++x) {
            // Red is the lowest byte, green the middle and blue the third, so (6, 2) gives
            // 0x0CA0B4.
            surface.set_pixel(x, y, static_cast<Colour>(x * 30 + (y * 80 << 8) + (x * y << 16)));
        }
    }
    const std::string png = encode_png(surface);
    // Bytes 1 to 3 of the PNG signature spell PNG.
    ASSERT_EQ(png.substr(1, 3), "PNG");
    int width = 0, height = 0, channels = 0;
    const std::unique_ptr<unsigned char, void (*)(void*)> rgb(
        stbi_load_from_memory(reinterpret_cast<const unsigned char*>(png.data()),
                              static_cast<int>(png.size()), &width, &height, &channels, 0),
        stbi_image_free);
    ASSERT_TRUE(rgb);
    ASSERT_EQ(width, 7);
    ASSERT_EQ(height, 3);
    // A requested channel count of 0 keeps the file's own, so three means RGB with no alpha.
    ASSERT_EQ(channels, 3);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 7; ++x) {
            const unsigned char* pixel = rgb.get() + 3 * (y * 7 + x);
            // stb_image returns red, green, blue in that order, rebuilt here with red lowest to
            // compare with Colour.
            const Colour colour = pixel[0] | (pixel[1] << 8) | (pixel[2] << 16);
            EXPECT_EQ(colour, surface.pixel(x, y)) << x << ", " << y;
        }
    }
}

}  // namespace
}  // namespace gfx
