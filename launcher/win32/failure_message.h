#pragma once

#include <string>

#include "launcher/win32/failure.h"

namespace launcher {

// The text the user is shown when the launcher fails: what it could not do, on which path, and
// the system's words for the reason.
std::wstring failure_message(const Failure& failure);

}  // namespace launcher
