/*
 * Tests skip_reason and skipped_report. skip_reason gives the text explaining why a log line
 * cannot be drawn by the graph, or nullopt when it can or when the line is blank. SkippedLines
 * counts every skipped line but keeps the number and reason of only the first ten. skipped_report
 * turns that into a heading, one line per named entry, and a closing count of the rest. Lines are
 * built from the results_test helpers and corrupted with overwritten.
 */
#include "exporter/skipped_lines.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "../results/log_lines.h"
#include "results/results_log.h"

namespace {

using results::TimeStamp;
using results_test::overwritten;
using results_test::sight_line;
using results_test::training_line;

const TimeStamp k_stamp{2, 3, 2026, 14, 7, 9};

GTEST_TEST(SkipReason, NamesTheFieldOrThePartThatKeepsALineFromTheGraph) {
    const std::string sight = sight_line(k_stamp, 0.8f);
    const std::string training = training_line(k_stamp, 200.0f, 4, 100, 1.23f, 15);
    struct Case {
        const char* what;
        std::string line;
        const char* reason;
    };
    // When several fields are bad, the reason names each in column order. Bytes that are not
    // printable are shown as "?" so the reason can go to a terminal. A line cut short gives its
    // length against the full 115 characters.
    const Case cases[] = {
        {"a distance too large for its field", overwritten(training, 37, "*******"),
         "a training record whose D field holds asterisks"},
        {"an acuity too large", overwritten(sight, 77, "****"),
         "a sight check record whose AOV field holds asterisks"},
        {"letters where the push-ups are", overwritten(training, 112, "  ab"),
         "a training record whose Npup field holds \"ab\", not a number"},
        {"two fields, in column order", overwritten(overwritten(training, 51, "****"), 112, "x"),
         "a training record whose Is field holds asterisks and whose Npup field holds \"x 15\", "
         "not a number"},
        {"the average time as its columns 97-103 are read", overwritten(training, 96, " ****.**"),
         "a training record whose t_av field holds \"****.**\", not a number"},
        {"letters in the date", overwritten(sight, 2, "ab"),
         "a sight check record whose day field holds \"ab\", not a number"},
        {"a date not on the calendar", overwritten(training, 2, "31.02"),
         "a training record dated 31.02.2026, not a day of the calendar"},
        {"cut short by a writer that was killed", training.substr(0, 100),
         "a training record cut short after 100 of its 115 characters"},
        {"another mark in columns 48-49", overwritten(training, 48, "XX"),
         "neither a sight check nor a training record: columns 48-49 hold \"XX\""},
        {"control bytes are not passed to the terminal", overwritten(training, 48, "\x1b\x07"),
         "neither a sight check nor a training record: columns 48-49 hold \"??\""},
        {"too short to hold a kind", training.substr(0, 30),
         "a line of 30 characters, too short to be a record"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(exporter::skip_reason(c.line), std::optional<std::string>(c.reason));
    }
    // What the graph draws, a field it does not read, and a blank line are not skipped.
    for (const std::string& line : {sight, training, overwritten(training, 68, "****"),
                                    std::string(), std::string(20, ' ')}) {
        EXPECT_EQ(exporter::skip_reason(line), std::nullopt) << line;
    }
}

// An empty SkippedLines gives an empty report. Twelve lines, numbered 7 to 18, name 7 to 16 and
// end with "and 2 more".
GTEST_TEST(SkippedReport, NamesTheFirstTenLinesThenCountsTheRest) {
    const std::string reason = "a line of 3 characters, too short to be a record";
    exporter::SkippedLines skipped;
    EXPECT_TRUE(exporter::skipped_report(skipped, "my.rtr").empty());

    skipped.add(7, reason);
    EXPECT_EQ(
        exporter::skipped_report(skipped, "my.rtr"),
        (std::vector<std::string>{"1 line of my.rtr skipped, not a record the graph can draw:",
                                  "  line 7: " + reason}));

    for (int number = 8; number <= 18; ++number) skipped.add(number, reason);
    std::vector<std::string> expected{
        "12 lines of my.rtr skipped, not a record the graph can draw:"};
    for (int number = 7; number <= 16; ++number) {
        expected.push_back("  line " + std::to_string(number) + ": " + reason);
    }
    expected.push_back("  and 2 more");
    EXPECT_EQ(exporter::skipped_report(skipped, "my.rtr"), expected);
    EXPECT_EQ(skipped.count, 12);
    // Only ten entries are kept, however many lines are added, while count keeps the full total.
    EXPECT_EQ(skipped.named.size(), 10u) << "a log of many bad lines is not held in memory";
}

}  // namespace
