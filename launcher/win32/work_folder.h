#pragma once

#include <optional>
#include <string>

#include "launcher/win32/failure.h"

namespace launcher {

// The name of the figure set in the working folder and beside the launcher.
inline constexpr const wchar_t* k_figure_set_name = L"pelidor.sym";

// Makes the working folder `folder` with any missing parents, and gives it a copy of the default
// figure set `default_figure_set` when it has no figure set. A figure set already in the folder
// is the user's and is never replaced. Returns what failed, if anything.
std::optional<Failure> prepare_work_folder(const std::wstring& folder,
                                           const std::wstring& default_figure_set);

}  // namespace launcher
