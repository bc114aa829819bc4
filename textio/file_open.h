#pragma once

#include <functional>
#include <string>

#include "textio/native_file.h"

// The one place where this layer opens a file to read it. Every reader opens through
// open_to_read, so that a test can act at the moment a file is opened (remove it first, say)
// by putting its own call in place of the system's.
namespace textio {

using OpenCall = std::function<native::Opened(const std::string& name)>;

native::Opened open_to_read(const std::string& name);

// Puts `call` in the place of the system's open while it lives, for the whole process; the
// call it replaced comes back at the end of its scope. For tests, as ScopedWriteCall.
class ScopedOpenCall {
  public:
    explicit ScopedOpenCall(OpenCall call);
    ~ScopedOpenCall();
    ScopedOpenCall(const ScopedOpenCall&) = delete;
    ScopedOpenCall& operator=(const ScopedOpenCall&) = delete;

  private:
    OpenCall replaced_;
};

}  // namespace textio
