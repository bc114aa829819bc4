#include "textio/temporary_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "scratch_folder.h"
#include "textio/file_write.h"
#include "textio/line_file.h"
#include "textio/native_file.h"

namespace {

namespace fs = std::filesystem;
namespace native = textio::native;
using Names = std::vector<std::string>;
using textio_testing::utf8_name;

// A fresh folder per test; the sweep is run on the files of one writer in it.
class TemporaryFileTest : public testing::Test {
  protected:
    std::string path(const std::string& name) const { return utf8_name(folder_ / name); }

    // A file whose last change was `age` ago.
    void make_file(const std::string& name, std::chrono::seconds age) const {
        textio_testing::write_bytes_at(folder_ / name, "200.000  (dist");
        fs::last_write_time(folder_ / name, fs::file_time_type::clock::now() - age);
    }

    // Holds an exclusive lock on the file the way its writer does, through a handle of its own,
    // until the end of the test.
    void hold_lock(const std::string& name) {
        native::Opened opened = native::open_to_probe(path(name));
        ASSERT_TRUE(opened.file.is_open());
        ASSERT_TRUE(native::lock_exclusively(opened.file.handle()));
        held_.push_back(std::move(opened.file));
    }

    Names folder_entries() const {
        Names names;
        for (const auto& entry : fs::directory_iterator(folder_)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    const textio_testing::ScratchFolder scratch_{"temporary_test_"};
    const fs::path folder_ = scratch_.path();
    std::vector<native::File> held_;
};

// True when someone holds a lock on the file: an exclusive lock of our own is refused.
bool is_locked(const std::string& path) {
    const native::Opened probe = native::open_to_probe(path);
    return probe.file.is_open() && !native::lock_exclusively(probe.file.handle());
}

constexpr std::chrono::seconds k_stale{150};
constexpr std::chrono::seconds k_young{40};

GTEST_TEST_F(TemporaryFileTest, SweepRemovesOnlyAbandonedStaleTemporariesOfItsOwnFile) {
    // Each writer sweeps the temporaries of its own file when it writes: the parameter file's
    // save and the log's append.
    struct Writer {
        const char* what;
        std::string file;
        void (*write)(const std::string& path);
    };
    const Writer writers[] = {
        {"a save of the parameter file", "pelidor.vvd",
         [](const std::string& path) {
             ASSERT_TRUE(textio::write_file_atomically(path, Names{"new"}).ok());
         }},
        {"an append to the log", "pelidor.rtr",
         [](const std::string& path) {
             ASSERT_TRUE(textio::append_record(path, "record", "HEADER").ok());
         }},
    };
    for (const Writer& writer : writers) {
        SCOPED_TRACE(writer.what);
        fs::remove_all(folder_);
        fs::create_directory(folder_);
        const std::string& file = writer.file;
        const std::string own_process = std::to_string(native::process_id());
        const std::string other = file == "pelidor.vvd" ? "pelidor.rtr" : "pelidor.vvd";
        struct Entry {
            const char* what;
            std::string name;
            std::chrono::seconds age;
            bool removed;
        };
        const Entry entries[] = {
            {"abandoned and stale", file + ".tmp4242.0", k_stale, true},
            {"named after a live process, but unlocked", file + ".tmp" + own_process + ".9",
             k_stale, true},
            {"locked by its writer", file + ".tmp4243.1", k_stale, false},
            {"too young to judge", file + ".tmp4244.2", k_young, false},
            {"dated in the future", file + ".tmp4244.3", -k_stale, false},
            {"another file's temporary", other + ".tmp4245.0", k_stale, false},
            {"no counter", file + ".tmp4246", k_stale, false},
            {"not a process number", file + ".tmpx.1", k_stale, false},
            {"something after the counter", file + ".tmp4247.1.bak", k_stale, false},
            {"another name ending alike", "x" + file + ".tmp4248.0", k_stale, false},
        };
        for (const Entry& entry : entries) make_file(entry.name, entry.age);
        hold_lock(file + ".tmp4243.1");
        // Things named like a temporary that are not files are no one's leftover. Where the
        // user may not make symbolic links (Windows without developer mode), there is none.
        fs::create_directory(folder_ / (file + ".tmp4249.0"));
        make_file("target", k_stale);
        std::error_code no_link;
        fs::create_symlink(folder_ / "target", folder_ / (file + ".tmp4250.0"), no_link);
        // Not every system lets a folder's time be set.
        std::error_code no_time;
        fs::last_write_time(folder_ / (file + ".tmp4249.0"),
                            fs::file_time_type::clock::now() - k_stale, no_time);

        writer.write(path(file));

        const Names left = folder_entries();
        for (const Entry& entry : entries) {
            SCOPED_TRACE(entry.what);
            EXPECT_EQ(std::count(left.begin(), left.end(), entry.name), entry.removed ? 0 : 1);
        }
        Names kept{file + ".tmp4249.0", "target"};
        if (!no_link) kept.push_back(file + ".tmp4250.0");
        for (const std::string& name : kept) {
            EXPECT_EQ(std::count(left.begin(), left.end(), name), 1) << name;
        }
        EXPECT_TRUE(fs::exists(folder_ / file));
        held_.clear();
    }
}

GTEST_TEST_F(TemporaryFileTest, ATemporaryIsLockedForAsLongAsItExists) {
    std::string name;
    {
        textio::TemporaryFile temporary(path("pelidor.vvd"));
        ASSERT_TRUE(temporary.created());
        name = temporary.name();
        EXPECT_EQ(textio_testing::path_of_utf8(name).parent_path(), folder_);
        EXPECT_TRUE(is_locked(name)) << "while it is written";
        ASSERT_EQ(temporary.close_handle(), 0);
        EXPECT_TRUE(is_locked(name)) << "after its handle was closed";

        // Old enough to be swept, and still kept: its writer holds it.
        fs::last_write_time(textio_testing::path_of_utf8(name),
                            fs::file_time_type::clock::now() - k_stale);
        textio::remove_stale_temporaries(path("pelidor.vvd"));
        EXPECT_TRUE(fs::exists(textio_testing::path_of_utf8(name)));
    }
    EXPECT_FALSE(fs::exists(textio_testing::path_of_utf8(name)))
        << "a temporary that was not moved is removed at the end";
    EXPECT_TRUE(folder_entries().empty());
}

GTEST_TEST_F(TemporaryFileTest, AMovedTemporaryLeavesItsFinalFile) {
    {
        textio::TemporaryFile temporary(path("pelidor.vvd"));
        ASSERT_TRUE(temporary.created());
        ASSERT_EQ(textio::write_to_file(temporary.handle(), "x").count, 1u);
        ASSERT_EQ(temporary.close_handle(), 0);
        ASSERT_EQ(native::replace(temporary.name(), path("pelidor.vvd")), 0);
        temporary.moved();
    }
    EXPECT_EQ(folder_entries(), Names{"pelidor.vvd"});
    EXPECT_FALSE(is_locked(path("pelidor.vvd"))) << "the lock goes with the temporary";
}

GTEST_TEST_F(TemporaryFileTest, ATemporaryThatCannotBeCreatedSaysWhy) {
    textio::TemporaryFile temporary(path("missing/pelidor.vvd"));
    EXPECT_FALSE(temporary.created());
    EXPECT_EQ(native::classify(temporary.create_error()), native::ErrorClass::not_found);
    EXPECT_EQ(temporary.handle(), native::k_no_handle);
}

}  // namespace
