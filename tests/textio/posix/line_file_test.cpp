#include "textio/line_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "../scratch_folder.h"

// The cases of the file layer that only POSIX systems have: permission bits and a limit on the
// size of the files a process writes.
namespace {

namespace fs = std::filesystem;
using textio::IoErrorKind;
using Lines = std::vector<std::string>;

class LineFilePosixTest : public testing::Test {
  protected:
    const textio_testing::ScratchFolder scratch_{"textio_posix_test_"};
    const fs::path folder_ = scratch_.path();
};

GTEST_TEST_F(LineFilePosixTest, WriteKeepsThePermissionsOfTheReplacedFile) {
    const fs::path file = folder_ / "pelidor.vvd";
    textio_testing::write_bytes_at(file, "old\r\n");
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_TRUE(textio::write_file_atomically(file.string(), Lines{"new"}).ok());
    EXPECT_EQ(fs::status(file).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// Writes a file too big for the process's file size limit over an existing one. Returns 0 when
// the write fails and leaves the old file and nothing else, else a code naming what went wrong.
int write_beyond_the_size_limit(const fs::path& folder) {
    const fs::path file = folder / "pelidor.vvd";
    textio_testing::write_bytes_at(file, "old\r\n");
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{1000, 1000};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 10;

    const Lines lines(100, std::string(100, 'n'));
    const textio::IoStatus status = textio::write_file_atomically(file.string(), lines);
    if (status.ok()) return 1;
    if (status.error() != IoErrorKind::write_error) return 2;
    if (std::distance(fs::directory_iterator(folder), fs::directory_iterator()) != 1) return 3;
    return textio_testing::bytes_at(file) == "old\r\n" ? 0 : 4;
}

GTEST_TEST_F(LineFilePosixTest, WriteErrorLeavesTheOldFileAndNoTemporary) {
    // The size limit would hold for the whole test program: run it in a child process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(write_beyond_the_size_limit(folder_)), testing::ExitedWithCode(0), "");
}

}  // namespace
