/*
 * Compares a rendered picture, held as packed colours a row at a time, with a PNG stored in the
 * source tree, or writes the picture as that PNG and skips the test when the environment asks for
 * an update. Reading decodes the file with stb_image into three channels and packs each pixel's
 * red, green and blue into the low, middle and high bytes of a gfx::Colour. Writing copies the
 * colours into a gfx::Surface and encodes it with gfx::encode_png. matches_golden checks the size
 * first, then either updates or reads, checks the dimensions, counts the differing pixels and
 * reports the first one in row order with both colours in hex.
 */
#include "golden_picture.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iomanip>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "gfx/png_image.h"
#include "gfx/surface.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace testing_support {

namespace {

// Only the exact value "1" switches to update mode; unset, empty or any other value such as "true"
// means compare.
bool updating() {
    const char* update = std::getenv("PELIDOR_UPDATE_GOLDEN");
    return update && std::string_view(update) == "1";
}

// A stored picture, its colours a row from the top row down.
struct StoredPicture {
    int width = 0;
    int height = 0;
    std::vector<gfx::Colour> colours;
    // Row-major lookup at y * width + x, widened to size_t before multiplying so the index of a
    // large picture cannot overflow int; there is no bounds check.
    gfx::Colour at(int x, int y) const {
        return colours[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                       static_cast<std::size_t>(x)];
    }
};

// The whole file is read into memory and handed to stb_image, asking for 3 channels whatever the
// file holds, so a grey or RGBA PNG comes back as RGB and any alpha is dropped.
std::optional<StoredPicture> read_png(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)),
                            std::istreambuf_iterator<char>());
    // A file that failed to open leaves the stream failed but not at end of file, and that gives
    // nullopt; a stream that only reached its end is not a failure.
    if (!file && !file.eof()) return std::nullopt;
    StoredPicture picture;
    int channels = 0;
    // stbi_image_free as the deleter frees the decoded buffer on every return path; a null result
    // means the bytes did not decode as a PNG, which covers the empty bytes of an unreadable file.
    const std::unique_ptr<unsigned char, void (*)(void*)> rgb(
        stbi_load_from_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                              static_cast<int>(bytes.size()), &picture.width, &picture.height,
                              &channels, 3),
        stbi_image_free);
    if (!rgb) return std::nullopt;
    const std::size_t count =
        static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height);
    picture.colours.resize(count);
    for (std::size_t index = 0; index < count; ++index) {
        const unsigned char* pixel = rgb.get() + 3 * index;
        // Bytes 0x12, 0x34, 0x56 pack to 0x563412; the packing must match the colours under test
        // exactly, since pixels are compared for equality.
        picture.colours[index] = static_cast<gfx::Colour>(pixel[0]) |
                                 (static_cast<gfx::Colour>(pixel[1]) << 8) |
                                 (static_cast<gfx::Colour>(pixel[2]) << 16);
    }
    return picture;
}

// The stored file comes from the program's own encoder through a Surface. trunc replaces an older
// golden, and false comes back when encoding gives no bytes or the flush fails.
bool write_png(std::span<const gfx::Colour> picture, int width, int height,
               const std::filesystem::path& path) {
    gfx::Surface surface(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            surface.set_pixel(
                x, y,
                picture[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                        static_cast<std::size_t>(x)]);
        }
    }
    const std::string png = gfx::encode_png(surface);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(png.data(), static_cast<std::streamsize>(png.size()));
    return !png.empty() && static_cast<bool>(file.flush());
}

// Zero-padded to six hex digits, so 0xff prints as 0x0000ff.
std::string hex(gfx::Colour colour) {
    std::ostringstream text;
    text << "0x" << std::hex << std::setw(6) << std::setfill('0') << colour;
    return text.str();
}

}  // namespace

// PELIDOR_SOURCE_DIR is fixed at compile time, so golden files are found in the source tree from
// whatever folder the test runs in.
std::filesystem::path golden_path(const char* folder, const char* name) {
    return std::filesystem::path(PELIDOR_SOURCE_DIR) / "tests" / folder / "golden" / name;
}

::testing::AssertionResult matches_golden(std::span<const gfx::Colour> picture, int width,
                                          int height, const std::filesystem::path& golden) {
    // The size is checked before anything is written or read, so a wrong width never becomes a
    // golden file.
    if (picture.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        return ::testing::AssertionFailure()
               << picture.size() << " pixels for a picture of " << width << " x " << height;
    }
    const auto at = [&](int x, int y) {
        return picture[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                       static_cast<std::size_t>(x)];
    };

    // In update mode nothing is compared; missing parent folders are created first, so a new test
    // folder needs no golden directory beforehand.
    if (updating()) {
        std::filesystem::create_directories(golden.parent_path());
        if (!write_png(picture, width, height, golden)) {
            return ::testing::AssertionFailure() << "could not write " << golden;
        }
        // A skip is recorded for the running test; the lambda returns what GTEST_SKIP returns.
        [&] { GTEST_SKIP() << "golden picture written to " << golden; }();
        // Success is returned so the caller's EXPECT adds no failure to the recorded skip.
        return ::testing::AssertionSuccess();
    }

    const std::optional<StoredPicture> stored = read_png(golden);
    if (!stored) {
        return ::testing::AssertionFailure()
               << golden << " is missing: run with PELIDOR_UPDATE_GOLDEN=1 to write it";
    }
    // Different dimensions are reported on their own, because the pixel indexes of the two
    // pictures would not line up.
    if (stored->width != width || stored->height != height) {
        return ::testing::AssertionFailure()
               << golden << " is " << stored->width << " x " << stored->height << ", not " << width
               << " x " << height;
    }
    const auto stored_at = [&](int x, int y) { return stored->at(x, y); };

    // The post-increment compares the old count with 0, so first_x and first_y take only the first
    // mismatch in row order while differing counts them all.
    int differing = 0;
    int first_x = 0;
    int first_y = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (stored_at(x, y) == at(x, y)) continue;
            if (differing++ == 0) {
                first_x = x;
                first_y = y;
            }
        }
    }
    if (differing == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << differing << " pixels differ from " << golden << ", the first at x " << first_x
           << ", y " << first_y << ": " << hex(at(first_x, first_y)) << " instead of "
           << hex(stored_at(first_x, first_y));
}

}  // namespace testing_support
