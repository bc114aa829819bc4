#pragma once

#include <functional>
#include <string_view>

#include "textio/native_file.h"

// The one place where this layer writes bytes to a file. Every write goes through
// write_to_file, so that a test can make a chosen write fail, or take only part of its bytes,
// by putting its own call in place of the system's.
namespace textio {

using WriteCall = std::function<native::Transfer(native::Handle handle, std::string_view bytes)>;

// One write: it may take fewer bytes than given.
native::Transfer write_to_file(native::Handle handle, std::string_view bytes);

// Puts `call` in the place of the system's write while it lives, for the whole process; the
// call it replaced comes back at the end of its scope. For tests, as ScopedSyncCall.
class ScopedWriteCall {
  public:
    explicit ScopedWriteCall(WriteCall call);
    ~ScopedWriteCall();
    ScopedWriteCall(const ScopedWriteCall&) = delete;
    ScopedWriteCall& operator=(const ScopedWriteCall&) = delete;

  private:
    WriteCall replaced_;
};

}  // namespace textio
