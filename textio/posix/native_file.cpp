/*
 * Implements the portable file layer with POSIX descriptors and errno: a Handle is cast to an int
 * descriptor, failures carry errno, and each read, write and sync retries when a signal interrupts
 * it. Opening helpers wrap descriptors in File so they close at the end of their scope, and the
 * status calls turn a struct stat into FileStatus. A new file gets its name through a hard link,
 * so the temporary name stays for its owner to remove, and locks are flock locks. system_sync sits
 * outside native, where file_sync.h declares it.
 */
#include "textio/native_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

#include "textio/file_sync.h"

// The file layer on POSIX: descriptors, errno, flock and link.
namespace textio::native {

namespace {

int descriptor_of(Handle handle) {
    return static_cast<int>(handle);
}

// A negative descriptor means failure, so errno is read here before any other call can change it.
Opened opened(int descriptor) {
    if (descriptor < 0) return {File(), errno};
    return {File(descriptor), 0};
}

// Refuses a folder, which an O_RDONLY open can return, with EISDIR so classify reports is_folder;
// the descriptor closes as result leaves scope. Devices and other special files pass.
Opened opened_regular_or_special(int descriptor) {
    Opened result = opened(descriptor);
    if (!result.file.is_open()) return result;
    struct stat status {};
    if (::fstat(descriptor, &status) != 0) return {File(), errno};
    if (S_ISDIR(status.st_mode)) return {File(), EISDIR};
    return result;
}

FileStatus status_from(const struct stat& status) {
    FileStatus result;
    result.regular = S_ISREG(status.st_mode);
    result.folder = S_ISDIR(status.st_mode);
    result.size = static_cast<std::uint64_t>(status.st_size);
    // Seconds and nanoseconds are added, then cast to the clock's own tick.
    result.modified = std::chrono::system_clock::time_point(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(
            std::chrono::seconds(status.st_mtim.tv_sec) +
            std::chrono::nanoseconds(status.st_mtim.tv_nsec)));
    result.identity = {static_cast<std::uint64_t>(status.st_dev),
                       static_cast<std::uint64_t>(status.st_ino)};
    return result;
}

}  // namespace

// ENOTDIR counts as not_found, since a part of the path that is not a folder means the name cannot
// exist; EROFS counts as access_denied.
ErrorClass classify(SystemError error) {
    switch (error) {
        case ENOENT:
        case ENOTDIR:
            return ErrorClass::not_found;
        case EACCES:
        case EPERM:
        case EROFS:
            return ErrorClass::access_denied;
        case EEXIST:
            return ErrorClass::already_exists;
        case EISDIR:
            return ErrorClass::is_folder;
        // Where both errno names have one value, the guard keeps a duplicate case label out.
        case ENOTSUP:
#if EOPNOTSUPP != ENOTSUP
        case EOPNOTSUPP:
#endif
            return ErrorClass::not_supported;
        default:
            return ErrorClass::other;
    }
}

SystemError input_output_error() {
    return EIO;
}

// fsync and fdatasync give these for a descriptor that cannot be synced, such as a pipe or a
// special file.
bool cannot_be_synced(SystemError error) {
    return error == EINVAL || error == EROFS;
}

SystemError close_handle(Handle handle) {
    return ::close(descriptor_of(handle)) == 0 ? 0 : errno;
}

Opened open_for_reading(const std::string& name) {
    return opened_regular_or_special(::open(name.c_str(), O_RDONLY | O_CLOEXEC));
}

Opened open_for_appending(const std::string& name) {
    // Opened for reading too, to look at the last byte; a write-only file is still appended.
    int descriptor = ::open(name.c_str(), O_RDWR | O_APPEND | O_CLOEXEC);
    // Only a permission refusal retries write-only; any other failure keeps the first open's
    // errno.
    if (descriptor < 0 && errno == EACCES) {
        descriptor = ::open(name.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    }
    return opened(descriptor);
}

Opened create_new(const std::string& name) {
    // O_EXCL fails with EEXIST when the name is taken; the 0666 mode is reduced by the umask.
    return opened(::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
}

Opened open_to_probe(const std::string& name) {
    // For writing: where locks go over the network, an exclusive one needs it.
    return opened(::open(name.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
}

// An empty folder, as split_name gives for a bare name, means the working folder.
Opened open_folder(const std::string& folder) {
    const std::string name = folder.empty() ? std::string(".") : folder;
    return opened(::open(name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

File locking_handle(Handle file, const std::string&) {
    // A second descriptor of the same open file: the flock stays while either is open.
    const int descriptor = ::fcntl(descriptor_of(file), F_DUPFD_CLOEXEC, 0);
    if (descriptor < 0) return File();
    File lock(descriptor);
    lock_exclusively(lock.handle());
    return lock;
}

// A count of 0 is the end of the file and returns as success.
Transfer read_some(Handle handle, std::span<char> buffer) {
    for (;;) {
        const ssize_t count = ::read(descriptor_of(handle), buffer.data(), buffer.size());
        if (count >= 0) return {0, static_cast<std::size_t>(count)};
        if (errno != EINTR) return {errno, 0};
    }
}

// pread leaves the descriptor's offset alone, so reading the last byte does not move where
// read_some reads next.
Transfer read_at(Handle handle, std::uint64_t offset, std::span<char> buffer) {
    for (;;) {
        const ssize_t count = ::pread(descriptor_of(handle), buffer.data(), buffer.size(),
                                      static_cast<off_t>(offset));
        if (count >= 0) return {0, static_cast<std::size_t>(count)};
        if (errno != EINTR) return {errno, 0};
    }
}

// A short count is returned as it is; write_all in the file layer loops for the rest.
Transfer system_write(Handle handle, std::string_view bytes) {
    for (;;) {
        const ssize_t count = ::write(descriptor_of(handle), bytes.data(), bytes.size());
        if (count >= 0) return {0, static_cast<std::size_t>(count)};
        if (errno != EINTR) return {errno, 0};
    }
}

std::optional<FileStatus> status_of(Handle handle) {
    struct stat status {};
    if (::fstat(descriptor_of(handle), &status) != 0) return std::nullopt;
    return status_from(status);
}

// lstat reports a symbolic link itself, never the file it points to.
std::optional<FileStatus> status_of_name(const std::string& name) {
    struct stat status {};
    if (::lstat(name.c_str(), &status) != 0) return std::nullopt;
    return status_from(status);
}

std::optional<FileStatus> status_of_target(const std::string& name) {
    struct stat status {};
    if (::stat(name.c_str(), &status) != 0) return std::nullopt;
    return status_from(status);
}

// LOCK_NB makes a lock held elsewhere fail at once instead of waiting.
bool lock_exclusively(Handle handle) {
    return ::flock(descriptor_of(handle), LOCK_EX | LOCK_NB) == 0;
}

SystemError cut_back(Handle appended, const std::string&, std::uint64_t, std::size_t written) {
    // Nothing written leaves nothing to take back.
    if (written == 0) return 0;
    // The descriptor's offset is the end of its own write, whatever others appended before it.
    const int descriptor = descriptor_of(appended);
    const off_t end_of_ours = ::lseek(descriptor, 0, SEEK_CUR);
    struct stat status {};
    if (end_of_ours < 0 || ::fstat(descriptor, &status) != 0) return errno;
    // A size past our end means another writer appended after us, so nothing is cut. Example:
    // written 20, offset 120, size 120 cuts to 100; size 150 cuts nothing.
    if (status.st_size != end_of_ours) return 0;
    return ::ftruncate(descriptor, end_of_ours - static_cast<off_t>(written)) == 0 ? 0 : errno;
}

// rename replaces an existing target in one step.
SystemError replace(const std::string& from, const std::string& to) {
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

Naming name_new_file(const std::string& temporary, const std::string& name) {
    // A link fails when the name exists, and leaves the temporary's name to be removed by its
    // owner.
    if (::link(temporary.c_str(), name.c_str()) == 0) return {0, true};
    // temporary_kept is true on both returns, since link never removes the temporary name.
    const int error = errno;
    // A file system without hard links refuses with EPERM (FAT) or ENOTSUP.
    return {error == EPERM ? ENOTSUP : error, true};
}

SystemError remove_file(const std::string& name) {
    return ::unlink(name.c_str()) == 0 ? 0 : errno;
}

// Only a regular file's permission and special bits are copied; without one, the temporary keeps
// the mode it was created with.
void copy_permissions(const std::string& name, Handle file) {
    struct stat status {};
    if (::stat(name.c_str(), &status) == 0 && S_ISREG(status.st_mode)) {
        ::fchmod(descriptor_of(file), status.st_mode & 07777);
    }
}

std::uint64_t process_id() {
    return static_cast<std::uint64_t>(::getpid());
}

// A slash at the start keeps "/" as the folder: "/log" gives "/" and "log", "a/b" gives "a" and
// "b".
NameParts split_name(const std::string& name) {
    const size_t slash = name.rfind('/');
    if (slash == std::string::npos) return {"", name};
    return {name.substr(0, slash == 0 ? 1 : slash), name.substr(slash + 1)};
}

// A slash is added only when the folder lacks one, so "/" and "x" give "/x".
std::string joined_name(const std::string& folder, const std::string& file) {
    if (folder.empty()) return file;
    return folder.back() == '/' ? folder + file : folder + "/" + file;
}

// A folder that cannot be opened yields no names; the unique_ptr closes the stream on every
// return.
std::vector<std::string> names_in_folder(const std::string& folder) {
    std::vector<std::string> names;
    const std::unique_ptr<DIR, int (*)(DIR*)> directory(
        ::opendir(folder.empty() ? "." : folder.c_str()), ::closedir);
    if (!directory) return names;
    while (const dirent* entry = ::readdir(directory.get())) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..") names.emplace_back(name);
    }
    return names;
}

}  // namespace textio::native

namespace textio {

// fdatasync serves file_data; whole_file and folder get fsync. Any error but EINTR is returned as
// errno.
int system_sync(native::Handle handle, SyncTarget target) {
    const int descriptor = static_cast<int>(handle);
    for (;;) {
        const int result =
            target == SyncTarget::file_data ? ::fdatasync(descriptor) : ::fsync(descriptor);
        if (result == 0) return 0;
        if (errno != EINTR) return errno;
    }
}

}  // namespace textio
