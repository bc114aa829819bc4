/*
 * Routes each sync to disk through one process-wide call, system_sync by default, that
 * ScopedSyncCall swaps for a test's and restores afterwards.
 */
#include "textio/file_sync.h"

#include <utility>

namespace textio {

namespace {

// Built on first use, so callers during static initialization still find it set.
SyncCall& current_call() {
    static SyncCall call = system_sync;
    return call;
}

}  // namespace

int sync_to_disk(native::Handle handle, SyncTarget target) {
    return current_call()(handle, target);
}

ScopedSyncCall::ScopedSyncCall(SyncCall call)
    : replaced_(std::exchange(current_call(), std::move(call))) {}

ScopedSyncCall::~ScopedSyncCall() {
    current_call() = std::move(replaced_);
}

}  // namespace textio
