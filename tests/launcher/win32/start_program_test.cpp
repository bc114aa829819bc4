/*
 * Checks that the launcher starts a program with no arguments and in the given working folder, and
 * that a program that cannot be found comes back as a failure naming its path. The program started
 * is the probe program built beside the tests, copied under the expected name; it writes its
 * argument count to probe.txt in the folder it starts in, so reading one file shows both where and
 * how it was started.
 */
#include "launcher/win32/start_program.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <string>
#include <variant>

#include "file_text.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;

// The stand-in for pelidor.exe, built beside the test program.
fs::path probe_program() {
    // launcher_folder returns a variant, and std::get throws when it holds anything but a wide
    // string, which fails the test rather than building a wrong path.
    const auto folder = launcher::launcher_folder();
    return fs::path(std::get<std::wstring>(folder)) / L"launcher_probe.exe";
}

GTEST_TEST(StartProgram, RunsTheProgramWithoutArgumentsInTheWorkingFolder) {
    struct Case {
        const char* what;
        const wchar_t* folder;
    };
    const Case cases[] = {
        {"a plain folder", L"PELIDOR"},
        {"a folder with blanks", L"My Programs\\PELIDOR"},
        {"a German user name", L"J\u00f6rg\\PELIDOR"},
        {"a Cyrillic user name",
         L"\u041f\u043e\u043b\u044c\u0437\u043e\u0432\u0430\u0442\u0435\u043b\u044c\\PELIDOR"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder temp;
        const fs::path folder = temp.path() / c.folder;
        fs::create_directories(folder);
        // The program installed under the same kind of name as the folder.
        const fs::path program = temp.path() / c.folder / L".." / L"pelidor.exe";
        fs::copy_file(probe_program(), program);

        auto started = launcher::start_program(program.wstring(), folder.wstring());

        const auto* process = std::get_if<launcher::UniqueHandle>(&started);
        ASSERT_TRUE(process) << "error " << std::get<launcher::Failure>(started).error;
        // Waiting for the process to end makes sure probe.txt is written before it is read.
        ASSERT_EQ(WaitForSingleObject(process->get(), INFINITE), WAIT_OBJECT_0);
        // "0" means the probe got no arguments beyond its own name.
        EXPECT_EQ(read_text(folder / L"probe.txt"), "0\n");
    }
}

GTEST_TEST(StartProgram, NamesAMissingProgram) {
    TempFolder temp;
    const fs::path program = temp.path() / L"pelidor.exe";

    const auto started = launcher::start_program(program.wstring(), temp.path().wstring());

    const auto* failure = std::get_if<launcher::Failure>(&started);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->path, program.wstring());
    // A zero error would leave the failure without the system's reason.
    EXPECT_NE(failure->error, 0u);
}

}  // namespace
