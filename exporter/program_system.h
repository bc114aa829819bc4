#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What pelidor-export asks of the system it runs on, once for POSIX (exporter/posix/) and once
// for Win32 (exporter/win32/). Text is UTF-8 on both sides: arguments, paths and messages.
namespace exporter::program_system {

// The command line's arguments after the program's name.
std::vector<std::string> arguments(int argc, char** argv);

// Makes the standard output take bytes as they are: a PNG or a CSV with CR LF must not have
// its line ends turned into CR CR LF.
void use_binary_standard_output();

// Writes a message to `stream` (the standard output or the standard error) so that a reader
// sees its letters, whatever the script of a path in it.
void write_text(std::FILE* stream, std::string_view text);

// The results log of the user's working folder, when the environment says where it is.
std::optional<std::string> default_log_path();

// The variables default_log_path reads, for the message when none of them is set.
std::string_view default_log_variables();

}  // namespace exporter::program_system
