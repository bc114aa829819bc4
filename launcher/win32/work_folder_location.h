#pragma once

#include <string>
#include <variant>

#include "launcher/win32/failure.h"

namespace launcher {

// The working folder, as a full path: PELIDOR_HOME when it is set and not empty, else PELIDOR in
// the user's local application data (%LOCALAPPDATA%\PELIDOR), where pelidor-export looks too.
std::variant<std::wstring, Failure> find_work_folder();

}  // namespace launcher
