/*
 * The POSIX side of program_system: arguments and messages pass as raw bytes, the standard output
 * needs no binary mode, and the log lookup reads the real environment through getenv.
 */
#include <algorithm>
#include <cstdlib>

#include "exporter/log_location.h"
#include "exporter/program_system.h"

namespace exporter::program_system {

std::vector<std::string> arguments(int argc, char** argv) {
    // min(argc, 1) skips the program's name, and yields an empty list rather than a bad range when
    // argc is 0.
    return std::vector<std::string>(argv + std::min(argc, 1), argv + argc);
}

void use_binary_standard_output() {}

void write_text(std::FILE* stream, std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stream);
}

std::optional<std::string> default_log_path() {
    return exporter::default_log_path(std::getenv);
}

std::string_view default_log_variables() {
    return "PELIDOR_HOME, XDG_DATA_HOME and HOME";
}

}  // namespace exporter::program_system
