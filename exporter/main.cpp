#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "exporter/command_line.h"
#include "exporter/graph_picture.h"
#include "exporter/program_system.h"
#include "exporter/results_table.h"
#include "textio/io_error.h"
#include "textio/line_file.h"
#include "textio/native_file.h"

// pelidor-export: the progress graph (PNG) or the records (CSV) of a results log, written
// without a display. The log is only read; a file is written whole or not at all.
namespace {

constexpr const char* k_program = "pelidor-export";

void report(const std::string& message) {
    exporter::program_system::write_text(stderr, std::string(k_program) + ": " + message + "\n");
}

int fail(const std::string& message) {
    report(message);
    return 1;
}

// True when both paths name one existing file, through symbolic links. The identity is the
// system's own (device and inode, or volume and file index): Windows has no inode numbers in
// stat, and comparing them there would take every file on the log's drive for the log.
bool same_file(const std::string& first, const std::string& second) {
    const auto first_status = textio::native::status_of_target(first);
    const auto second_status = textio::native::status_of_target(second);
    return first_status && second_status && first_status->identity == second_status->identity;
}

bool write_standard_output(std::string_view bytes) {
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size();
    return std::fflush(stdout) == 0 && written;
}

std::string joined_rows(const std::vector<std::string>& rows) {
    std::string text;
    for (const std::string& row : rows) text += row + "\r\n";
    return text;
}

int export_results(const exporter::Command& command, const std::string& log_path) {
    const bool to_standard_output = command.output == "-";
    if (!to_standard_output && same_file(command.output, log_path)) {
        return fail("will not write over the results log " + log_path);
    }

    // Read once before anything is drawn or written: a log that cannot be read gives no file.
    const exporter::ReadResults results = exporter::read_results_table(log_path);
    if (!results.table) {
        return fail("cannot read the results log " + log_path + ": " +
                    std::string(textio::describe(results.error)));
    }
    for (const std::string& line : exporter::skipped_report(results.table->skipped, log_path)) {
        report(line);
    }

    std::string bytes;
    if (command.action == exporter::Action::graph) {
        try {
            bytes = exporter::graph_png(log_path);
        } catch (const textio::IoError& error) {
            return fail("cannot read the results log " + log_path + ": " +
                        std::string(textio::describe(error.kind())));
        }
    } else {
        bytes = joined_rows(results.table->rows);
    }

    if (to_standard_output) {
        if (!write_standard_output(bytes)) return fail("cannot write to the standard output");
        return 0;
    }
    const textio::IoStatus written = textio::write_bytes_atomically(command.output, bytes);
    if (!written) {
        return fail("cannot write " + command.output + ": " +
                    std::string(textio::describe(written.error())));
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    exporter::program_system::use_binary_standard_output();
    const std::vector<std::string> argument_texts = exporter::program_system::arguments(argc, argv);
    const std::vector<std::string_view> arguments(argument_texts.begin(), argument_texts.end());
    const std::optional<exporter::Command> command = exporter::parse_command_line(arguments);
    if (!command) {
        exporter::program_system::write_text(stderr, exporter::usage_text());
        return 2;
    }
    switch (command->action) {
        case exporter::Action::help:
            exporter::program_system::write_text(stdout, exporter::usage_text());
            return 0;
        case exporter::Action::version:
            std::printf("%s %s\n", k_program, PELIDOR_VERSION);
            return 0;
        case exporter::Action::graph:
        case exporter::Action::csv:
            break;
    }
    const std::optional<std::string> log_path =
        command->log ? command->log : exporter::program_system::default_log_path();
    if (!log_path) {
        return fail("no results log: none of " +
                    std::string(exporter::program_system::default_log_variables()) + " is set");
    }
    return export_results(*command, *log_path);
}
