#include "launcher/win32/work_folder.h"

#include <windows.h>

namespace launcher {
namespace {

bool is_separator(wchar_t c) {
    return c == L'\\' || c == L'/';
}

bool is_folder(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool exists(const std::wstring& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Makes `folder` after its missing parents; returns the system's error code, 0 when the folder
// is there. A drive ("C:") or the top of a share is never made: it exists or the first
// CreateDirectoryW below it says why not.
DWORD make_folder_with_parents(const std::wstring& folder) {
    if (is_folder(folder)) return 0;
    const auto cut = folder.find_last_of(L"\\/");
    if (cut != std::wstring::npos && cut > 0 && !is_separator(folder[cut - 1])) {
        const std::wstring parent = folder.substr(0, cut);
        if (parent.back() != L':') {
            if (const DWORD error = make_folder_with_parents(parent)) return error;
        }
    }
    if (CreateDirectoryW(folder.c_str(), nullptr)) return 0;
    const DWORD error = GetLastError();
    // Made meanwhile by another start; a file of that name stays an error.
    if (error == ERROR_ALREADY_EXISTS && is_folder(folder)) return 0;
    return error;
}

std::wstring without_trailing_separators(std::wstring folder) {
    while (folder.size() > 1 && is_separator(folder.back()) && folder[folder.size() - 2] != L':') {
        folder.pop_back();
    }
    return folder;
}

}  // namespace

std::optional<Failure> prepare_work_folder(const std::wstring& folder,
                                           const std::wstring& default_figure_set) {
    const std::wstring work = without_trailing_separators(folder);
    if (const DWORD error = make_folder_with_parents(work)) {
        return Failure{L"make the working folder", work, error};
    }
    const std::wstring figure_set = work + L"\\" + k_figure_set_name;
    if (exists(figure_set)) return std::nullopt;
    // Fail-if-exists: a figure set that appears meanwhile is the user's and stays.
    if (!CopyFileW(default_figure_set.c_str(), figure_set.c_str(), TRUE)) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_EXISTS) return std::nullopt;
        if (!exists(default_figure_set)) {
            return Failure{L"find the default figure set", default_figure_set, error};
        }
        return Failure{L"copy the default figure set to", figure_set, error};
    }
    return std::nullopt;
}

}  // namespace launcher
