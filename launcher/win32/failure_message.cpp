/*
 * Builds the launcher's failure text from the action, the path and the system's description of the
 * error code, which FormatMessageW supplies and a plain fallback replaces when it gives none.
 */
#include "launcher/win32/failure_message.h"

#include <windows.h>

#include <memory>

namespace launcher {
namespace {

struct LocalMemoryFree {
    void operator()(wchar_t* text) const { LocalFree(text); }
};

// The system's description of an error code, in the user's language.
std::wstring system_reason(unsigned long error) {
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    // Owns the buffer FormatMessageW allocated, freeing it with LocalFree on return.
    const std::unique_ptr<wchar_t, LocalMemoryFree> owned(text);
    std::wstring reason = length > 0 ? std::wstring(text, length) : std::wstring();
    while (!reason.empty() && (reason.back() == L'\n' || reason.back() == L'\r')) reason.pop_back();
    // When the system has no words for a code, error 5000 shows as "Error 5000."
    if (reason.empty()) reason = L"Error " + std::to_wstring(error) + L".";
    return reason;
}

}  // namespace

std::wstring failure_message(const Failure& failure) {
    return L"PELIDOR could not " + failure.action + L"\n\n" + failure.path + L"\n\n" +
           system_reason(failure.error);
}

}  // namespace launcher
