#include <windows.h>
// These need the types of windows.h.
#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

#include <map>
#include <memory>

#include "exporter/log_location.h"
#include "exporter/program_system.h"
#include "textio/win32/wide_text.h"

// pelidor-export on Win32: arguments and environment read through the wide calls and turned
// into UTF-8, messages to a console written as UTF-16.
namespace exporter::program_system {

namespace {

struct LocalFree {
    void operator()(wchar_t** arguments) const { ::LocalFree(arguments); }
};

// The value of an environment variable as UTF-8, or nothing when it is not set.
std::optional<std::string> variable(const char* name) {
    const std::optional<std::wstring> wide_name = textio::native::wide_text(name);
    if (!wide_name) return std::nullopt;
    std::wstring value(64, L'\0');
    for (;;) {
        const DWORD size = ::GetEnvironmentVariableW(wide_name->c_str(), value.data(),
                                                     static_cast<DWORD>(value.size()));
        if (size == 0) {
            if (::GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
            return std::string();
        }
        if (size < value.size()) {
            value.resize(size);
            return textio::native::utf8_text(value);
        }
        value.resize(size);
    }
}

}  // namespace

std::vector<std::string> arguments(int, char**) {
    // The narrow argv holds the arguments in the ANSI code page, which cannot hold every name.
    int count = 0;
    const std::unique_ptr<wchar_t*, LocalFree> wide(
        ::CommandLineToArgvW(::GetCommandLineW(), &count));
    std::vector<std::string> result;
    if (!wide) return result;
    for (int index = 1; index < count; ++index) {
        result.push_back(textio::native::utf8_text(wide.get()[index]));
    }
    return result;
}

void use_binary_standard_output() {
    std::fflush(stdout);
    _setmode(_fileno(stdout), _O_BINARY);
}

void write_text(std::FILE* stream, std::string_view text) {
    // A console shows UTF-16 written to it as such; UTF-8 bytes it would show in its own code
    // page. Anything else (a file, a pipe) takes the UTF-8 bytes.
    const DWORD which = stream == stdout ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE;
    const HANDLE console = ::GetStdHandle(which);
    DWORD mode = 0;
    if (console != INVALID_HANDLE_VALUE && console != nullptr && ::GetConsoleMode(console, &mode)) {
        const std::optional<std::wstring> wide = textio::native::wide_text(text);
        if (wide) {
            std::fflush(stream);
            DWORD written = 0;
            ::WriteConsoleW(console, wide->data(), static_cast<DWORD>(wide->size()), &written,
                            nullptr);
            return;
        }
    }
    std::fwrite(text.data(), 1, text.size(), stream);
}

std::optional<std::string> default_log_path() {
    // The values are kept while the path is made from them.
    std::map<std::string, std::string> values;
    return exporter::default_windows_log_path([&values](const char* name) -> const char* {
        const std::optional<std::string> value = variable(name);
        if (!value) return nullptr;
        return (values[name] = *value).c_str();
    });
}

std::string_view default_log_variables() {
    return "PELIDOR_HOME and LOCALAPPDATA";
}

}  // namespace exporter::program_system
