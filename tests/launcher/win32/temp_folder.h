#pragma once

#include <windows.h>

#include <filesystem>
#include <string>

// A fresh folder under the user's temporary folder, removed with everything in it at the end.
class TempFolder {
  public:
    TempFolder() {
        static int count = 0;
        wchar_t base[MAX_PATH + 1];
        GetTempPathW(MAX_PATH + 1, base);
        path_ = std::filesystem::path(base) /
                (L"pelidor-launcher-test-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                 std::to_wstring(++count));
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};
