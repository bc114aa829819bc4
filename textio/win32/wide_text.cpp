/*
 * Converts names between UTF-8 and UTF-16 with Win32's converters, each in two passes: first ask
 * for the output size, then fill a buffer of exactly that size. wide_text refuses invalid UTF-8
 * with nothing, while utf8_text returns empty text on failure.
 */
#include "textio/win32/wide_text.h"

#include <windows.h>

#include <climits>

namespace textio::native {

std::optional<std::wstring> wide_text(std::string_view text) {
    // A zero length would make the size query return 0, which is read as failure, so empty input
    // is answered here.
    if (text.empty()) return std::wstring();
    if (text.size() > INT_MAX) return std::nullopt;
    const int size = static_cast<int>(text.size());
    const int wide_size =
        ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), size, nullptr, 0);
    if (wide_size <= 0) return std::nullopt;
    std::wstring wide(static_cast<size_t>(wide_size), L'\0');
    if (::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), size, wide.data(),
                              wide_size) != wide_size) {
        return std::nullopt;
    }
    return wide;
}

std::string utf8_text(std::wstring_view text) {
    // Each UTF-16 unit becomes at most three UTF-8 bytes, so this bound keeps the output size
    // within an int.
    if (text.empty() || text.size() > INT_MAX / 4) return std::string();
    const int size = static_cast<int>(text.size());
    const int narrow_size =
        ::WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    if (narrow_size <= 0) return std::string();
    std::string narrow(static_cast<size_t>(narrow_size), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), size, narrow.data(), narrow_size, nullptr,
                          nullptr);
    return narrow;
}

}  // namespace textio::native
