#pragma once

#include <string>

namespace launcher {

// Why the launcher could not do a step: what it tried, on which file or folder, and the
// system's error code, which the message box turns into the system's own words.
struct Failure {
    std::wstring action;
    std::wstring path;
    unsigned long error = 0;
};

}  // namespace launcher
