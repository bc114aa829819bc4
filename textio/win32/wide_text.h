#pragma once

#include <optional>
#include <string>
#include <string_view>

// UTF-8 text, as the portable code keeps names, and UTF-16 text, as Win32's wide calls take
// them.
namespace textio::native {

// The UTF-16 form of `text`; nothing when `text` is not valid UTF-8.
std::optional<std::wstring> wide_text(std::string_view text);

// The UTF-8 form of `text`. An unpaired surrogate (which a Win32 name may hold) becomes U+FFFD.
std::string utf8_text(std::wstring_view text);

}  // namespace textio::native
