/*
 * Routes each open for reading through one process-wide call that ScopedOpenCall swaps for a
 * test's and restores afterwards.
 */
#include "textio/file_open.h"

#include <utility>

namespace textio {

namespace {

OpenCall& current_call() {
    static OpenCall call = native::open_for_reading;
    return call;
}

}  // namespace

native::Opened open_to_read(const std::string& name) {
    return current_call()(name);
}

// std::exchange keeps the replaced call, so nested scopes restore correctly when destroyed in
// reverse order.
ScopedOpenCall::ScopedOpenCall(OpenCall call)
    : replaced_(std::exchange(current_call(), std::move(call))) {}

ScopedOpenCall::~ScopedOpenCall() {
    current_call() = std::move(replaced_);
}

}  // namespace textio
