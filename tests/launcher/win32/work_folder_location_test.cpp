#include "launcher/win32/work_folder_location.h"

#include <gtest/gtest.h>
#include <shlobj.h>
#include <windows.h>

#include <filesystem>
#include <optional>
#include <string>
#include <variant>

#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;

// Sets PELIDOR_HOME for one test and puts back what was there.
class HomeVariable {
  public:
    explicit HomeVariable(const wchar_t* value) {
        wchar_t old[32768];
        const DWORD length = GetEnvironmentVariableW(L"PELIDOR_HOME", old, 32768);
        if (length > 0) old_ = std::wstring(old, length);
        SetEnvironmentVariableW(L"PELIDOR_HOME", value);
    }
    ~HomeVariable() { SetEnvironmentVariableW(L"PELIDOR_HOME", old_ ? old_->c_str() : nullptr); }
    HomeVariable(const HomeVariable&) = delete;
    HomeVariable& operator=(const HomeVariable&) = delete;

  private:
    std::optional<std::wstring> old_;
};

// Makes `folder` the current folder for one test and goes back at its end, also when a check
// ends the test early (a folder that is current cannot be removed on Windows).
class CurrentFolder {
  public:
    explicit CurrentFolder(const fs::path& folder) : old_(fs::current_path()) {
        fs::current_path(folder);
    }
    ~CurrentFolder() { fs::current_path(old_); }
    CurrentFolder(const CurrentFolder&) = delete;
    CurrentFolder& operator=(const CurrentFolder&) = delete;

  private:
    fs::path old_;
};

std::wstring local_app_data() {
    PWSTR path = nullptr;
    EXPECT_EQ(SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, &path), S_OK);
    std::wstring folder(path);
    CoTaskMemFree(path);
    return folder;
}

GTEST_TEST(FindWorkFolder, TakesPelidorHomeElseTheUsersLocalApplicationData) {
    TempFolder temp;
    const CurrentFolder current(temp.path());
    struct Case {
        const char* what;
        const wchar_t* home;  // nullptr: not set
        std::wstring folder;
    };
    const Case cases[] = {
        {"not set", nullptr, local_app_data() + L"\\PELIDOR"},
        {"set but empty counts as not set", L"", local_app_data() + L"\\PELIDOR"},
        {"a full path is taken as it is", L"D:\\Training\\J\u00f6rg", L"D:\\Training\\J\u00f6rg"},
        {"a relative path is made full from the current folder", L"results\\PELIDOR",
         (temp.path() / L"results" / L"PELIDOR").wstring()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const HomeVariable home(c.home);

        const auto folder = launcher::find_work_folder();

        ASSERT_TRUE(std::holds_alternative<std::wstring>(folder));
        EXPECT_EQ(std::get<std::wstring>(folder), c.folder);
    }
}

}  // namespace
