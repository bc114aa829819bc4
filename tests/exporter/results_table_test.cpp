/*
 * Tests the export of results log lines to CSV. csv_row turns a sight-check or training line into
 * a row, or into nothing when the graph would skip it. iso_date_time writes a TimeStamp as ISO
 * date-time text across eight centuries. read_results_table reads a whole log file into rows
 * headed by csv_header, counting skipped lines. Lines come from the sight_line and training_line
 * helpers; overwritten patches text in at a character offset to corrupt a chosen field.
 */
#include "exporter/results_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "../results/log_lines.h"
#include "program_fixture.h"
#include "results/date_time.h"
#include "results/results_log.h"
#include "textio/calendar.h"

namespace {

using results::TimeStamp;
using results_test::overwritten;
using results_test::sight_line;
using results_test::training_line;

// TimeStamp fields run day, month, year, hour, minute, second, as the ISO text expected in each
// row shows.
const TimeStamp k_stamp{2, 3, 2026, 14, 7, 9};

GTEST_TEST(ResultsTable, RowsHoldTheLogTextOfEachKindsFields) {
    struct Case {
        const char* what;
        std::string line;
        std::string row;
    };
    // NaN stands for a run with no answers. Its row leaves the average time empty rather than
    // writing a number.
    const float no_answers = std::numeric_limits<float>::quiet_NaN();
    // A field the graph does not read may be empty in its row while the line is still kept. The
    // last two cases show out-of-range times carried into the date: 70 s gives 10 s and a minute,
    // 62 min gives 2 min and an hour, and 26 h gives 2 h and a day, hence 02:02:10 on the
    // following day.
    const Case cases[] = {
        {"a sight check", sight_line(k_stamp, 0.8f),
         "2026-03-02T14:07:09,sight check,200.0,15.6,1080,1920,0.80,,,,,,,"},
        {"a training run", training_line(k_stamp, 200.0f, 4, 100, 1.23f, 15),
         "2026-03-02T14:07:09,training,200.0,,,,,4,100,50,25,25,1.23,15"},
        {"a run without answers has no average",
         training_line(k_stamp, 150.0f, 2, 10, no_answers, 10),
         "2026-03-02T14:07:09,training,150.0,,,,,2,10,5,2,3,,10"},
        {"asterisks in a field the graph does not read leave it empty",
         overwritten(sight_line(k_stamp, 0.5f), 60, "****"),
         "2026-03-02T14:07:09,sight check,200.0,15.6,,1920,0.50,,,,,,,"},
        {"a count too large for the log is empty",
         overwritten(training_line(k_stamp, 200.0f, 4, 100, 1.5f, 15), 68, "****"),
         "2026-03-02T14:07:09,training,200.0,,,,,4,100,,25,25,1.50,15"},
        {"blanks inside a field go",
         overwritten(training_line(k_stamp, 200.0f, 4, 100, 1.5f, 15), 86, "1  2"),
         "2026-03-02T14:07:09,training,200.0,,,,,4,100,50,25,12,1.50,15"},
        {"the average time is read without its leading column, as the graph reads it",
         overwritten(training_line(k_stamp, 200.0f, 4, 100, 1.23f, 15), 96, "10001.23"),
         "2026-03-02T14:07:09,training,200.0,,,,,4,100,50,25,25,1.23,15"},
        {"zeros written ahead of a count go",
         overwritten(training_line(k_stamp, 200.0f, 4, 100, 1.5f, 15), 112, "0015"),
         "2026-03-02T14:07:09,training,200.0,,,,,4,100,50,25,25,1.50,15"},
        {"an hour beyond the day moves the moment to the next",
         sight_line(TimeStamp{31, 12, 2026, 25, 61, 70}, 0.8f),
         "2027-01-01T02:02:10,sight check,200.0,15.6,1080,1920,0.80,,,,,,,"},
        {"a negative minute moves it back", sight_line(TimeStamp{1, 3, 2024, 0, -1, 0}, 0.8f),
         "2024-02-29T23:59:00,sight check,200.0,15.6,1080,1920,0.80,,,,,,,"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(exporter::csv_row(c.line), c.row);
    }
}

// Each of these lines yields nullopt, including a blank one.
GTEST_TEST(ResultsTable, LinesTheGraphSkipsHaveNoRow) {
    struct Case {
        const char* what;
        std::string line;
    };
    const std::string training = training_line(k_stamp, 200.0f, 4, 100, 1.5f, 15);
    const Case cases[] = {
        {"asterisks in the acuity", overwritten(sight_line(k_stamp, 0.5f), 77, "****")},
        {"asterisks in the distance", overwritten(training, 37, "*******")},
        {"letters in the push-ups", overwritten(training, 112, "  ab")},
        {"a record cut short", training.substr(0, 100)},
        {"neither kind", overwritten(training, 48, "XX")},
        {"no date", overwritten(training, 2, "00.00.0000")},
        {"a blank line", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(exporter::csv_row(c.line).has_value());
    }
}

GTEST_TEST(ResultsTable, DatesRunOnTheCalendarOfTheDayNumbers) {
    // Every day from 1600 to 2400 at noon, through the leap days of both rules.
    for (int32_t year = 1600; year <= 2400; ++year) {
        for (int32_t month = 1; month <= 12; ++month) {
            for (int32_t day = 1; day <= textio::days_in_month(month, year); ++day) {
                char expected[32];
                std::snprintf(expected, sizeof expected, "%04d-%02d-%02dT12:00:00", year, month,
                              day);
                const std::string text =
                    exporter::iso_date_time(TimeStamp{day, month, year, 12, 0, 0});
                // Stops at the first mismatch, so one fault does not flood the output with
                // thousands of failures.
                if (text != expected) {
                    ADD_FAILURE() << text << " for " << expected;
                    return;
                }
            }
        }
    }
}

GTEST_TEST(ResultsTable, ReadsTheRecordsOfALogAndNamesTheLinesSkipped) {
    // The log is written into a working folder and read back by its bare name.
    const testing_support::WorkingFolder folder;
    const std::string bad = overwritten(sight_line(k_stamp, 0.5f), 77, "****");
    folder.write("pelidor.rtr",
                 results_test::log_text({sight_line(k_stamp, 0.7f), bad, "",
                                         training_line(k_stamp, 200, 4, 100, 1.5f, 15)}));
    // Rows start with the header, so two good records give three rows. The blank line adds nothing
    // to the count of skipped lines.
    const exporter::ReadResults read = exporter::read_results_table("pelidor.rtr");
    ASSERT_TRUE(read.table.has_value());
    ASSERT_EQ(read.table->rows.size(), 3u);
    EXPECT_EQ(read.table->rows[0], exporter::csv_header());
    EXPECT_EQ(read.table->rows[1].substr(0, 32), "2026-03-02T14:07:09,sight check,");
    EXPECT_EQ(read.table->rows[2].substr(0, 29), "2026-03-02T14:07:09,training,");
    // The blank line is no record; the bad one is the log's third line, after the header.
    EXPECT_EQ(read.table->skipped.count, 1);
    ASSERT_EQ(read.table->skipped.named.size(), 1u);
    EXPECT_EQ(read.table->skipped.named[0].number, 3);
    EXPECT_EQ(read.table->skipped.named[0].reason,
              "a sight check record whose AOV field holds asterisks");

    // A missing file yields no table and reports file_not_found as its error.
    EXPECT_FALSE(exporter::read_results_table("missing.rtr").table.has_value());
    EXPECT_EQ(exporter::read_results_table("missing.rtr").error,
              textio::IoErrorKind::file_not_found);
}

}  // namespace
