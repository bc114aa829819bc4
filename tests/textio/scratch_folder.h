#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>

// A fresh folder under the system's folder for temporary files, removed with everything in it
// at the end of its scope, for the tests of the file layer on every system.
namespace textio_testing {

namespace fs = std::filesystem;

// The UTF-8 text of a path, as the file layer takes names (a path's string() is in the ANSI
// code page on Windows).
inline std::string utf8_name(const fs::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

// The path of UTF-8 text.
inline fs::path path_of_utf8(std::string_view text) {
    return fs::path(std::u8string(text.begin(), text.end()));
}

inline std::string bytes_at(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

inline void write_bytes_at(const fs::path& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<long>(bytes.size()));
}

class ScratchFolder {
  public:
    explicit ScratchFolder(std::string_view prefix) {
        std::random_device seed;
        std::mt19937_64 generator(seed());
        for (int attempt = 0; attempt < 100 && folder_.empty(); ++attempt) {
            const fs::path candidate = fs::temp_directory_path() /
                                       (std::string(prefix) + std::to_string(generator() >> 16));
            std::error_code error;
            if (fs::create_directory(candidate, error)) folder_ = candidate;
        }
        EXPECT_FALSE(folder_.empty()) << "no scratch folder could be made";
    }
    ~ScratchFolder() {
        std::error_code ignored;
        if (!folder_.empty()) fs::remove_all(folder_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const fs::path& path() const { return folder_; }

  private:
    fs::path folder_;
};

}  // namespace textio_testing
