/*
 * Sends each write through one process-wide call, first the system's write; ScopedWriteCall swaps
 * in another and its destructor puts the replaced call back.
 */
#include "textio/file_write.h"

#include <utility>

namespace textio {

namespace {

WriteCall& current_call() {
    static WriteCall call = native::system_write;
    return call;
}

}  // namespace

native::Transfer write_to_file(native::Handle handle, std::string_view bytes) {
    return current_call()(handle, bytes);
}

ScopedWriteCall::ScopedWriteCall(WriteCall call)
    : replaced_(std::exchange(current_call(), std::move(call))) {}

ScopedWriteCall::~ScopedWriteCall() {
    current_call() = std::move(replaced_);
}

}  // namespace textio
