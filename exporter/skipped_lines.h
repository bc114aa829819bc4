#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the export tells of the log's lines that the progress graph does not draw, so that a
// user can find each one in the log and see what is wrong with it.
namespace exporter {

// Why the graph does not draw the line: "a training record whose D field holds asterisks".
// Nothing for a line it draws and for a blank line, which is no record at all.
std::optional<std::string> skip_reason(std::string_view log_line);

struct SkippedLine {
    long long number;  // of the line in the log; the header is line 1
    std::string reason;
};

// The first lines skipped, up to k_named_skipped_lines of them, and how many there were.
struct SkippedLines {
    static constexpr std::size_t k_named_skipped_lines = 10;

    std::vector<SkippedLine> named;
    long long count = 0;

    void add(long long number, const std::string& reason);
};

// The report of the skipped lines of the log at `log_path`: a line that counts them, one per
// line named ("  line 7: ..."), and one for the rest ("  and 5 more"). Empty when none was
// skipped.
std::vector<std::string> skipped_report(const SkippedLines& skipped, const std::string& log_path);

}  // namespace exporter
