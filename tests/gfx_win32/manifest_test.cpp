// The resources embedded in the program: the manifest that declares per-monitor DPI awareness
// (v2) and the icon. Wine treats every process as per-monitor aware, so no screenshot would
// notice a manifest that is missing or says otherwise; this reads it from the program itself.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace {

// The program built beside this test, found from this test program's own folder.
std::wstring program_path() {
    wchar_t own[MAX_PATH]{};
    GetModuleFileNameW(nullptr, own, MAX_PATH);
    std::wstring path(own);
    path.resize(path.find_last_of(L"\\/") + 1);
    for (const char c : std::string(PELIDOR_PROGRAM_FROM_TESTS)) path += c == '/' ? L'\\' : c;
    return path;
}

class ProgramResources : public testing::Test {
  protected:
    void SetUp() override {
        module_ = LoadLibraryExW(program_path().c_str(), nullptr,
                                 LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
        ASSERT_NE(module_, nullptr) << "the program is not beside the tests";
    }
    void TearDown() override {
        if (module_) FreeLibrary(module_);
    }

    std::string resource(LPCWSTR type, int id) const {
        const HRSRC found = FindResourceW(module_, MAKEINTRESOURCEW(id), type);
        if (!found) return {};
        const HGLOBAL loaded = LoadResource(module_, found);
        const auto* data = static_cast<const char*>(LockResource(loaded));
        return std::string(data, SizeofResource(module_, found));
    }

    HMODULE module_ = nullptr;
};

// The text of the element's first occurrence, without its attributes; empty when missing.
std::string element_text(const std::string& xml, const std::string& name) {
    const std::size_t open = xml.find("<" + name);
    if (open == std::string::npos) return {};
    const std::size_t start = xml.find('>', open) + 1;
    const std::size_t end = xml.find("</" + name, start);
    return end == std::string::npos ? std::string() : xml.substr(start, end - start);
}

GTEST_TEST_F(ProgramResources, ManifestDeclaresPerMonitorV2Awareness) {
    const std::string manifest = resource(RT_MANIFEST, 1);
    ASSERT_FALSE(manifest.empty()) << "no application manifest";
    // Windows takes the first value of the list it knows.
    std::string awareness = element_text(manifest, "dpiAwareness");
    awareness.erase(std::remove(awareness.begin(), awareness.end(), ' '), awareness.end());
    EXPECT_EQ(awareness.substr(0, awareness.find(',')), "PerMonitorV2");
    // Systems before Windows 10 1607 read this one.
    EXPECT_EQ(element_text(manifest, "dpiAware"), "true/pm");
    EXPECT_NE(manifest.find("Microsoft.Windows.Common-Controls"), std::string::npos);
}

GTEST_TEST_F(ProgramResources, IconHoldsEverySizeWindowsAsksFor) {
    const std::string group = resource(RT_GROUP_ICON, 1);
    ASSERT_GE(group.size(), 6u) << "no program icon";
    // GRPICONDIR: reserved, type, count; then 14-byte entries whose first byte is the width
    // (0 for 256).
    const auto count = static_cast<unsigned char>(group[4]);
    std::set<int> widths;
    for (int i = 0; i < count; ++i) {
        const auto width = static_cast<unsigned char>(group[6 + 14 * i]);
        widths.insert(width == 0 ? 256 : width);
    }
    EXPECT_EQ(widths, (std::set<int>{16, 24, 32, 48, 64, 256}));
}

}  // namespace
