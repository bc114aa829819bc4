/*
 * Checks how the launcher prepares the user's working folder: it makes the folder with any missing
 * parents, copies the default figure set into it when the folder has none, keeps a figure set and
 * other files already there, and reports a failure with the action, the path and the system error.
 * Each case builds its own Installation in a fresh temporary folder, so no case sees another's
 * files. prepare_work_folder returns a value that tests false on success and gives the failure
 * through -> otherwise.
 */
#include "launcher/win32/work_folder.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <string>

#include "file_text.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;

// CR LF line ends, so a copy that changed the line ends would not compare equal.
constexpr const char* k_default_figures = "default figures\r\n";

// An install folder with the default figure set, and a user's folder beside it.
struct Installation {
    TempFolder temp;
    // Members are initialised in declaration order, so temp must stay first: installed is built
    // from temp.path() and default_figure_set from installed.
    fs::path installed = temp.path() / L"Programs" / L"PELIDOR";
    fs::path default_figure_set = installed / L"pelidor.sym";
    Installation() {
        fs::create_directories(installed);
        write_text(default_figure_set, k_default_figures);
    }
};

GTEST_TEST(PrepareWorkFolder, MakesAMissingFolderWithTheDefaultFigureSet) {
    struct Case {
        const char* what;
        const wchar_t* folder;  // below the temporary folder
    };
    const Case cases[] = {
        {"one missing folder", L"PELIDOR"},
        {"missing parents too", L"Users\\someone\\AppData\\Local\\PELIDOR"},
        {"a trailing separator", L"PELIDOR\\"},
        {"forward slashes", L"AppData/Local/PELIDOR"},
        {"a German user name", L"Users\\J\u00f6rg\\PELIDOR"},
        {"a Cyrillic user name",
         L"Users\\\u041f\u043e\u043b\u044c\u0437\u043e\u0432\u0430\u0442\u0435\u043b\u044c\\"
         L"PELIDOR"},
        {"a Greek folder name", L"\u03a0\u0395\u039b\u0399\u0394\u039f\u03a1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Installation setup;
        // The case's path is appended as given, so its trailing separator or forward slashes reach
        // prepare_work_folder unchanged.
        const fs::path folder = setup.temp.path() / c.folder;

        const auto failure =
            launcher::prepare_work_folder(folder.wstring(), setup.default_figure_set.wstring());

        // The streamed message is evaluated only when the assertion fails, so failure->error is
        // read only when there is a failure.
        ASSERT_FALSE(failure) << "error " << failure->error;
        EXPECT_TRUE(fs::is_directory(folder));
        EXPECT_EQ(read_text(folder / L"pelidor.sym"), k_default_figures);
    }
}

GTEST_TEST(PrepareWorkFolder, NeverReplacesTheFigureSetInTheFolder) {
    struct Case {
        const char* what;
        bool prepared_before;  // the launcher ran once and the user then edited its copy
    };
    constexpr Case cases[] = {
        {"the user's own figure set in a folder of their own", false},
        {"the copy of an earlier start, edited since", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Installation setup;
        const fs::path folder = setup.temp.path() / L"PELIDOR";
        // This first run makes the launcher's own copy, which the user's edit below then replaces.
        if (c.prepared_before) {
            ASSERT_FALSE(launcher::prepare_work_folder(folder.wstring(),
                                                       setup.default_figure_set.wstring()));
        } else {
            fs::create_directories(folder);
        }
        write_text(folder / L"pelidor.sym", "my own figures\r\n");
        write_text(folder / L"pelidor.rtr", "my results\r\n");

        // The call must succeed on a folder that already has a figure set; the results file shows
        // that other files in the folder are kept as well.
        EXPECT_FALSE(
            launcher::prepare_work_folder(folder.wstring(), setup.default_figure_set.wstring()));

        EXPECT_EQ(read_text(folder / L"pelidor.sym"), "my own figures\r\n");
        EXPECT_EQ(read_text(folder / L"pelidor.rtr"), "my results\r\n");
    }
}

GTEST_TEST(PrepareWorkFolder, MakesTheFolderAgainAfterTheUserRemovedIt) {
    Installation setup;
    const fs::path folder = setup.temp.path() / L"PELIDOR";
    ASSERT_FALSE(
        launcher::prepare_work_folder(folder.wstring(), setup.default_figure_set.wstring()));
    // Only the user's folder goes; the installed default stays, so the next call has to make the
    // folder and copy the figure set from scratch.
    fs::remove_all(folder);

    EXPECT_FALSE(
        launcher::prepare_work_folder(folder.wstring(), setup.default_figure_set.wstring()));

    EXPECT_EQ(read_text(folder / L"pelidor.sym"), k_default_figures);
}

GTEST_TEST(PrepareWorkFolder, ReportsWhatFailedAndWhere) {
    Installation setup;
    // A file where the working folder should be.
    const fs::path occupied = setup.temp.path() / L"PELIDOR";
    // A plain file where the folder should be makes creating the folder fail.
    write_text(occupied, "not a folder");
    const auto failure =
        launcher::prepare_work_folder(occupied.wstring(), setup.default_figure_set.wstring());
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->action, L"make the working folder");
    EXPECT_EQ(failure->path, occupied.wstring());
    EXPECT_NE(failure->error, 0u);
    // The failed call must neither remove nor overwrite the file in the way.
    EXPECT_EQ(read_text(occupied), "not a folder");

    // An installation that lost its figure set: the folder is made, and the missing default
    // is named rather than a figure set left out in silence.
    const fs::path folder = setup.temp.path() / L"J\u00f6rg";
    // A default path that was never written, so the copy into the new folder fails.
    const fs::path missing = setup.installed / L"missing.sym";
    const auto no_default = launcher::prepare_work_folder(folder.wstring(), missing.wstring());
    ASSERT_TRUE(no_default);
    EXPECT_EQ(no_default->path, missing.wstring());
    // ERROR_FILE_NOT_FOUND is the Windows code for a missing file, cast to the type of the error
    // field.
    EXPECT_EQ(no_default->error, static_cast<unsigned long>(ERROR_FILE_NOT_FOUND));
    EXPECT_TRUE(fs::is_directory(folder));
    // The folder is still made before the copy fails, and no partial figure set is left in it.
    EXPECT_FALSE(fs::exists(folder / L"pelidor.sym"));
}

}  // namespace
