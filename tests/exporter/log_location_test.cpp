/*
 * Tests default_log_path and default_windows_log_path. Each gets a lookup lambda in place of the
 * process environment, and every case supplies its own variables in a map. The cases cover which
 * variable is used first, empty values counting as unset, a relative folder staying relative, and
 * nullopt when nothing usable is set.
 */
#include "exporter/log_location.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

namespace {

// POSIX order: PELIDOR_HOME, then XDG_DATA_HOME, then HOME, each with its own subfolder added
// before the file name.
GTEST_TEST(LogLocation, IsTheLauncherWorkingFolder) {
    struct Case {
        const char* what;
        std::map<std::string, std::string> variables;
        std::optional<std::string> path;
    };
    const Case cases[] = {
        {"PELIDOR_HOME first",
         {{"PELIDOR_HOME", "/p"}, {"XDG_DATA_HOME", "/x"}, {"HOME", "/h"}},
         "/p/pelidor.rtr"},
        {"then XDG_DATA_HOME", {{"XDG_DATA_HOME", "/x"}, {"HOME", "/h"}}, "/x/pelidor/pelidor.rtr"},
        {"then the home folder", {{"HOME", "/h"}}, "/h/.local/share/pelidor/pelidor.rtr"},
        {"an empty variable counts as unset",
         {{"PELIDOR_HOME", ""}, {"XDG_DATA_HOME", ""}, {"HOME", "/h"}},
         "/h/.local/share/pelidor/pelidor.rtr"},
        {"a relative PELIDOR_HOME stays relative", {{"PELIDOR_HOME", "work"}}, "work/pelidor.rtr"},
        {"nothing set", {}, std::nullopt},
        {"only an empty HOME", {{"HOME", ""}}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Returns nullptr for a name the case does not set. Otherwise it returns a pointer into
        // the case's own string, which stays valid while c is in use.
        const auto lookup = [&c](const char* name) -> const char* {
            const auto found = c.variables.find(name);
            return found == c.variables.end() ? nullptr : found->second.c_str();
        };
        EXPECT_EQ(exporter::default_log_path(lookup), c.path);
    }
}

// The Windows variant reads PELIDOR_HOME, then LOCALAPPDATA. It joins with backslashes and ignores
// HOME and XDG_DATA_HOME.
GTEST_TEST(LogLocation, OnWindowsIsTheLocalApplicationDataFolder) {
    struct Case {
        const char* what;
        std::map<std::string, std::string> variables;
        std::optional<std::string> path;
    };
    const Case cases[] = {
        {"PELIDOR_HOME first",
         {{"PELIDOR_HOME", "D:\\Training"}, {"LOCALAPPDATA", "C:\\Users\\Jörg\\AppData\\Local"}},
         "D:\\Training\\pelidor.rtr"},
        {"then the local application data, named in any script",
         {{"LOCALAPPDATA", "C:\\Users\\Jörg\\AppData\\Local"}},
         "C:\\Users\\Jörg\\AppData\\Local\\PELIDOR\\pelidor.rtr"},
        {"an empty variable counts as unset",
         {{"PELIDOR_HOME", ""}, {"LOCALAPPDATA", "C:\\L"}},
         "C:\\L\\PELIDOR\\pelidor.rtr"},
        {"the POSIX variables do not count",
         {{"HOME", "/h"}, {"XDG_DATA_HOME", "/x"}},
         std::nullopt},
        {"nothing set", {}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto lookup = [&c](const char* name) -> const char* {
            const auto found = c.variables.find(name);
            return found == c.variables.end() ? nullptr : found->second.c_str();
        };
        EXPECT_EQ(exporter::default_windows_log_path(lookup), c.path);
    }
}

}  // namespace
