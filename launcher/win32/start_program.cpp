#include "launcher/win32/start_program.h"

#include <windows.h>

namespace launcher {

std::variant<UniqueHandle, Failure> start_program(const std::wstring& program,
                                                  const std::wstring& folder) {
    // The program's own name is its command line's first word; CreateProcessW may write to the
    // buffer.
    std::wstring command_line = L"\"" + program + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(program.c_str(), command_line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        folder.c_str(), &startup, &started)) {
        return Failure{L"start", program, GetLastError()};
    }
    const UniqueHandle thread(started.hThread);
    return UniqueHandle(started.hProcess);
}

std::variant<std::wstring, Failure> launcher_folder() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), path.size());
        if (length == 0)
            return Failure{L"find its own folder", L"pelidor-start.exe", GetLastError()};
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);  // cut short: ask again with more room
    }
    return path.substr(0, path.find_last_of(L'\\'));
}

}  // namespace launcher
