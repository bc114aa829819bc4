// pelidor-start.exe, what the Start-menu entry runs: it makes the user's working folder with the
// default figure set when it is missing and starts pelidor.exe there, then ends. A shortcut alone
// cannot do this: one whose working folder is missing starts the program in another folder.
#include <windows.h>

#include <variant>

#include "launcher/win32/failure_message.h"
#include "launcher/win32/start_program.h"
#include "launcher/win32/work_folder.h"
#include "launcher/win32/work_folder_location.h"

namespace {

int report(const launcher::Failure& failure) {
    MessageBoxW(nullptr, launcher::failure_message(failure).c_str(), L"PELIDOR",
                MB_OK | MB_ICONERROR);
    return 1;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    const auto installed = launcher::launcher_folder();
    if (const auto* failure = std::get_if<launcher::Failure>(&installed)) return report(*failure);
    const auto work = launcher::find_work_folder();
    if (const auto* failure = std::get_if<launcher::Failure>(&work)) return report(*failure);

    const std::wstring& program_folder = std::get<std::wstring>(installed);
    const std::wstring& folder = std::get<std::wstring>(work);
    if (const auto failure = launcher::prepare_work_folder(
            folder, program_folder + L"\\" + launcher::k_figure_set_name)) {
        return report(*failure);
    }
    const auto started = launcher::start_program(program_folder + L"\\pelidor.exe", folder);
    if (const auto* failure = std::get_if<launcher::Failure>(&started)) return report(*failure);
    return 0;
}
