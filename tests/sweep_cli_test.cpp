/*
 * Runs the calc command with --sweep and judges it from outside: by its exit code, its CSV table,
 * its error text and the chart files it leaves. A sweep must agree with single runs of the same
 * command, and design actions must add ratios and a verdict to its rows. The tests expect exit
 * code 0 for a finished sweep, 2 for a usage error and 3 for a chart that cannot be written.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "tests/calc_command.h"
#include "tests/process.h"

namespace srcbeam {
namespace {

using test::Calc;
using test::CsvRows;
using test::ProcessResult;
using test::With;

// The depth h is missing on purpose, as each test supplies it. The steel and its covers add up to
// 100 + 400 + 100 = 600 mm, so only h = 600 makes a section that can exist.
const std::vector<std::string> Section = {"b=300",        "hs=400",         "bs=200", "tf=14",  "tw=10", "as=100",
                                          "as-prime=100", "bottom-count=4", "ms=200", "ml=150", "span=6"};

TEST(SrcbeamCalcSweep, EveryRowIsTheSingleRunWithThatValue)
{
    const ProcessResult sweep = Calc(With({"--sweep", "h=400:1000:25"}, Section));
    ASSERT_EQ(sweep.exit_code, 0) << sweep.err;
    const auto rows = CsvRows(sweep.out);
    // One header row and the 25 depths from 400 to 1000.
    ASSERT_EQ(rows.size(), 26U);
    const std::vector<std::string>& header = rows.front();
    for (std::size_t r = 1; r < rows.size(); ++r) {
        // Row 0 is the header, so r = 1 must give 400: 375 + 25 * 1.
        const std::string h = std::to_string(375 + 25 * r);
        SCOPED_TRACE(h);
        ASSERT_EQ(rows[r].size(), header.size());
        EXPECT_EQ(rows[r][0], h);
        const ProcessResult single = Calc(With({"h=" + h}, Section));
        std::string expected;
        std::string printed;
        for (std::size_t c = 0; c < header.size(); ++c) {
            // Rebuilds the key=value lines a single run prints from the five result columns. The
            // comparison is of text, so the digits and the order of the columns must match too.
            if (header[c] == "bending" || header[c] == "shear" || header[c] == "crack" || header[c] == "stiffness" ||
                header[c] == "deflection") {
                printed += header[c] + "=" + rows[r][c] + "\n";
            }
        }
        EXPECT_EQ(printed, single.out);
    }
}

TEST(SrcbeamCalcSweep, RangesThatCannotBeStudiedAreUsageErrors)
{
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--sweep", "h=400:1000:0"}, "the step of h must not be 0"},
        {{"--sweep", "h=1000:400:25"}, "never reaches 400 from 1000"},
        {{"--sweep", "h=0:20000:1"}, "more than 10000"},
        {{"--sweep", "steel=1:2:1"}, "steel takes no range"},
        {{"--sweep=h=1:2:1", "h=600"}, "given both"},
        {{"--sweep", "h=1:2:1", "--plot", "out.pdf"}, "ending in .svg or .png"},
        {{"--plot", "out.svg", "h=600"}, "--plot draws the charts of a --sweep"},
        {{"--sweep", "h=1:2:1", "design-moment=-3"}, "design-moment"},
    };
    for (const auto& [args, message] : cases) {
        const ProcessResult r = Calc(args);
        EXPECT_EQ(r.exit_code, 2) << message;
        EXPECT_NE(r.err.find(message), std::string::npos) << r.err;
        // Nothing may reach the standard output on a usage error, so that a reader of the table
        // never takes in part of one.
        EXPECT_EQ(r.out, "");
    }
}

TEST(SrcbeamCalcSweep, ChecksAddRatiosAndAVerdict)
{
    // The covers are left out, so that the steel is placed at (h − hs)/2 and
    // both depths can exist.
    std::vector<std::string> placed;
    // The prefix "as" matches both as=100 and as-prime=100, and no other entry of Section.
    std::copy_if(Section.begin(), Section.end(), std::back_inserter(placed),
                 [](const std::string& arg) { return !arg.starts_with("as"); });
    const ProcessResult r =
        Calc(With({"--sweep", "h=500,600", "design-moment=530", "design-shear=300", "environment=一"}, placed));
    // A check that is not met is a result, not a failure of the command: h = 500 fails in bending
    // below, yet the exit code is 0.
    EXPECT_EQ(r.exit_code, 0) << r.err;
    const auto rows = CsvRows(r.out);
    ASSERT_EQ(rows.size(), 3U);
    const auto& header = rows.front();
    // An unknown name gives header.size(), one past the last column, so the verdict column is
    // tested before a row is indexed with it.
    const auto column = [&](std::string_view name) {
        return static_cast<std::size_t>(std::find(header.begin(), header.end(), name) - header.begin());
    };
    ASSERT_LT(column("verdict"), header.size());
    // (500 - 400) / 2 = 50 mm.
    EXPECT_EQ(rows[1][column("as")], "50");
    // The ratio is action over capacity, so a value above 1 fails: 530 / 1.020 puts the capacity
    // near 520.
    EXPECT_EQ(rows[1][column("bending-ratio")], "1.020");
    EXPECT_EQ(rows[1][column("verdict")], "不满足 bending");
    EXPECT_EQ(rows[2][column("verdict")], "满足");

    // With the covers given, h = 500 mm holds the 600 mm of as' + hs + as.
    const ProcessResult given =
        Calc(With({"--sweep", "h=500,600", "design-moment=530", "design-shear=300", "environment=一"}, Section));
    const auto givenRows = CsvRows(given.out);
    ASSERT_EQ(givenRows.size(), 3U);
    EXPECT_EQ(givenRows[1][column("bending-ratio")], "");
    EXPECT_EQ(givenRows[1][column("verdict")],
              "不适用 the section cannot exist: as' + hs + as = 600 mm differs from h = 500 mm");
}

TEST(SrcbeamCalcSweep, PlotWritesOneChartPerResult)
{
    // The process id keeps test runs going on at the same time out of each other's directory.
    const auto dir = std::filesystem::temp_directory_path() / ("srcbeam-sweep-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    for (const std::string format : {"svg", "png"}) {
        const ProcessResult r =
            Calc(With({"--sweep", "h=400:1000:100", "--plot", (dir / ("beam." + format)).string()}, Section));
        EXPECT_EQ(r.exit_code, 0) << r.err;
        EXPECT_EQ(r.err, "");
        for (const std::string result : {"bending", "shear", "crack", "stiffness", "deflection"}) {
            // The result's key goes between the stem and the extension of the --plot path:
            // beam.svg becomes beam-bending.svg.
            const auto file = dir / ("beam-" + result + "." + format);
            ASSERT_TRUE(std::filesystem::exists(file)) << file;
            std::ifstream in(file, std::ios::binary);
            std::string start(8, '\0');
            in.read(start.data(), 8);
            // The first bytes show the real format, whatever the extension says. In a file shorter
            // than eight bytes the rest of the buffer stays zero.
            EXPECT_TRUE(format == "svg" ? start.starts_with("<?xml") : start.starts_with("\x89PNG")) << file;
        }
    }
    std::filesystem::remove_all(dir);
}

TEST(SrcbeamCalcSweep, AnUnwritablePlotIsAnInputOutputFailure)
{
    // The sweep itself is valid and only the directory is absent, so the failure must come from
    // writing the chart and not from the arguments.
    const ProcessResult r = Calc(With({"--sweep", "h=400:500:100", "--plot", "/nonexistent/dir/beam.svg"}, Section));
    EXPECT_EQ(r.exit_code, 3);
    EXPECT_NE(r.err.find("cannot write"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace srcbeam
