/*
 * Tests the textio line layer: LineReader splitting bytes into records, write_file_atomically
 * replacing a file through a temporary and a rename, and append_record adding one CR LF record to
 * a log, with a header only when it creates the file. Each test runs in a fresh scratch folder
 * owned by the fixture. The sync and write tests swap the layer's system calls through
 * ScopedSyncCall and ScopedWriteCall members of SyncWatch and FailingWrites, which record what was
 * on disk at each sync or fail chosen writes. They then check that a failure leaves the folder as
 * it was and that the next append lands whole.
 */
#include "textio/line_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "scratch_folder.h"
#include "textio/file_sync.h"
#include "textio/file_write.h"
#include "textio/native_file.h"

namespace {

namespace fs = std::filesystem;
namespace native = textio::native;
using textio::IoErrorKind;
using textio_testing::bytes_at;
using textio_testing::utf8_name;

// Each test works in a fresh folder of its own, removed afterwards.
class LineFileTest : public testing::Test {
  protected:
    // The name of a file in the folder, as the file layer takes it.
    std::string path(const std::string& name) const { return utf8_name(folder_ / name); }

    // Raw bytes, so a test can set up line endings and cut contents that the layer itself would
    // never write.
    void write_bytes(const std::string& name, const std::string& bytes) const {
        textio_testing::write_bytes_at(folder_ / name, bytes);
    }

    std::string read_bytes(const std::string& name) const { return bytes_at(folder_ / name); }

    // Sorted so comparisons do not depend on directory order; the tests use it to catch a
    // temporary file left behind.
    std::vector<std::string> folder_entries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    // Drains the reader until next_line gives nullopt; a reader that failed to open yields an
    // empty list.
    static std::vector<std::string> all_lines(textio::LineReader& reader) {
        std::vector<std::string> lines;
        while (auto line = reader.next_line()) lines.push_back(*line);
        return lines;
    }

    // scratch_ is declared before folder_, so it is constructed first and folder_ can read its
    // path.
    const textio_testing::ScratchFolder scratch_{"textio_test_"};
    const fs::path folder_ = scratch_.path();
};

using Lines = std::vector<std::string>;

// The records a reader must give for `bytes`: every CR LF, lone LF and lone CR ends one, and
// a last line without an ending is one too.
Lines expected_records(const std::string& bytes) {
    Lines lines;
    std::string current;
    // Tells whether bytes followed the last line end, so an unended last line counts as a record
    // but a file that ends on a line end adds no empty one.
    bool inside_line = false;
    for (size_t index = 0; index < bytes.size(); ++index) {
        const char c = bytes[index];
        if (c == '\r' || c == '\n') {
            lines.push_back(current);
            current.clear();
            inside_line = false;
            // A CR directly followed by LF is one line end; "a\r\r\nb" gives "a", "", "b" because
            // the first CR stands alone.
            if (c == '\r' && index + 1 < bytes.size() && bytes[index + 1] == '\n') ++index;
        } else {
            current += c;
            inside_line = true;
        }
    }
    if (inside_line) lines.push_back(current);
    return lines;
}

// ---- reading

GTEST_TEST_F(LineFileTest, ReadsRecordsWhateverTheLineEnds) {
    struct Case {
        const char* what;
        std::string bytes;
        Lines lines;
    };
    const Case cases[] = {
        {"CR LF", "200.000  (distance)\r\n 17.700\r\n", {"200.000  (distance)", " 17.700"}},
        {"LF only", "one\ntwo\n", {"one", "two"}},
        {"last line without an end", "one\r\ntwo", {"one", "two"}},
        {"CR only", "one\rtwo\r", {"one", "two"}},
        {"mixed endings", "a\r\nb\nc\rd", {"a", "b", "c", "d"}},
        {"empty lines are records", "\r\n\r\nx\r\n", {"", "", "x"}},
        {"CR then CR LF is two records", "a\r\r\nb", {"a", "", "b"}},
        {"LF CR is two line ends", "a\n\rb", {"a", "", "b"}},
        {"empty file", "", {}},
        {"one line end only", "\r\n", {""}},
        {"blanks are kept", "   \r\n  x  \r\n", {"   ", "  x  "}},
        {"NUL bytes are kept", std::string("a\0b\r\n", 5), {std::string("a\0b", 3)}},
    };
    // Every case rewrites the same file, so the reader sees only that case's bytes.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        write_bytes("file.txt", c.bytes);
        textio::LineReader reader(path("file.txt"));
        ASSERT_TRUE(reader.is_open());
        EXPECT_EQ(all_lines(reader), c.lines);
        // read_failed separates an I/O error from simply reaching the end.
        EXPECT_FALSE(reader.read_failed());
    }
}

GTEST_TEST_F(LineFileTest, LineEndSplitAcrossReadsIsOneLineEnd) {
    // The reader fetches the file in chunks; a CR LF whose two bytes fall into different chunks
    // must still end one record. Lines ending just before and on common chunk sizes cover it.
    for (const size_t length :
         {4095u, 4096u, 8191u, 16383u, 32767u, 65534u, 65535u, 65536u, 131071u, 262143u}) {
        SCOPED_TRACE(length);
        // With length 4095 the CR sits at offset 4095 and the LF at 4096, so a reader fetching
        // 4096-byte chunks would get them in different chunks.
        const std::string first(length, 'a');
        write_bytes("file.txt", first + "\r\nb\r\n");
        textio::LineReader reader(path("file.txt"));
        EXPECT_EQ(all_lines(reader), (Lines{first, "b"}));
    }
}

GTEST_TEST_F(LineFileTest, ReadsVeryLongLinesAndCutsOnlyBeyondTheLimit) {
    const std::string long_line(100'000, 'x');
    write_bytes("file.txt", "short\r\n" + long_line + "\r\nafter\r\n");
    {
        // Without a limit the 100,000 characters come back whole.
        textio::LineReader reader(path("file.txt"));
        EXPECT_EQ(all_lines(reader), (Lines{"short", long_line, "after"}));
    }
    {
        // The rest of a cut line is skipped, not taken as further records.
        textio::LineReader reader(path("file.txt"), 10);
        // With a limit of 10 the first ten characters are kept and the other 99,990 are dropped up
        // to the line end.
        EXPECT_EQ(all_lines(reader), (Lines{"short", std::string(10, 'x'), "after"}));
    }
}

GTEST_TEST_F(LineFileTest, ReadsBinaryGarbageLikeAnyOtherBytes) {
    // A fixed seed makes the random bytes the same on every run, so a failure can be repeated.
    std::mt19937 generator(20240611);
    std::uniform_int_distribution<int> byte(0, 255);
    // 300,000 bytes is longer than every line length probed in the split test above.
    for (const size_t size : {size_t{1}, size_t{1000}, size_t{300'000}}) {
        SCOPED_TRACE(size);
        std::string bytes(size, '\0');
        for (char& c : bytes) c = static_cast<char>(byte(generator));
        write_bytes("garbage.bin", bytes);
        textio::LineReader reader(path("garbage.bin"));
        ASSERT_TRUE(reader.is_open());
        // The expected split comes from expected_records, so any CR, LF or NUL bytes the generator
        // happens to produce are checked as well.
        EXPECT_EQ(all_lines(reader), expected_records(bytes));
    }
}

GTEST_TEST_F(LineFileTest, TellsWhyAFileCannotBeRead) {
    {
        textio::LineReader reader(path("missing.txt"));
        EXPECT_FALSE(reader.is_open());
        // A missing file is file_not_found, while a folder opens with open_failure; either way
        // next_line returns nullopt and does not fail.
        EXPECT_EQ(reader.open_error(), IoErrorKind::file_not_found);
        EXPECT_EQ(reader.next_line(), std::nullopt);
    }
    {
        fs::create_directory(path("folder"));
        textio::LineReader reader(path("folder"));
        EXPECT_FALSE(reader.is_open());
        EXPECT_EQ(reader.open_error(), IoErrorKind::open_failure);
        EXPECT_EQ(reader.next_line(), std::nullopt);
    }
}

GTEST_TEST_F(LineFileTest, StaysAtTheEndOnceReached) {
    write_bytes("file.txt", "only\r\n");
    textio::LineReader reader(path("file.txt"));
    EXPECT_EQ(reader.next_line(), "only");
    // Calls past the end keep returning nullopt and do not count as a read failure.
    EXPECT_EQ(reader.next_line(), std::nullopt);
    EXPECT_EQ(reader.next_line(), std::nullopt);
    EXPECT_FALSE(reader.read_failed());
}

// ---- replacing a whole file

GTEST_TEST_F(LineFileTest, WriteReplacesTheFileWithCrLfLines) {
    struct Case {
        const char* what;
        std::optional<std::string> old_bytes;
        Lines lines;
        std::string bytes;
    };
    const Case cases[] = {
        {"new file",
         std::nullopt,
         {"200.000  (distance in centimeters)", " 17.700"},
         "200.000  (distance in centimeters)\r\n 17.700\r\n"},
        {"longer old contents are gone", std::string(5000, 'o') + "\r\n", {"new"}, "new\r\n"},
        {"blank lines are kept", "old\r\n", {"", "   "}, "\r\n   \r\n"},
        {"no lines give an empty file", "old\r\n", {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Removed first so the "new file" case really starts without one after the earlier cases.
        fs::remove(path("pelidor.vvd"));
        if (c.old_bytes) write_bytes("pelidor.vvd", *c.old_bytes);
        const textio::IoStatus status = textio::write_file_atomically(path("pelidor.vvd"), c.lines);
        EXPECT_TRUE(status.ok());
        // Every line ends in CR LF, the last one too, and no lines give zero bytes.
        EXPECT_EQ(read_bytes("pelidor.vvd"), c.bytes);
        // Only the final name may remain, so the temporary was renamed or removed.
        EXPECT_EQ(folder_entries(), Lines{"pelidor.vvd"}) << "a temporary file was left behind";
    }
}

GTEST_TEST_F(LineFileTest, FailedWriteLeavesTheFolderAsItWas) {
    // A folder in the file's place cannot be replaced: the new text is written, then the
    // rename fails and the temporary file must go.
    fs::create_directory(path("pelidor.vvd"));
    write_bytes("pelidor.vvd/inside", "x");
    const textio::IoStatus occupied =
        textio::write_file_atomically(path("pelidor.vvd"), Lines{"a"});
    EXPECT_FALSE(occupied.ok());
    EXPECT_EQ(occupied.error(), IoErrorKind::write_error);
    // After the failed rename only the folder is left, so the temporary was removed.
    EXPECT_EQ(folder_entries(), Lines{"pelidor.vvd"});

    // A missing parent folder is reported as file_not_found rather than as a write error.
    const textio::IoStatus no_folder =
        textio::write_file_atomically(path("missing/pelidor.vvd"), Lines{"a"});
    EXPECT_FALSE(no_folder.ok());
    EXPECT_EQ(no_folder.error(), IoErrorKind::file_not_found);
}

// ---- appending log records

GTEST_TEST_F(LineFileTest, AppendWritesTheHeaderOnlyWhenItCreatesTheFile) {
    struct Case {
        const char* what;
        std::optional<std::string> old_bytes;
        std::string bytes;
    };
    const Case cases[] = {
        {"missing file is created with the header", std::nullopt, "HEADER\r\nrecord\r\n"},
        {"empty file gets no header", "", "record\r\n"},
        {"records are added at the end", "HEADER\r\nfirst\r\n", "HEADER\r\nfirst\r\nrecord\r\n"},
        {"a cut last line is ended first", "HEADER\r\nfir", "HEADER\r\nfir\r\nrecord\r\n"},
        {"a line ended by LF alone counts as ended", "HEADER\nfirst\n",
         "HEADER\nfirst\nrecord\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(path("pelidor.rtr"));
        if (c.old_bytes) write_bytes("pelidor.rtr", *c.old_bytes);
        // The header goes in only when the append creates the file: an empty existing file gets
        // none, a cut last line is ended with CR LF first, and an LF ending counts as ended, while
        // the new record still gets CR LF.
        EXPECT_TRUE(textio::append_record(path("pelidor.rtr"), "record", "HEADER").ok());
        EXPECT_EQ(read_bytes("pelidor.rtr"), c.bytes);
    }
}

GTEST_TEST_F(LineFileTest, LogKeepsRecordsInOrderAndRestartsWhenDeleted) {
    const std::string log = path("pelidor.rtr");
    ASSERT_TRUE(textio::append_record(log, "first", "HEADER").ok());
    ASSERT_TRUE(textio::append_record(log, "second", "HEADER").ok());
    // The same record appended twice is kept twice.
    ASSERT_TRUE(textio::append_record(log, "second", "HEADER").ok());
    EXPECT_EQ(read_bytes("pelidor.rtr"), "HEADER\r\nfirst\r\nsecond\r\nsecond\r\n");

    // After deletion the next append creates the file again, header included.
    fs::remove(log);
    ASSERT_TRUE(textio::append_record(log, "third", "HEADER").ok());
    EXPECT_EQ(read_bytes("pelidor.rtr"), "HEADER\r\nthird\r\n");
}

// Holds threads until all of them have arrived, then lets them go together. A mutex and a
// condition variable rather than std::barrier: the MinGW runtime's std::barrier waits on an
// atomic, which has no system wait to rest on there, and under Wine one run of this test was
// seen to leave a thread waiting for good.
class StartGate {
  public:
    explicit StartGate(int threads) : waiting_for_(threads) {}

    // Single use: the count is never raised again after it reaches zero.
    void arrive_and_wait() {
        std::unique_lock lock(mutex_);
        // The last thread to arrive brings the count to zero and wakes the rest; the others wait
        // with a predicate, so a spurious wakeup just checks again.
        if (--waiting_for_ == 0) {
            opened_.notify_all();
            return;
        }
        opened_.wait(lock, [this] { return waiting_for_ == 0; });
    }

  private:
    std::mutex mutex_;
    std::condition_variable opened_;
    int waiting_for_;
};

GTEST_TEST_F(LineFileTest, RacingWritersWriteOneHeaderAndWholeLines) {
    constexpr int writers = 4;
    for (int round = 0; round < 100; ++round) {
        SCOPED_TRACE(round);
        // A new log name each round, so every round races on creating the file and its header.
        const std::string log = path("race" + std::to_string(round) + ".rtr");
        StartGate start(writers);
        std::vector<std::thread> threads;
        // vector<int> rather than vector<bool>, which packs bits so that threads writing different
        // elements would touch the same bytes.
        std::vector<int> succeeded(writers, 0);
        for (int writer = 0; writer < writers; ++writer) {
            threads.emplace_back([&, writer] {
                const std::string record = "record of writer " + std::to_string(writer);
                // The record text is built before the gate, so the threads reach append_record as
                // close together as possible.
                start.arrive_and_wait();
                succeeded[writer] = textio::append_record(log, record, "HEADER").ok();
            });
        }
        for (auto& thread : threads) thread.join();
        EXPECT_EQ(succeeded, std::vector<int>(writers, 1));

        textio::LineReader reader(log);
        Lines lines = all_lines(reader);
        // One header and one line per writer; a second header or a torn line changes the count.
        ASSERT_EQ(lines.size(), size_t{writers + 1}) << testing::PrintToString(lines);
        EXPECT_EQ(lines.front(), "HEADER");
        lines.erase(lines.begin());
        // Writers may land in any order, so the lines are sorted; single-digit writer numbers sort
        // in writer order.
        std::sort(lines.begin(), lines.end());
        for (int writer = 0; writer < writers; ++writer) {
            EXPECT_EQ(lines[static_cast<size_t>(writer)],
                      "record of writer " + std::to_string(writer));
        }
    }
}

GTEST_TEST_F(LineFileTest, AppendReportsWhatStoppedIt) {
    fs::create_directory(path("folder"));
    struct Case {
        const char* what;
        std::string name;
        IoErrorKind error;
    };
    const Case cases[] = {
        {"folder missing", path("missing/pelidor.rtr"), IoErrorKind::file_not_found},
        {"a folder in the file's place", path("folder"), IoErrorKind::open_failure},
        {"device that is always full", "/dev/full", IoErrorKind::write_error},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Skipped where /dev/full does not exist.
        if (c.name == "/dev/full" && !fs::exists(c.name)) continue;  // not on every system
        const textio::IoStatus status = textio::append_record(c.name, "record", "HEADER");
        EXPECT_FALSE(status.ok());
        EXPECT_EQ(status.error(), c.error);
    }
    // Failed appends leave nothing new in the folder.
    EXPECT_EQ(folder_entries(), Lines{"folder"});
}

// ---- making writes durable

// What the file layer had done when it asked for a sync.
struct SyncSeen {
    textio::SyncTarget target;
    std::string synced_bytes;                // the synced file's; empty for a folder
    std::optional<std::string> named_bytes;  // the file under its final name, if any yet
    bool locked = false;                     // someone holds a lock on the synced file
    bool in_the_folder = false;              // the synced file or folder is the test's folder
    // Defaulted equality compares every field, so a test states the full expected picture of each
    // sync.
    bool operator==(const SyncSeen&) const = default;
};

// Lets gtest print a SyncSeen in failure messages, with the target as its integer value.
std::ostream& operator<<(std::ostream& out, const SyncSeen& seen) {
    return out << "{target " << static_cast<int>(seen.target) << ", synced \"" << seen.synced_bytes
               << "\", named " << (seen.named_bytes ? "\"" + *seen.named_bytes + "\"" : "none")
               << (seen.locked ? ", locked" : "") << (seen.in_the_folder ? ", here" : "") << "}";
}

// True when another handle holds a lock on the file: an exclusive one is refused.
bool is_locked(const fs::path& path) {
    // The probe tries an exclusive lock; a refusal means another handle holds one, and a file that
    // cannot be opened counts as unlocked.
    const native::Opened probe = native::open_to_probe(utf8_name(path));
    return probe.file.is_open() && !native::lock_exclusively(probe.file.handle());
}

// The entry of `folder` that is the file open as `handle`, if there is one.
std::optional<fs::path> entry_of(native::Handle handle, const fs::path& folder) {
    // Matches the handle's file identity against each entry, so a temporary is found under
    // whatever name it has; nullopt when the status fails or no entry is that file.
    const auto status = native::status_of(handle);
    if (!status) return std::nullopt;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const auto named = native::status_of_name(utf8_name(entry.path()));
        if (named && named->identity == status->identity) return entry.path();
    }
    return std::nullopt;
}

// True when the handle's identity is that of `folder`.
bool is_folder(native::Handle handle, const fs::path& folder) {
    const auto status = native::status_of(handle);
    const auto named = native::status_of_name(utf8_name(folder));
    return status && named && status->identity == named->identity;
}

// Records every sync of the file layer, then makes it, or fails it with an I/O error when its
// target is `failing`. `name` is the file being written, in `folder`.
class SyncWatch {
  public:
    SyncWatch(const fs::path& folder, const std::string& name,
              std::optional<textio::SyncTarget> failing = std::nullopt)
        : replaced_([this, folder, named = folder / name, failing](native::Handle handle,
                                                                   textio::SyncTarget target) {
              // Starts with only the target set; the rest is filled from what the disk shows at
              // this moment.
              SyncSeen seen{target, {}, std::nullopt, false, false};
              // A folder sync records only whether it is the test's folder; synced_bytes stays
              // empty.
              if (target == textio::SyncTarget::folder) {
                  seen.in_the_folder = is_folder(handle, folder);
              } else if (const auto synced = entry_of(handle, folder)) {
                  seen.in_the_folder = true;
                  seen.locked = is_locked(*synced);
                  seen.synced_bytes = bytes_at(*synced);
              }
              // What the final name holds at sync time tells a sync made before the rename or link
              // from one made after it.
              if (fs::is_regular_file(named)) seen.named_bytes = bytes_at(named);
              seen_.push_back(seen);
              // The failing target gets an I/O error without syncing; every other target reaches
              // the system sync.
              return target == failing ? native::input_output_error()
                                       : textio::system_sync(handle, target);
          }) {}

    const std::vector<SyncSeen>& seen() const { return seen_; }

  private:
    // Declared before replaced_, so it exists before the replacement is installed and outlives it
    // on destruction, since members are destroyed in reverse order.
    std::vector<SyncSeen> seen_;
    textio::ScopedSyncCall replaced_;
};

using textio::SyncTarget;

GTEST_TEST_F(LineFileTest, AnAppendedRecordIsSyncedBeforeTheAppendReturns) {
    struct Case {
        const char* what;
        std::optional<std::string> old_bytes;
        std::vector<SyncSeen> syncs;
    };
    const std::string created = "HEADER\r\nrecord\r\n";
    // An existing log gets one data sync with the record already under the final name and no lock;
    // a new log gets a whole-file sync of a locked temporary with no final name yet, then a folder
    // sync once the name holds the content.
    const Case cases[] = {
        {"a record added to the log: its data",
         "HEADER\r\nfirst\r\n",
         {{SyncTarget::file_data, "HEADER\r\nfirst\r\nrecord\r\n", "HEADER\r\nfirst\r\nrecord\r\n",
           false, true}}},
        {"after the line end of a cut line",
         "HEADER\r\nfir",
         {{SyncTarget::file_data, "HEADER\r\nfir\r\nrecord\r\n", "HEADER\r\nfir\r\nrecord\r\n",
           false, true}}},
        {"an empty log", "", {{SyncTarget::file_data, "record\r\n", "record\r\n", false, true}}},
        {"a new log: its locked temporary before the link, then the folder after it",
         std::nullopt,
         {{SyncTarget::whole_file, created, std::nullopt, true, true},
          {SyncTarget::folder, "", created, false, true}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(path("pelidor.rtr"));
        if (c.old_bytes) write_bytes("pelidor.rtr", *c.old_bytes);
        // Built after the setup write, so only the append's syncs are recorded; it is destroyed at
        // the end of each case.
        const SyncWatch watch(folder_, "pelidor.rtr");
        EXPECT_TRUE(textio::append_record(path("pelidor.rtr"), "record", "HEADER").ok());
        EXPECT_EQ(watch.seen(), c.syncs);
    }
}

GTEST_TEST_F(LineFileTest, AFailedSyncIsAFailedAppendAndLeavesTheLogAsItWas) {
    struct Case {
        const char* what;
        std::optional<std::string> old_bytes;
        SyncTarget failing;
    };
    const Case cases[] = {
        {"the record's sync", "HEADER\r\nfirst\r\n", SyncTarget::file_data},
        {"the record's sync, after a cut line", "HEADER\r\nfir", SyncTarget::file_data},
        {"the record's sync in an empty log", "", SyncTarget::file_data},
        {"a new log's sync", std::nullopt, SyncTarget::whole_file},
        {"a new log's folder sync", std::nullopt, SyncTarget::folder},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(path("pelidor.rtr"));
        if (c.old_bytes) write_bytes("pelidor.rtr", *c.old_bytes);
        {
            // Scoped so the real sync is back before the follow-up append.
            const SyncWatch watch(folder_, "pelidor.rtr", c.failing);
            const textio::IoStatus status =
                textio::append_record(path("pelidor.rtr"), "record", "HEADER");
            EXPECT_FALSE(status.ok());
            EXPECT_EQ(status.error(), IoErrorKind::write_error);
            ASSERT_FALSE(watch.seen().empty());
            // Nothing may be synced after the failing sync: the append stops there.
            EXPECT_EQ(watch.seen().back().target, c.failing) << "the failed sync was the last";
        }
        if (c.old_bytes) {
            EXPECT_EQ(read_bytes("pelidor.rtr"), *c.old_bytes);
            EXPECT_EQ(folder_entries(), Lines{"pelidor.rtr"});
        } else {
            EXPECT_TRUE(folder_entries().empty()) << "a log or its temporary stayed";
        }

        // Once the disk is well again, the next record goes in whole, where the failed one
        // would have.
        ASSERT_TRUE(textio::append_record(path("pelidor.rtr"), "record", "HEADER").ok());
        // A new log's follow-up append creates the file, so its expected prior bytes are the
        // header alone.
        const std::string old_bytes = c.old_bytes.value_or("HEADER\r\n");
        // A line end is expected only after old bytes that are neither empty nor end in LF:
        // "HEADER\r\nfir" becomes "HEADER\r\nfir\r\nrecord\r\n".
        const std::string line_end = old_bytes.ends_with('\n') || old_bytes.empty() ? "" : "\r\n";
        EXPECT_EQ(read_bytes("pelidor.rtr"), old_bytes + line_end + "record\r\n");
    }
}

GTEST_TEST_F(LineFileTest, AReplacementIsSyncedBeforeTheRenameAndTheFolderAfterIt) {
    write_bytes("pelidor.vvd", "old\r\n");
    const SyncWatch watch(folder_, "pelidor.vvd");
    ASSERT_TRUE(textio::write_file_atomically(path("pelidor.vvd"), Lines{"new"}).ok());
    // The temporary holds "new\r\n" under a lock while the final name still shows "old\r\n"; the
    // folder is synced after the rename.
    const std::vector<SyncSeen> expected = {
        {SyncTarget::whole_file, "new\r\n", "old\r\n", true, true},
        {SyncTarget::folder, "", "new\r\n", false, true},
    };
    EXPECT_EQ(watch.seen(), expected);
}

GTEST_TEST_F(LineFileTest, AReplacementThatCannotBeSyncedLeavesTheOldFile) {
    struct Case {
        const char* what;
        SyncTarget failing;
        bool ok;
        std::string bytes;
    };
    const Case cases[] = {
        {"the new text's sync fails: nothing is replaced", SyncTarget::whole_file, false,
         "old\r\n"},
        // The new text is whole on the disk under one of the two names by then.
        {"the folder's sync fails: the replacement stands", SyncTarget::folder, true, "new\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        write_bytes("pelidor.vvd", "old\r\n");
        const SyncWatch watch(folder_, "pelidor.vvd", c.failing);
        const textio::IoStatus status =
            textio::write_file_atomically(path("pelidor.vvd"), Lines{"new"});
        EXPECT_EQ(status.ok(), c.ok);
        if (!c.ok) {
            EXPECT_EQ(status.error(), IoErrorKind::write_error);
        }
        EXPECT_EQ(read_bytes("pelidor.vvd"), c.bytes);
        // Both ways only the final name is left, with no temporary.
        EXPECT_EQ(folder_entries(), Lines{"pelidor.vvd"});
    }
}

// ---- failing writes

// Lets the first `passing` writes of the file layer through; the next one takes only the first
// `part` bytes it is given (none when 0) and every later one fails with an I/O error.
class FailingWrites {
  public:
    FailingWrites(int passing, size_t part)
        : replaced_([this, passing, part](native::Handle handle, std::string_view bytes) {
              // Counts every write call, passing ones included.
              const int call = calls_++;
              if (call < passing) return native::system_write(handle, bytes);
              // Only the first call past `passing` writes a prefix and returns whatever that
              // system write gives.
              if (call == passing && part > 0) {
                  return native::system_write(handle,
                                              bytes.substr(0, std::min(part, bytes.size())));
              }
              // Every later call, and the first one when part is 0, fails with no bytes moved.
              return native::Transfer{native::input_output_error(), 0};
          }) {}

  private:
    // Declared before replaced_, so it is zero before any write can reach the replacement.
    int calls_ = 0;
    textio::ScopedWriteCall replaced_;
};

GTEST_TEST_F(LineFileTest, AFailedWriteIsAFailedAppendAndLeavesTheLogAsItWas) {
    struct Case {
        const char* what;
        std::optional<std::string> old_bytes;
        size_t part;  // bytes of the record that got in before the write failed
    };
    const Case cases[] = {
        {"the record's write fails at once", "HEADER\r\nfirst\r\n", 0},
        {"the record's write stops inside the record", "HEADER\r\nfirst\r\n", 3},
        {"the write after a cut line stops inside the record", "HEADER\r\nfir", 4},
        {"an empty log's write stops inside the record", "", 2},
        {"a new log's write stops inside the header", std::nullopt, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(folder_ / "pelidor.rtr");
        if (c.old_bytes) write_bytes("pelidor.rtr", *c.old_bytes);
        {
            // passing 0: the first write the layer makes is cut to c.part bytes, and every write
            // after it fails.
            const FailingWrites failing(0, c.part);
            const textio::IoStatus status =
                textio::append_record(path("pelidor.rtr"), "record", "HEADER");
            EXPECT_FALSE(status.ok());
            EXPECT_EQ(status.error(), IoErrorKind::write_error);
        }
        if (c.old_bytes) {
            EXPECT_EQ(read_bytes("pelidor.rtr"), *c.old_bytes) << "the piece was not cut back";
            EXPECT_EQ(folder_entries(), Lines{"pelidor.rtr"});
        } else {
            EXPECT_TRUE(folder_entries().empty()) << "a log or its temporary stayed";
        }

        // The real write call is back once `failing` is out of scope.
        ASSERT_TRUE(textio::append_record(path("pelidor.rtr"), "record", "HEADER").ok());
        const std::string old_bytes = c.old_bytes.value_or("HEADER\r\n");
        const std::string line_end = old_bytes.ends_with('\n') || old_bytes.empty() ? "" : "\r\n";
        EXPECT_EQ(read_bytes("pelidor.rtr"), old_bytes + line_end + "record\r\n");
    }
}

GTEST_TEST_F(LineFileTest, AReplacementThatCannotBeWrittenLeavesTheOldFile) {
    // 100 lines of 100 characters make 10,200 bytes with CR LF, so 5000 bytes is about half.
    const Lines long_text(100, std::string(100, 'n'));
    for (const size_t part : {size_t{0}, size_t{5000}}) {
        SCOPED_TRACE(part == 0 ? "nothing written" : "half of the new text written");
        write_bytes("pelidor.vvd", "old\r\n");
        {
            const FailingWrites failing(0, part);
            const textio::IoStatus status =
                textio::write_file_atomically(path("pelidor.vvd"), long_text);
            EXPECT_FALSE(status.ok());
            EXPECT_EQ(status.error(), IoErrorKind::write_error);
        }
        EXPECT_EQ(read_bytes("pelidor.vvd"), "old\r\n");
        EXPECT_EQ(folder_entries(), Lines{"pelidor.vvd"}) << "a temporary file was left behind";
    }
}

// ---- names beyond ASCII

GTEST_TEST_F(LineFileTest, AWorkingFolderNamedInAnyScriptIsWrittenAndSwept) {
    struct Case {
        const char* what;
        const char8_t* folder;
    };
    const Case cases[] = {
        {"a user named with an umlaut", u8"Jörg"},
        {"Cyrillic letters", u8"Пользователь"},
        {"both, one inside the other", u8"Jörg/Документы"},
    };
    const fs::path started_in = fs::current_path();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A path built from char8_t takes the name as UTF-8 on every platform.
        const fs::path folder = folder_ / fs::path(c.folder);
        fs::create_directories(folder);
        // A temporary a killed writer left there two minutes ago.
        textio_testing::write_bytes_at(folder / "pelidor.rtr.tmp4242.0", "HEADER\r\nrec");
        // Backdated two minutes so that it counts as left by a killed writer; the test expects it
        // gone after the writes.
        fs::last_write_time(folder / "pelidor.rtr.tmp4242.0",
                            fs::file_time_type::clock::now() - std::chrono::minutes(2));

        // Named with the whole path, and then, as the program names them, in the working folder.
        const std::string log = utf8_name(folder / "pelidor.rtr");
        ASSERT_TRUE(textio::append_record(log, "first", "HEADER").ok());
        ASSERT_TRUE(
            textio::write_file_atomically(utf8_name(folder / "pelidor.vvd"), Lines{"old"}).ok());
        fs::current_path(folder);
        // Results are kept in variables and the first folder is restored before any check, so a
        // failing EXPECT or ASSERT cannot leave the process in the test folder.
        const bool second = textio::append_record("pelidor.rtr", "second", "HEADER").ok();
        const bool replaced = textio::write_file_atomically("pelidor.vvd", Lines{"new"}).ok();
        textio::LineReader reader("pelidor.rtr");
        const Lines lines = all_lines(reader);
        fs::current_path(started_in);

        EXPECT_TRUE(second);
        EXPECT_TRUE(replaced);
        EXPECT_EQ(lines, (Lines{"HEADER", "first", "second"}));
        EXPECT_EQ(bytes_at(folder / "pelidor.vvd"), "new\r\n");
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) {
            // Only regular files are compared, each name as UTF-8 to match the expected names.
            if (entry.is_regular_file()) names.push_back(utf8_name(entry.path().filename()));
        }
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (Lines{"pelidor.rtr", "pelidor.vvd"})) << "the stale temporary stayed";
    }
}

}  // namespace
