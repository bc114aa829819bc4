#include "textio/native_file.h"

#include <windows.h>

#include <algorithm>
#include <memory>
#include <type_traits>

#include "textio/file_sync.h"
#include "textio/win32/wide_text.h"

// The file layer on Win32: every name goes to the system's wide calls as UTF-16, every handle
// shares reading, writing and deleting (so that a sweep can check and remove a temporary while
// its writer still has it open, and a temporary can be renamed while its lock is held), and
// every failure is a GetLastError() number.
namespace textio::native {

namespace {

constexpr DWORD k_share_all = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Windows refuses to replace a file that another program holds open without letting others
// delete it: a reader, a virus scanner, the search indexer. Those let go within moments, so a
// replace is tried again for this long before it is given up.
constexpr auto k_replace_patience = std::chrono::seconds(2);
constexpr DWORD k_replace_retry_ms = 20;

// The bytes the locks cover: the lock of a temporary, and the one appenders take turns with.
// Win32 locks are mandatory: a lock on the contents would stop the writer's own writes through
// its other handle, and every reader. No file reaches these offsets.
constexpr DWORD k_lock_offset_high = 0xFFFFFFFF;
constexpr DWORD k_temporary_lock_offset = 0;
constexpr DWORD k_append_lock_offset = 1;

// How long an appender waits for its turn before it appends anyway.
constexpr auto k_append_patience = std::chrono::seconds(2);
constexpr DWORD k_append_retry_ms = 1;

bool lock_byte(HANDLE handle, DWORD offset) {
    OVERLAPPED range{};
    range.Offset = offset;
    range.OffsetHigh = k_lock_offset_high;
    return ::LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                        &range) != 0;
}

// Makes the appenders of one file take turns, from before one looks at the file's end until
// its handle is closed. Windows itself puts each write of an append handle at the end in one
// piece; an emulation may not (Wine finds the end and then writes, and two appenders can put
// their records at the same place), and there only the turns keep every record. A turn that
// does not come within k_append_patience (a writer stopped while it held it) is not waited for.
void wait_for_turn_to_append(HANDLE handle) {
    const auto deadline = std::chrono::steady_clock::now() + k_append_patience;
    while (!lock_byte(handle, k_append_lock_offset) && ::GetLastError() == ERROR_LOCK_VIOLATION &&
           std::chrono::steady_clock::now() < deadline) {
        ::Sleep(k_append_retry_ms);
    }
}

HANDLE system_handle(Handle handle) {
    return reinterpret_cast<HANDLE>(handle);
}

SystemError last_error() {
    return static_cast<SystemError>(::GetLastError());
}

Opened open_wide(const std::string& name, DWORD access, DWORD disposition, DWORD flags) {
    const std::optional<std::wstring> path = wide_text(name);
    if (!path) return {File(), ERROR_NO_UNICODE_TRANSLATION};
    const HANDLE handle =
        ::CreateFileW(path->c_str(), access, k_share_all, nullptr, disposition, flags, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return {File(), last_error()};
    return {File(reinterpret_cast<Handle>(handle)), 0};
}

bool names_a_folder(const std::string& name) {
    const std::optional<std::wstring> path = wide_text(name);
    if (!path) return false;
    const DWORD attributes = ::GetFileAttributesW(path->c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Win32 refuses to open a folder as a file with ACCESS_DENIED, as it refuses a file the user
// may not open: the two are told apart here.
Opened refusing_folders(Opened opened, const std::string& name) {
    if (!opened.file.is_open() && opened.error == ERROR_ACCESS_DENIED && names_a_folder(name)) {
        opened.error = ERROR_DIRECTORY;
    }
    return opened;
}

std::chrono::system_clock::time_point time_of(const FILETIME& time) {
    // FILETIME counts 100 ns ticks since 1601-01-01; the system clock counts from 1970-01-01.
    constexpr std::int64_t k_ticks_from_1601_to_1970 = 116'444'736'000'000'000;
    const std::int64_t ticks = static_cast<std::int64_t>(
        (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime);
    const std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>> since_1970(
        ticks - k_ticks_from_1601_to_1970);
    return std::chrono::system_clock::time_point(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(since_1970));
}

DWORD chunk_size(std::size_t size) {
    return static_cast<DWORD>(std::min<std::size_t>(size, DWORD{1} << 30));
}

struct FindClose {
    void operator()(HANDLE handle) const { ::FindClose(handle); }
};

}  // namespace

ErrorClass classify(SystemError error) {
    switch (static_cast<DWORD>(error)) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_BAD_NETPATH:
            return ErrorClass::not_found;
        case ERROR_ACCESS_DENIED:
        case ERROR_WRITE_PROTECT:
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
            return ErrorClass::access_denied;
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS:
            return ErrorClass::already_exists;
        case ERROR_DIRECTORY:
            return ErrorClass::is_folder;
        case ERROR_NOT_SUPPORTED:
        case ERROR_INVALID_FUNCTION:
            return ErrorClass::not_supported;
        default:
            return ErrorClass::other;
    }
}

SystemError input_output_error() {
    return ERROR_WRITE_FAULT;
}

bool cannot_be_synced(SystemError error) {
    return error == ERROR_INVALID_FUNCTION || error == ERROR_NOT_SUPPORTED;
}

SystemError close_handle(Handle handle) {
    return ::CloseHandle(system_handle(handle)) ? 0 : last_error();
}

Opened open_for_reading(const std::string& name) {
    return refusing_folders(open_wide(name, GENERIC_READ, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL),
                            name);
}

Opened open_for_appending(const std::string& name) {
    // FILE_APPEND_DATA without FILE_WRITE_DATA: the system puts every write at the end of the
    // file as one piece, whatever other writers did (the C runtime's append mode seeks first,
    // which another writer can come between). FILE_READ_DATA to look at the last byte; a file
    // that may not be read is still appended.
    constexpr DWORD k_append = FILE_APPEND_DATA | FILE_READ_ATTRIBUTES | SYNCHRONIZE;
    Opened opened = open_wide(name, k_append | FILE_READ_DATA, OPEN_EXISTING, 0);
    if (!opened.file.is_open() && opened.error == ERROR_ACCESS_DENIED) {
        opened = open_wide(name, k_append, OPEN_EXISTING, 0);
    }
    if (opened.file.is_open()) wait_for_turn_to_append(system_handle(opened.file.handle()));
    return refusing_folders(std::move(opened), name);
}

Opened create_new(const std::string& name) {
    return open_wide(name, GENERIC_WRITE | FILE_READ_ATTRIBUTES, CREATE_NEW, FILE_ATTRIBUTE_NORMAL);
}

Opened open_to_probe(const std::string& name) {
    // A folder is not opened (no backup semantics) and a link is not followed.
    return open_wide(name, GENERIC_WRITE | FILE_READ_ATTRIBUTES, OPEN_EXISTING,
                     FILE_FLAG_OPEN_REPARSE_POINT);
}

Opened open_folder(const std::string& folder) {
    const std::string name = folder.empty() ? std::string(".") : folder;
    // Flushing a folder needs write access to it, which not every file system grants.
    Opened opened =
        open_wide(name, GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS);
    if (!opened.file.is_open()) {
        opened = open_wide(name, GENERIC_READ, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS);
    }
    return opened;
}

File locking_handle(Handle file, const std::string& name) {
    // A handle of its own, so that the lock stays when the handle written through is closed.
    Opened lock = open_to_probe(name);
    if (!lock.file.is_open()) return File();
    const auto written = status_of(file);
    const auto locked = status_of(lock.file.handle());
    if (!written || !locked || written->identity != locked->identity) return File();
    lock_exclusively(lock.file.handle());
    return std::move(lock.file);
}

Transfer read_some(Handle handle, std::span<char> buffer) {
    DWORD count = 0;
    if (::ReadFile(system_handle(handle), buffer.data(), chunk_size(buffer.size()), &count,
                   nullptr)) {
        return {0, count};
    }
    const SystemError error = last_error();
    if (error == ERROR_HANDLE_EOF || error == ERROR_BROKEN_PIPE) return {0, 0};
    return {error, 0};
}

Transfer read_at(Handle handle, std::uint64_t offset, std::span<char> buffer) {
    OVERLAPPED position{};
    position.Offset = static_cast<DWORD>(offset);
    position.OffsetHigh = static_cast<DWORD>(offset >> 32);
    DWORD count = 0;
    if (::ReadFile(system_handle(handle), buffer.data(), chunk_size(buffer.size()), &count,
                   &position)) {
        return {0, count};
    }
    const SystemError error = last_error();
    if (error == ERROR_HANDLE_EOF) return {0, 0};
    return {error, 0};
}

Transfer system_write(Handle handle, std::string_view bytes) {
    DWORD count = 0;
    if (!::WriteFile(system_handle(handle), bytes.data(), chunk_size(bytes.size()), &count,
                     nullptr)) {
        return {last_error(), count};
    }
    return {0, count};
}

std::optional<FileStatus> status_of(Handle handle) {
    BY_HANDLE_FILE_INFORMATION information{};
    if (!::GetFileInformationByHandle(system_handle(handle), &information)) return std::nullopt;
    const DWORD attributes = information.dwFileAttributes;
    FileStatus status;
    status.folder = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    status.regular = ::GetFileType(system_handle(handle)) == FILE_TYPE_DISK &&
                     (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT |
                                    FILE_ATTRIBUTE_DEVICE)) == 0;
    status.size =
        (static_cast<std::uint64_t>(information.nFileSizeHigh) << 32) | information.nFileSizeLow;
    status.modified = time_of(information.ftLastWriteTime);
    status.identity = {
        information.dwVolumeSerialNumber,
        (static_cast<std::uint64_t>(information.nFileIndexHigh) << 32) | information.nFileIndexLow};
    return status;
}

std::optional<FileStatus> status_of_name(const std::string& name) {
    const Opened opened = open_wide(name, FILE_READ_ATTRIBUTES, OPEN_EXISTING,
                                    FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT);
    if (!opened.file.is_open()) return std::nullopt;
    return status_of(opened.file.handle());
}

std::optional<FileStatus> status_of_target(const std::string& name) {
    const Opened opened =
        open_wide(name, FILE_READ_ATTRIBUTES, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS);
    if (!opened.file.is_open()) return std::nullopt;
    return status_of(opened.file.handle());
}

bool lock_exclusively(Handle handle) {
    return lock_byte(system_handle(handle), k_temporary_lock_offset);
}

SystemError cut_back(Handle appended, const std::string& name, std::uint64_t size_before,
                     std::size_t written) {
    if (written == 0) return 0;
    // The append handle has no write access to the contents, which cutting them needs: a second
    // handle of the same file does it, while the file still ends with the failed record.
    const Opened cutter = open_wide(name, GENERIC_WRITE | FILE_READ_ATTRIBUTES, OPEN_EXISTING, 0);
    if (!cutter.file.is_open()) return cutter.error;
    const auto ours = status_of(appended);
    const auto now = status_of(cutter.file.handle());
    if (!ours || !now || ours->identity != now->identity || now->size != size_before + written) {
        return 0;
    }
    LARGE_INTEGER end{};
    end.QuadPart = static_cast<LONGLONG>(size_before);
    const HANDLE handle = system_handle(cutter.file.handle());
    if (!::SetFilePointerEx(handle, end, nullptr, FILE_BEGIN) || !::SetEndOfFile(handle)) {
        return last_error();
    }
    return 0;
}

SystemError replace(const std::string& from, const std::string& to) {
    const std::optional<std::wstring> wide_from = wide_text(from);
    const std::optional<std::wstring> wide_to = wide_text(to);
    if (!wide_from || !wide_to) return ERROR_NO_UNICODE_TRANSLATION;
    const auto deadline = std::chrono::steady_clock::now() + k_replace_patience;
    for (;;) {
        if (::MoveFileExW(wide_from->c_str(), wide_to->c_str(),
                          MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
            return 0;
        }
        const SystemError error = last_error();
        // A folder in the file's place is refused as a held file is, and never lets go.
        if (names_a_folder(to)) return ERROR_DIRECTORY;
        const bool held = error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION;
        if (!held || std::chrono::steady_clock::now() >= deadline) return error;
        ::Sleep(k_replace_retry_ms);
    }
}

Naming name_new_file(const std::string& temporary, const std::string& name) {
    // A hard link, which fails with ERROR_ALREADY_EXISTS when the name is taken, as on POSIX.
    // The other way, a rename that does not replace, is atomic on NTFS but not everywhere the
    // program runs: Wine, for one, checks for the name and then renames, so two writers
    // creating the log at once could both succeed and the first one's header and record be
    // lost. A file system without hard links (FAT, exFAT, many network shares) refuses the link
    // as not supported, and the caller then creates the file exclusively instead.
    const std::optional<std::wstring> wide_temporary = wide_text(temporary);
    const std::optional<std::wstring> wide_name = wide_text(name);
    if (!wide_temporary || !wide_name) return {ERROR_NO_UNICODE_TRANSLATION, true};
    if (::CreateHardLinkW(wide_name->c_str(), wide_temporary->c_str(), nullptr)) return {0, true};
    return {last_error(), true};
}

SystemError remove_file(const std::string& name) {
    const std::optional<std::wstring> path = wide_text(name);
    if (!path) return ERROR_NO_UNICODE_TRANSLATION;
    return ::DeleteFileW(path->c_str()) ? 0 : last_error();
}

void copy_permissions(const std::string&, Handle) {
    // A new file takes the access rules its folder passes on, as the file it replaces did.
}

std::uint64_t process_id() {
    return ::GetCurrentProcessId();
}

NameParts split_name(const std::string& name) {
    const size_t separator = name.find_last_of("/\\");
    if (separator == std::string::npos) {
        // "C:pelidor.rtr" is in the working folder of drive C.
        if (name.size() >= 2 && name[1] == ':') return {name.substr(0, 2), name.substr(2)};
        return {"", name};
    }
    // The root keeps its separator: "C:\" and "\" are folders, "C:" is not the same one.
    const bool root = separator == 0 || (separator == 2 && name[1] == ':');
    return {name.substr(0, root ? separator + 1 : separator), name.substr(separator + 1)};
}

std::string joined_name(const std::string& folder, const std::string& file) {
    if (folder.empty()) return file;
    const char last = folder.back();
    return last == '/' || last == '\\' || last == ':' ? folder + file : folder + "\\" + file;
}

std::vector<std::string> names_in_folder(const std::string& folder) {
    std::vector<std::string> names;
    const std::optional<std::wstring> pattern = wide_text(joined_name(folder, "*"));
    if (!pattern) return names;
    WIN32_FIND_DATAW entry{};
    const HANDLE found = ::FindFirstFileExW(pattern->c_str(), FindExInfoBasic, &entry,
                                            FindExSearchNameMatch, nullptr, 0);
    if (found == INVALID_HANDLE_VALUE) return names;
    const std::unique_ptr<std::remove_pointer_t<HANDLE>, FindClose> search(found);
    do {
        const std::wstring_view name = entry.cFileName;
        if (name != L"." && name != L"..") names.push_back(utf8_text(name));
    } while (::FindNextFileW(search.get(), &entry));
    return names;
}

}  // namespace textio::native

namespace textio {

int system_sync(native::Handle handle, SyncTarget target) {
    if (::FlushFileBuffers(native::system_handle(handle))) return 0;
    const int error = static_cast<int>(::GetLastError());
    // Where a folder cannot be flushed (no write access to it, or the file system does not do
    // it), a rename's write-through has already put the name on the disk.
    if (target == SyncTarget::folder &&
        (error == ERROR_ACCESS_DENIED || error == ERROR_INVALID_FUNCTION ||
         error == ERROR_INVALID_PARAMETER)) {
        return 0;
    }
    return error;
}

}  // namespace textio
