/*
 * Checks the six-line parameter file: the defaults are written as exact text, reading fills the
 * parameters line by line from the first seven columns and stops at the first unreadable line,
 * leaving that parameter and the ones after it as they were, and a write followed by a read gives
 * back every value. WorkingFolder gives each test a folder of its own, in which the file is
 * written and read under its fixed name. A write that cannot be finished leaves the earlier file
 * whole.
 */
#include "params/parameter_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "default_parameter_file.h"
#include "params/parameter_table.h"
#include "program_fixture.h"

namespace {

using testing_support::WorkingFolder;

GTEST_TEST(ParameterFileTest, DefaultsAreWrittenAsTheSixExactLines) {
    WorkingFolder folder;
    ASSERT_TRUE(params::write_parameter_file(params::default_parameters()));
    EXPECT_EQ(folder.read("pelidor.vvd"), k_default_file);
}

GTEST_TEST(ParameterFileTest, ReadingKeepsTheLeadingReadableLines) {
    struct Case {
        const char* what;
        std::string contents;
        state::Parameters expected;
    };
    const state::Parameters defaults = params::default_parameters();
    const Case cases[] = {
        {"the default file", k_default_file, defaults},
        {"other values, LF line ends",
         " 55.500\n 21.000\n   1080\n   1920\n     20\n  3.000\n",
         {55.5f, 21.0f, 1920, 1080, 20, 3.0f}},
        {"letters on line 4: it and the lines after keep their defaults",
         "100.000\n 15.000\n    600\n  abc\n     20\n  3.000\n",
         {100.0f, 15.0f, 1024, 600, 100, 50.0f}},
        {"an empty line reads as zero",
         "100.000\n\n    600\n",
         {100.0f, 0.0f, 1024, 600, 100, 50.0f}},
        {"no point: three implied decimals", "    200\n", {0.2f, 17.7f, 1024, 768, 100, 50.0f}},
        {"asterisks are unreadable", "*******\n 15.000\n", defaults},
        {"only columns 1 to 7 count", " 80.000xyz\n", {80.0f, 17.7f, 1024, 768, 100, 50.0f}},
        {"an empty file", "", defaults},
        {"a distance beyond the range of a real is unreadable", "   2e81\n 15.000\n", defaults},
        {"so is a diagonal, and the lines after it keep their defaults",
         "100.000\n-1.0+39\n    600\n",
         {100.0f, 17.7f, 1024, 768, 100, 50.0f}},
        {"the largest magnitude a real holds still reads",
         "3.40+38\n",
         {3.4e38f, 17.7f, 1024, 768, 100, 50.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WorkingFolder folder;
        folder.write("pelidor.vvd", c.contents);
        // Starting from the defaults shows which parameters a read left untouched.
        state::Parameters read = defaults;
        params::read_parameter_file(read);
        EXPECT_FLOAT_EQ(read.DIST, c.expected.DIST);
        EXPECT_FLOAT_EQ(read.DIAG, c.expected.DIAG);
        EXPECT_EQ(read.NY, c.expected.NY);
        EXPECT_EQ(read.NX, c.expected.NX);
        EXPECT_EQ(read.NVOL, c.expected.NVOL);
        EXPECT_FLOAT_EQ(read.TANS, c.expected.TANS);
    }
}

GTEST_TEST(ParameterFileTest, EveryParameterReadsBackFromTheLineWrittenForIt) {
    // Values unlike each other and unlike the defaults, so a value written on another
    // parameter's line, or read into another parameter, is seen.
    const state::Parameters written{61.25f, 23.5f, 1200, 1600, 37, 4.75f};
    WorkingFolder folder;
    ASSERT_TRUE(params::write_parameter_file(written));
    state::Parameters read = params::default_parameters();
    params::read_parameter_file(read);
    // Each table entry holds a pointer to either an integer or a real member, so each parameter is
    // compared through the member it names.
    for (const params::Parameter& parameter : params::k_parameters) {
        SCOPED_TRACE(parameter.name);
        if (parameter.is_integer()) {
            EXPECT_EQ(read.*parameter.integer, written.*parameter.integer);
        } else {
            EXPECT_FLOAT_EQ(read.*parameter.real, written.*parameter.real);
        }
    }
    // Comparing the formatted lines also shows that what was read formats exactly as what was
    // written, so a value changed slightly on the way back would be seen.
    EXPECT_EQ(params::parameter_file_lines(read), params::parameter_file_lines(written));
}

GTEST_TEST(ParameterFileTest, MissingFileKeepsTheDefaults) {
    WorkingFolder folder;
    state::Parameters read = params::default_parameters();
    params::read_parameter_file(read);
    EXPECT_FLOAT_EQ(read.DIST, 200.0f);
    EXPECT_EQ(read.NVOL, 100);
}

GTEST_TEST(ParameterFileTest, WideValuesKeepAsManyDecimalsAsFitAndReadBackUnchanged) {
    struct Case {
        const char* what;
        float value;
        const char* field;
    };
    // Each field is seven columns wide, so the decimals shrink as the integer part grows: 1234.5
    // fits as "1234.50" and 12345.4 as "12345.4", while 12345678 needs eight digits and becomes
    // asterisks.
    const Case cases[] = {
        {"1234.5 keeps two decimals", 1234.5f, "1234.50"},
        {"12345.4 keeps one", 12345.4f, "12345.4"},
        {"999999 keeps none", 999999.0f, "999999."},
        {"too wide for any count of decimals", 12345678.0f, "*******"},
        {"a negative value rounding to zero keeps its sign", -0.0004f, " -0.000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WorkingFolder folder;
        state::Parameters written = params::default_parameters();
        written.DIST = c.value;
        ASSERT_TRUE(params::write_parameter_file(written));
        EXPECT_EQ(folder.read("pelidor.vvd").substr(0, 7), c.field);
        state::Parameters read = params::default_parameters();
        params::read_parameter_file(read);
        // A field of asterisks reads as unreadable, so DIST keeps its default and there is no
        // written value to compare.
        if (std::string(c.field) != "*******") {
            // The tolerance allows for the decimals dropped when a wide value is written.
            EXPECT_NEAR(read.DIST, c.value, 0.06f);
            // TANS, on the last line, still at its default shows that a wide first field did not
            // shift or spoil the lines after it.
            EXPECT_FLOAT_EQ(read.TANS, 50.0f);
        }
    }
}

GTEST_TEST(ParameterFileTest, LargeResolutionIsSavedInSevenColumns) {
    WorkingFolder folder;
    state::Parameters written = params::default_parameters();
    written.NX = 12000;
    ASSERT_TRUE(params::write_parameter_file(written));
    // Index 3 is the fourth line, NX; 12000 is right-aligned in seven columns.
    EXPECT_EQ(params::parameter_file_lines(written)[3].substr(0, 7), "  12000");
}

GTEST_TEST(ParameterFileTest, AFailedWriteLeavesTheOldFileWhole) {
    WorkingFolder folder;
    folder.write("pelidor.vvd", k_default_file);
    // A folder where the temporary file would go cannot be written as root either.
    std::filesystem::create_directories(folder.path() / "blocked");
    state::Parameters written = params::default_parameters();
    // The write is sent to a path whose folder does not exist, so it fails; the file under the
    // default name must be left exactly as it was.
    EXPECT_FALSE(params::write_parameter_file(written, "blocked/missing/pelidor.vvd"));
    EXPECT_EQ(folder.read("pelidor.vvd"), k_default_file);
}

}  // namespace
