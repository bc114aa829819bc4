/*
 * Conversion between UTF-8 and UTF-16 uses each Win32 converter twice: first to measure the
 * output, then to fill a string of that size. Line breaks are also rewritten as CR LF.
 */
#include "gfx/win32/text_conversion.h"

#include <windows.h>

namespace gfx {

std::wstring to_wide(std::string_view utf8) {
    // The converters treat a zero length as an error, so empty input returns at once.
    if (utf8.empty()) return {};
    const int size = static_cast<int>(utf8.size());
    // Because the size is explicit, the count excludes a terminator and the string gets no extra
    // null.
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), length);
    return wide;
}

std::string to_utf8(std::wstring_view wide) {
    if (wide.empty()) return {};
    const int size = static_cast<int>(wide.size());
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), length, nullptr, nullptr);
    return utf8;
}

std::wstring with_crlf_breaks(std::wstring_view text) {
    std::wstring result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        if (c == L'\r') {
            result += L"\r\n";
            // A CR followed by LF is one break. For example, "a\rb\nc\r\n" becomes
            // "a\r\nb\r\nc\r\n", and CR CR LF makes two breaks.
            if (i + 1 < text.size() && text[i + 1] == L'\n') ++i;
        } else if (c == L'\n') {
            result += L"\r\n";
        } else {
            result += c;
        }
    }
    return result;
}

}  // namespace gfx
