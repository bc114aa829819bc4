#include "textio/temporary_file.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string_view>

namespace textio {

namespace {

constexpr std::string_view k_temporary_mark = ".tmp";

bool all_digits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// True for "<file_name>.tmp<digits>.<digits>".
bool is_temporary_of(std::string_view candidate, std::string_view file_name) {
    if (!candidate.starts_with(file_name)) return false;
    candidate.remove_prefix(file_name.size());
    if (!candidate.starts_with(k_temporary_mark)) return false;
    candidate.remove_prefix(k_temporary_mark.size());
    const size_t point = candidate.find('.');
    return point != std::string_view::npos && all_digits(candidate.substr(0, point)) &&
           all_digits(candidate.substr(point + 1));
}

bool is_stale(const native::FileStatus& status) {
    // A time stamp in the future (another machine's clock) counts as young.
    return std::chrono::system_clock::now() - status.modified >=
           std::chrono::seconds(k_stale_temporary_seconds);
}

// Removes `name` if it is a stale temporary that no one holds.
void remove_if_abandoned(const std::string& name) {
    // A symbolic link is never followed, and a file that cannot be opened stays.
    const native::Opened probe = native::open_to_probe(name);
    if (!probe.file.is_open()) return;
    const auto status = native::status_of(probe.file.handle());
    if (!status || !status->regular || !is_stale(*status) ||
        !native::lock_exclusively(probe.file.handle())) {
        return;
    }
    // The name must still be the file that was checked: a writer that renamed its temporary
    // away in the meantime leaves either no file or another one under it.
    const auto now_named = native::status_of_name(name);
    if (now_named && now_named->identity == status->identity) native::remove_file(name);
}

}  // namespace

TemporaryFile::TemporaryFile(const std::string& name) {
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        name_ = name + ".tmp" + std::to_string(native::process_id()) + "." +
                std::to_string(counter.fetch_add(1));
        native::Opened created = native::create_new(name_);
        file_ = std::move(created.file);
        create_error_ = created.error;
        if (file_.is_open() ||
            native::classify(create_error_) != native::ErrorClass::already_exists) {
            break;
        }
    }
    if (!file_.is_open()) return;
    // Where the file system offers no locks the temporary goes unlocked; the sweep then cannot
    // lock it either, and leaves it.
    lock_ = native::locking_handle(file_.handle(), name_);
}

TemporaryFile::~TemporaryFile() {
    file_.close();
    if (!name_.empty() && !moved_ && create_error_ == 0) native::remove_file(name_);
    lock_.close();
}

void remove_stale_temporaries(const std::string& name) {
    const native::NameParts parts = native::split_name(name);
    if (parts.file.empty()) return;
    for (const std::string& entry : native::names_in_folder(parts.folder)) {
        if (is_temporary_of(entry, parts.file)) {
            remove_if_abandoned(native::joined_name(parts.folder, entry));
        }
    }
}

}  // namespace textio
