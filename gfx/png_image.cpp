#include "gfx/png_image.h"

#include <vector>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace gfx {

namespace {

void append_bytes(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                               static_cast<std::size_t>(size));
}

}  // namespace

std::string encode_png(const Surface& surface) {
    std::vector<unsigned char> rgb;
    int width = 0;
    int height = 0;
    surface.read([&](const uint32_t* pixels, int surface_width, int surface_height) {
        width = surface_width;
        height = surface_height;
        const std::size_t count =
            static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
        rgb.resize(3 * count);
        // The surface stores 0xFFRRGGBB.
        for (std::size_t index = 0; index < count; ++index) {
            rgb[3 * index] = static_cast<unsigned char>(pixels[index] >> 16);
            rgb[3 * index + 1] = static_cast<unsigned char>(pixels[index] >> 8);
            rgb[3 * index + 2] = static_cast<unsigned char>(pixels[index]);
        }
    });
    std::string png;
    if (width > 0 && height > 0) {
        stbi_write_png_to_func(append_bytes, &png, width, height, 3, rgb.data(), 3 * width);
    }
    return png;
}

}  // namespace gfx
