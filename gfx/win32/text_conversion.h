#pragma once

#include <string>
#include <string_view>

namespace gfx {

// The program's texts are UTF-8; the wide Win32 calls take UTF-16. Invalid input becomes the
// replacement character rather than a lost text.
std::wstring to_wide(std::string_view utf8);
std::string to_utf8(std::wstring_view wide);

// Line breaks as a Windows control shows them: a lone CR or LF becomes CR LF.
std::wstring with_crlf_breaks(std::wstring_view text);

}  // namespace gfx
