#include "textio/line_file.h"

#include <algorithm>

#include "textio/file_open.h"
#include "textio/file_sync.h"
#include "textio/file_write.h"
#include "textio/temporary_file.h"

namespace textio {

namespace {

using native::ErrorClass;
using native::SystemError;

constexpr size_t k_buffer_size = size_t{1} << 16;
constexpr std::string_view k_line_end = "\r\n";

IoErrorKind kind_for(SystemError error, IoErrorKind otherwise) {
    switch (native::classify(error)) {
        case ErrorClass::not_found:
            return IoErrorKind::file_not_found;
        case ErrorClass::access_denied:
            return IoErrorKind::permission_denied;
        default:
            return otherwise;
    }
}

struct WriteOutcome {
    SystemError error = 0;  // 0 on success, else the error of the failed write
    size_t written = 0;     // bytes that did reach the file
};

// Writes all of `text`. A regular file takes the whole text in one write; only a short write
// (a full disk, a signal) needs another.
WriteOutcome write_all(native::Handle handle, std::string_view text) {
    WriteOutcome outcome;
    while (outcome.written < text.size()) {
        const native::Transfer transfer = write_to_file(handle, text.substr(outcome.written));
        if (transfer.error != 0) {
            outcome.error = transfer.error;
            return outcome;
        }
        if (transfer.count == 0) {
            outcome.error = native::input_output_error();
            return outcome;
        }
        outcome.written += transfer.count;
    }
    return outcome;
}

// Makes the writes on `handle` durable. Returns 0, or the error of the failed sync. A file
// that cannot be synced at all (a device, a pipe) has nothing that a sync could keep.
SystemError sync_error(native::Handle handle, SyncTarget target) {
    const SystemError error = sync_to_disk(handle, target);
    return native::cannot_be_synced(error) ? 0 : error;
}

// Makes a rename or a link in the folder of `name` survive a crash. Returns 0, or the error of
// the failed sync. A folder that cannot be opened to be synced is not an error: the file
// itself is written, and nothing else could be done about it.
SystemError sync_folder_of(const std::string& name) {
    const native::Opened folder = native::open_folder(native::split_name(name).folder);
    if (!folder.file.is_open()) return 0;
    return sync_error(folder.file.handle(), SyncTarget::folder);
}

// Appends `text` to the open file and makes it durable, then closes the file. A failed write
// or sync takes back what got in, so that a log on a full disk or a failing one does not end
// inside a record, or hold one, that the caller was told was not written.
IoStatus append_durably_and_close(native::File file, const std::string& name,
                                  std::uint64_t size_before, std::string_view text) {
    WriteOutcome outcome = write_all(file.handle(), text);
    if (outcome.error == 0) outcome.error = sync_error(file.handle(), SyncTarget::file_data);
    // Should the cut fail, the piece stays; the next append starts its record on a new line.
    if (outcome.error != 0) native::cut_back(file.handle(), name, size_before, outcome.written);
    const bool closed = file.close() == 0;
    if (outcome.error != 0) {
        return IoStatus::failure(kind_for(outcome.error, IoErrorKind::write_error));
    }
    if (!closed) return IoStatus::failure(IoErrorKind::close_error);
    return IoStatus::success();
}

std::string joined_lines(std::span<const std::string> lines) {
    size_t size = 0;
    for (const auto& line : lines) size += line.size() + k_line_end.size();
    std::string text;
    text.reserve(size);
    for (const auto& line : lines) {
        text += line;
        text += k_line_end;
    }
    return text;
}

// True when the file has contents whose last byte ends no line.
bool ends_inside_a_line(native::Handle handle, const std::optional<native::FileStatus>& status) {
    if (!status || !status->regular || status->size == 0) return false;
    char last = '\n';
    const native::Transfer read = native::read_at(handle, status->size - 1, {&last, 1});
    if (read.error != 0 || read.count != 1) return false;
    return last != '\n' && last != '\r';
}

// Removes the name a failed creation gave to its file, so that the log is as it was before:
// missing. Only while the name is still that file, unchanged since it was written: a record
// another writer appended in the meantime keeps the file.
void take_back_creation(const std::string& name, std::optional<native::FileIdentity> created,
                        size_t size) {
    const auto status = native::status_of_name(name);
    if (!created || !status) return;
    if (status->identity == *created && status->size == size) native::remove_file(name);
}

std::optional<native::FileIdentity> identity_of(native::Handle handle) {
    const auto status = native::status_of(handle);
    if (!status) return std::nullopt;
    return status->identity;
}

// Creates the file `name` holding `text`, unless it exists. Returns nothing when another writer
// created it first. The text is written to a private file, made durable, and then given the
// name in one step that succeeds only when no file has that name (textio/native_file.h,
// name_new_file): the file thus appears with its first lines already in it, so a writer
// appending at the same moment cannot put its record before the header. The folder is synced
// after, so that the new name survives a crash too. Where the file system cannot give a file a
// second name, the file is created exclusively and written in one go. A failure at any step
// leaves no file under the name.
std::optional<IoStatus> create_exclusively(const std::string& name, std::string_view text) {
    std::optional<native::FileIdentity> created;
    bool named = false;
    {
        TemporaryFile temporary(name);
        if (!temporary.created()) {
            return IoStatus::failure(kind_for(temporary.create_error(), IoErrorKind::open_failure));
        }
        created = identity_of(temporary.handle());
        SystemError error = write_all(temporary.handle(), text).error;
        if (error == 0) error = sync_error(temporary.handle(), SyncTarget::whole_file);
        const SystemError close_error = temporary.close_handle();
        if (error != 0) return IoStatus::failure(kind_for(error, IoErrorKind::write_error));
        if (close_error != 0) return IoStatus::failure(IoErrorKind::close_error);
        const native::Naming naming = native::name_new_file(temporary.name(), name);
        if (naming.error == 0) {
            named = true;
            if (!naming.temporary_kept) temporary.moved();
        } else {
            const ErrorClass error_class = native::classify(naming.error);
            if (error_class == ErrorClass::already_exists) return std::nullopt;
            if (error_class != ErrorClass::not_supported) {
                return IoStatus::failure(kind_for(naming.error, IoErrorKind::open_failure));
            }
        }
        // The temporary's name is removed at the end of this block, before the folder's sync,
        // which thus keeps the removal too.
    }
    if (named) {
        if (const SystemError error = sync_folder_of(name); error != 0) {
            take_back_creation(name, created, text.size());
            return IoStatus::failure(kind_for(error, IoErrorKind::write_error));
        }
        return IoStatus::success();
    }

    native::Opened opened = native::create_new(name);
    if (!opened.file.is_open()) {
        if (native::classify(opened.error) == ErrorClass::already_exists) return std::nullopt;
        return IoStatus::failure(kind_for(opened.error, IoErrorKind::open_failure));
    }
    created = identity_of(opened.file.handle());
    WriteOutcome outcome = write_all(opened.file.handle(), text);
    if (outcome.error == 0) {
        outcome.error = sync_error(opened.file.handle(), SyncTarget::whole_file);
    }
    const bool closed = opened.file.close() == 0;
    if (outcome.error == 0) outcome.error = sync_folder_of(name);
    if (outcome.error != 0) {
        take_back_creation(name, created, outcome.written);
        return IoStatus::failure(kind_for(outcome.error, IoErrorKind::write_error));
    }
    if (!closed) return IoStatus::failure(IoErrorKind::close_error);
    return IoStatus::success();
}

}  // namespace

// ---- LineReader

LineReader::LineReader(const std::string& name, size_t max_line_length)
    : max_line_length_(max_line_length) {
    native::Opened opened = open_to_read(name);
    if (!opened.file.is_open()) {
        open_error_ = kind_for(opened.error, IoErrorKind::open_failure);
        return;
    }
    file_ = std::move(opened.file);
    opened_ = true;
    buffer_.resize(k_buffer_size);
}

LineReader::~LineReader() = default;

std::optional<std::string> LineReader::next_line() {
    std::string line;
    bool started = false;
    for (;;) {
        if (position_ == end_ && !refill()) {
            // A read error leaves the last record incomplete: it is not handed out.
            if (started && !read_failed_) return line;
            return std::nullopt;
        }
        if (after_cr_) {
            after_cr_ = false;
            if (buffer_[position_] == '\n') {
                ++position_;
                continue;
            }
        }
        const char* const begin = buffer_.data() + position_;
        const char* const stop = buffer_.data() + end_;
        const char* const line_end =
            std::find_if(begin, stop, [](char c) { return c == '\r' || c == '\n'; });
        const size_t room = max_line_length_ - std::min(line.size(), max_line_length_);
        line.append(begin, std::min(static_cast<size_t>(line_end - begin), room));
        started = true;
        if (line_end != stop) {
            after_cr_ = *line_end == '\r';
            position_ = static_cast<size_t>(line_end - buffer_.data()) + 1;
            return line;
        }
        position_ = end_;
    }
}

bool LineReader::refill() {
    if (!file_.is_open()) return false;
    const native::Transfer read = native::read_some(file_.handle(), buffer_);
    if (read.error == 0 && read.count > 0) {
        position_ = 0;
        end_ = read.count;
        return true;
    }
    if (read.error != 0) read_failed_ = true;
    // The file is done with: close it now rather than when the reader goes out of scope.
    file_.close();
    return false;
}

// ---- whole-file writes and appends

IoStatus write_file_atomically(const std::string& name, std::span<const std::string> lines) {
    return write_bytes_atomically(name, joined_lines(lines));
}

IoStatus write_bytes_atomically(const std::string& name, std::string_view text) {
    remove_stale_temporaries(name);
    TemporaryFile temporary(name);
    if (!temporary.created()) {
        return IoStatus::failure(kind_for(temporary.create_error(), IoErrorKind::open_failure));
    }
    // The replacement keeps the permissions of the file it replaces.
    native::copy_permissions(name, temporary.handle());

    if (const WriteOutcome outcome = write_all(temporary.handle(), text); outcome.error != 0) {
        return IoStatus::failure(kind_for(outcome.error, IoErrorKind::write_error));
    }
    if (sync_to_disk(temporary.handle(), SyncTarget::whole_file) != 0) {
        return IoStatus::failure(IoErrorKind::write_error);
    }
    if (temporary.close_handle() != 0) return IoStatus::failure(IoErrorKind::close_error);
    if (const SystemError error = native::replace(temporary.name(), name); error != 0) {
        return IoStatus::failure(kind_for(error, IoErrorKind::write_error));
    }
    temporary.moved();
    // Best effort: the new contents are complete on the disk under one name or the other, so
    // a failure here loses nothing that a crash would not.
    sync_folder_of(name);
    return IoStatus::success();
}

IoStatus append_record(const std::string& name, std::string_view record_line,
                       std::string_view header_line) {
    std::string record(record_line);
    record += k_line_end;
    // Temporaries of earlier creations go first, also those of a creation killed after it
    // named the log, which left the log in place and its temporary beside it.
    remove_stale_temporaries(name);

    // Each round either appends to the existing file or creates it. A create loses a race only
    // to a writer that created the file a moment earlier; the next round then appends to it.
    for (int attempt = 0; attempt < 8; ++attempt) {
        native::Opened opened = native::open_for_appending(name);
        if (opened.file.is_open()) {
            const auto status = native::status_of(opened.file.handle());
            if (ends_inside_a_line(opened.file.handle(), status)) record.insert(0, k_line_end);
            return append_durably_and_close(std::move(opened.file), name, status ? status->size : 0,
                                            record);
        }
        if (native::classify(opened.error) != ErrorClass::not_found) {
            return IoStatus::failure(kind_for(opened.error, IoErrorKind::open_failure));
        }

        std::string first_lines(header_line);
        first_lines += k_line_end;
        first_lines += record;
        if (const auto created = create_exclusively(name, first_lines)) return *created;
    }
    return IoStatus::failure(IoErrorKind::open_failure);
}

}  // namespace textio
