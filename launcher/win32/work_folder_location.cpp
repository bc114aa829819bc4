/*
 * Finds the launcher's working folder as a full path, either from PELIDOR_HOME or under the user's
 * local application data. Each helper returns either the text or a Failure naming what could not
 * be found.
 */
#include "launcher/win32/work_folder_location.h"

#include <shlobj.h>
#include <windows.h>

#include <memory>

namespace launcher {
namespace {

// The value of an environment variable; empty when it is not set.
std::wstring environment_value(const wchar_t* name) {
    std::wstring value(64, L'\0');
    for (;;) {
        // When the value fits, the length excludes the terminating zero; otherwise it is the size
        // needed, zero included. So a 100-character value first returns 101, the buffer grows to
        // 101, and the retry returns 100.
        const DWORD length = GetEnvironmentVariableW(name, value.data(), value.size());
        // An unset variable and an empty one both give an empty text, so both fall back to local
        // application data.
        if (length == 0) return {};
        if (length < value.size()) {
            value.resize(length);
            return value;
        }
        value.resize(length);  // the size asked for includes the terminating zero
    }
}

struct TaskMemoryFree {
    void operator()(wchar_t* text) const { CoTaskMemFree(text); }
};

std::variant<std::wstring, Failure> local_app_data() {
    PWSTR path = nullptr;
    const HRESULT result = SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, &path);
    // Owning the path before testing the result frees it on the failure path too.
    const std::unique_ptr<wchar_t, TaskMemoryFree> owned(path);
    if (FAILED(result)) {
        return Failure{L"find the folder for local application data", L"%LOCALAPPDATA%",
                       static_cast<unsigned long>(HRESULT_CODE(result))};
    }
    return std::wstring(path);
}

std::variant<std::wstring, Failure> full_path(const std::wstring& folder) {
    std::wstring full(MAX_PATH, L'\0');
    for (;;) {
        // A relative PELIDOR_HOME is resolved against the current directory, with the same
        // grow-and-retry loop as environment_value.
        const DWORD length = GetFullPathNameW(folder.c_str(), full.size(), full.data(), nullptr);
        if (length == 0) return Failure{L"find the working folder", folder, GetLastError()};
        if (length < full.size()) {
            full.resize(length);
            return full;
        }
        full.resize(length);
    }
}

}  // namespace

std::variant<std::wstring, Failure> find_work_folder() {
    const std::wstring home = environment_value(L"PELIDOR_HOME");
    if (!home.empty()) return full_path(home);
    auto base = local_app_data();
    if (const auto* failure = std::get_if<Failure>(&base)) return *failure;
    return std::get<std::wstring>(base) + L"\\PELIDOR";
}

}  // namespace launcher
