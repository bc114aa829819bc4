#include "textio/line_file.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "../scratch_folder.h"

// The cases of the file layer that only Windows has: another program holding the file that a
// save replaces.
namespace {

namespace fs = std::filesystem;
using textio::IoErrorKind;
using textio_testing::bytes_at;
using textio_testing::utf8_name;
using Lines = std::vector<std::string>;

// Another program with the file open for reading, letting others read and write it but not
// delete or rename over it, as a viewer, a virus scanner or the search indexer may have it.
class Holder {
  public:
    explicit Holder(const fs::path& file)
        : handle_(::CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)) {}
    ~Holder() { let_go(); }
    Holder(const Holder&) = delete;
    Holder& operator=(const Holder&) = delete;

    bool holds() const { return handle_ != INVALID_HANDLE_VALUE; }
    void let_go() {
        if (handle_ != INVALID_HANDLE_VALUE) ::CloseHandle(handle_);
        handle_ = INVALID_HANDLE_VALUE;
    }

  private:
    HANDLE handle_;
};

class LineFileWin32Test : public testing::Test {
  protected:
    std::vector<std::string> folder_entries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_)) {
            names.push_back(utf8_name(entry.path().filename()));
        }
        return names;
    }

    const textio_testing::ScratchFolder scratch_{"textio_win32_test_"};
    const fs::path folder_ = scratch_.path();
    const fs::path file_ = folder_ / "pelidor.vvd";
};

GTEST_TEST_F(LineFileWin32Test, ASaveOverAFileHeldOpenGivesUpAndKeepsTheOldFile) {
    textio_testing::write_bytes_at(file_, "old\r\n");
    Holder holder(file_);
    ASSERT_TRUE(holder.holds());

    const textio::IoStatus status = textio::write_file_atomically(utf8_name(file_), Lines{"new"});
    EXPECT_FALSE(status.ok());
    EXPECT_EQ(status.error(), IoErrorKind::permission_denied);
    holder.let_go();
    EXPECT_EQ(bytes_at(file_), "old\r\n");
    EXPECT_EQ(folder_entries(), Lines{"pelidor.vvd"}) << "the temporary was left behind";
}

GTEST_TEST_F(LineFileWin32Test, ASaveWaitsForAHolderThatLetsGoSoon) {
    textio_testing::write_bytes_at(file_, "old\r\n");
    Holder holder(file_);
    ASSERT_TRUE(holder.holds());
    // The holder lets go well within the save's patience, while the save is trying.
    std::thread letting_go([&holder] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        holder.let_go();
    });

    const textio::IoStatus status = textio::write_file_atomically(utf8_name(file_), Lines{"new"});
    letting_go.join();
    EXPECT_TRUE(status.ok());
    EXPECT_EQ(bytes_at(file_), "new\r\n");
    EXPECT_EQ(folder_entries(), Lines{"pelidor.vvd"});
}

}  // namespace
