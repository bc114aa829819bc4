#pragma once

#include <string>
#include <variant>

#include "launcher/win32/failure.h"
#include "launcher/win32/unique_handle.h"

namespace launcher {

// Starts `program` with no arguments in the working folder `folder`; returns the new process.
std::variant<UniqueHandle, Failure> start_program(const std::wstring& program,
                                                  const std::wstring& folder);

// The folder this launcher was started from, where the program and the figure set are installed.
std::variant<std::wstring, Failure> launcher_folder();

}  // namespace launcher
