#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The narrow layer through which textio reaches the file system. Everything else in textio is
// the same on every system; this header has one implementation for POSIX (textio/posix/) and one
// for Win32 (textio/win32/). Names are UTF-8 text on both sides: only the Win32 implementation
// turns them into UTF-16, for the system's wide calls.
namespace textio::native {

// A file descriptor on POSIX, a HANDLE on Win32. k_no_handle is neither (it is also Win32's
// INVALID_HANDLE_VALUE).
using Handle = std::intptr_t;
inline constexpr Handle k_no_handle = -1;

// Why a call failed: errno on POSIX, GetLastError() on Win32. 0 is success.
using SystemError = int;

// The errors the portable code tells apart; everything else is `other`.
enum class ErrorClass { other, not_found, access_denied, already_exists, is_folder, not_supported };
ErrorClass classify(SystemError error);

// The error of a write or read that moved no bytes and gave no reason.
SystemError input_output_error();

// A sync that failed because the file or folder cannot be synced at all (a device, a pipe, a
// file system without it): there is nothing such a sync could have kept.
bool cannot_be_synced(SystemError error);

SystemError close_handle(Handle handle);

// One open handle, closed at the end of its scope.
class File {
  public:
    File() = default;
    explicit File(Handle handle) : handle_(handle) {}
    ~File() { close(); }
    File(File&& other) noexcept : handle_(std::exchange(other.handle_, k_no_handle)) {}
    File& operator=(File&& other) noexcept {
        if (this != &other) {
            close();
            handle_ = std::exchange(other.handle_, k_no_handle);
        }
        return *this;
    }
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    Handle handle() const { return handle_; }
    bool is_open() const { return handle_ != k_no_handle; }
    // Closes the handle now. Returns the error of a failed close, 0 otherwise.
    SystemError close() {
        const Handle handle = std::exchange(handle_, k_no_handle);
        return handle == k_no_handle ? 0 : close_handle(handle);
    }

  private:
    Handle handle_ = k_no_handle;
};

// An opened file, or why it could not be opened.
struct Opened {
    File file;
    SystemError error = 0;
};

// An existing file, for reading. A folder is refused (ErrorClass::is_folder).
Opened open_for_reading(const std::string& name);
// An existing file, for appending: every write lands whole at the end of the file, wherever
// other writers have moved it. Readable too where the file's permissions allow it.
Opened open_for_appending(const std::string& name);
// A new file, for writing: fails (already_exists) when the name is taken.
Opened create_new(const std::string& name);
// An existing file, opened to be checked and locked by the sweep of temporaries: for writing,
// without following a symbolic link, without waiting for anything.
Opened open_to_probe(const std::string& name);
// A folder, to be synced (SyncTarget::folder).
Opened open_folder(const std::string& folder);
// A second handle of the file `file` (named `name`) that holds an exclusive lock on it until it
// is closed, independently of `file` being closed. Not open when the file system has no locks.
File locking_handle(Handle file, const std::string& name);

// The outcome of a read or a write: the bytes moved, or the error that stopped it.
struct Transfer {
    SystemError error = 0;
    std::size_t count = 0;
};

// Reads what is there, up to the buffer's size, from the current position: 0 bytes at the end.
Transfer read_some(Handle handle, std::span<char> buffer);
// Reads at `offset`.
Transfer read_at(Handle handle, std::uint64_t offset, std::span<char> buffer);
// One write of the system; it may take fewer bytes than given. See textio/file_write.h for the
// call the file layer makes.
Transfer system_write(Handle handle, std::string_view bytes);

// What tells one file from another on one machine.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t index = 0;
    bool operator==(const FileIdentity&) const = default;
};

struct FileStatus {
    bool regular = false;  // a plain file: not a folder, a device, a link or another special file
    bool folder = false;
    std::uint64_t size = 0;
    std::chrono::system_clock::time_point modified;
    FileIdentity identity;
};

std::optional<FileStatus> status_of(Handle handle);
// The status of what the name names, a symbolic link itself rather than what it points to.
std::optional<FileStatus> status_of_name(const std::string& name);
// The status of the file the name leads to, through symbolic links.
std::optional<FileStatus> status_of_target(const std::string& name);

// Locks the whole file exclusively, at once or not at all. False when someone else holds a lock
// on it, and where the file system offers no locks. Locks are advisory on POSIX and mandatory on
// Win32, where the lock covers a byte far beyond any end of file, so that it stops no read or
// write of the contents.
bool lock_exclusively(Handle handle);

// Takes back the `written` bytes that a failed append put at the end of `name`, opened as
// `appended`, that was `size_before` bytes long before the append. The file is cut only while
// those bytes are still its end: when another writer appended after them, nothing is cut.
SystemError cut_back(Handle appended, const std::string& name, std::uint64_t size_before,
                     std::size_t written);

// Renames `from` over `to` in one step, replacing `to` if it exists.
SystemError replace(const std::string& from, const std::string& to);

// The outcome of naming a new file.
struct Naming {
    SystemError error = 0;
    bool temporary_kept = false;  // the file is still also under its temporary name
};
// Gives the complete file `temporary` the name `name`, in one step, unless `name` exists
// (already_exists). Where a second name cannot be made (not_supported), nothing changes.
Naming name_new_file(const std::string& temporary, const std::string& name);

SystemError remove_file(const std::string& name);

// Gives `file` the permissions of the file `name`, where the system keeps them per file.
void copy_permissions(const std::string& name, Handle file);

std::uint64_t process_id();

// A name split at its last folder separator: `folder` is empty for a name without one.
struct NameParts {
    std::string folder;
    std::string file;
};
NameParts split_name(const std::string& name);
// `file` inside `folder`; `folder` empty is the working folder.
std::string joined_name(const std::string& folder, const std::string& file);
// The names of the entries of `folder` (the working folder when empty), without "." and "..".
std::vector<std::string> names_in_folder(const std::string& folder);

}  // namespace textio::native
