// srcbeam-calc --design: the search against the brute force of the same
// grid through the batch, rows fed back, threads, the worked example and
// what the command refuses.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <sstream>

#include "sections/designation.h"
#include "tests/calc_command.h"
#include "tests/process.h"

namespace srcbeam {
namespace {

using test::Calc;
using test::CsvRows;
using test::ProcessResult;
using test::With;

// These lists and Fixed make the brute-force grid of 3 × 3 × 3 = 27 points, and SmallSearch must
// describe the same points. A value changed here has to change there too, and in the searched=27
// expectation, the grid text and the width in StatedCost.
const std::vector<std::string> Sections = {"HN400×200×8×13", "HN450×200×9×14", "HN500×200×10×16"};
const std::vector<std::string> Depths = {"500", "600", "700"};
const std::vector<std::string> Counts = {"2", "3", "4"};
const std::vector<std::string> Fixed = {"b=300", "ms=200", "ml=150", "span=6"};
const std::vector<std::string> Checks = {"design-moment=400", "design-shear=600"};

std::vector<std::string> SmallSearch()
{
    return With(With({"--design", "section=" + Sections[0] + "," + Sections[1] + "," + Sections[2], "h=500:700:100",
                      "bottom-count=2,3,4"},
                     Fixed),
                Checks);
}

// Takes the row by value, so the caller's copy stays whole. The subtraction is unsigned: last must
// not exceed the number of fields.
std::vector<std::string> Without(std::vector<std::string> row, std::size_t last)
{
    row.resize(row.size() - last);
    return row;
}

std::string LastLine(const std::string& text)
{
    // On empty or all-newline text find_last_not_of gives npos, and npos + 1 wraps to 0, so the
    // result is empty. The same wrap on rfind below keeps the whole text when it is a single line.
    const std::string trimmed = text.substr(0, text.find_last_not_of('\n') + 1);
    return trimmed.substr(trimmed.rfind('\n') + 1);
}

std::string Joined(const std::vector<std::string>& fields)
{
    std::string line;
    for (const std::string& field : fields) {
        // The comma depends on the line having text already, so the first field must not be empty;
        // here it is the section. Fields are not quoted, so they must hold no comma.
        line += line.empty() ? "" : ",";
        line += field;
    }
    return line + "\n";
}

// The stated cost per metre at the default prices, from a candidate's
// inputs: the section's tabulated area, the default 2 top bars of 12 mm and
// the bottom bars of 20 mm.
struct Stated {
    std::size_t order;
    double cost;
    double mass;
    double h;
};

Stated StatedCost(std::size_t order, const std::string& section, const std::string& h, const std::string& count)
{
    // The tabulated area is in cm², so × 100 gives mm², and mm² / 1e6 is m³ per metre of beam.
    // Steel is priced per tonne: 10000 mm² is 0.01 m³, 78.5 kg and 392.5 at 5000 a tonne.
    const double steel = sections::FindSection(section).area * 100;
    const double bars = 2 * (std::numbers::pi * 12 * 12 / 4) + std::stod(count) * (std::numbers::pi * 20 * 20 / 4);
    const double concrete = std::stod(h) * 300 - steel - bars;
    const double cost = concrete / 1e6 * 600 + steel / 1e6 * 7850 / 1000 * 5000 + bars / 1e6 * 7850 / 1000 * 4200;
    return {order, cost, steel / 1e6 * 7850 + bars / 1e6 * 7850, std::stod(h)};
}

// The same grid through --csv --check, ranked by the stated cost, gives the
// same winner and the same rows, column for column.
TEST(SrcbeamCalcDesign, IsTheBruteForceOfTheSameGridThroughTheBatch)
{
    std::string grid = "section,h,bottom-count,b,ms,ml,span\n";
    std::vector<std::vector<std::string>> points;
    for (const std::string& section : Sections) {
        // Section outermost and count innermost is also how the search numbers its candidates, so
        // a point's index serves as the same last tie-break. points grows in step with grid, which
        // makes batch row i + 1 the result of point i.
        for (const std::string& h : Depths) {
            for (const std::string& count : Counts) {
                grid += section + "," + h + "," + count + ",300,200,150,6\n";
                points.push_back({section, h, count});
            }
        }
    }
    const ProcessResult batch = Calc(With({"--csv", "-", "--check"}, Checks), grid);
    ASSERT_EQ(batch.exit_code, 0) << batch.err;
    const auto batchRows = CsvRows(batch.out);
    ASSERT_EQ(batchRows.size(), points.size() + 1);
    const std::vector<std::string>& batchHeader = batchRows.front();
    // A name the batch does not print gives batchHeader.size(), which the comparison below uses to
    // skip the columns that the search adds.
    const auto batchColumn = [&](const std::string& name) {
        return static_cast<std::size_t>(std::ranges::find(batchHeader, name) - batchHeader.begin());
    };
    std::vector<Stated> passing;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (batchRows[i + 1][batchColumn("verdict")] == "满足") {
            passing.push_back(StatedCost(i, points[i][0], points[i][1], points[i][2]));
        }
    }
    // order differs between points, so this is a total order and std::sort, which is not stable,
    // still has one outcome.
    std::ranges::sort(passing, [](const Stated& a, const Stated& b) {
        return std::tie(a.cost, a.mass, a.h, a.order) < std::tie(b.cost, b.mass, b.h, b.order);
    });
    constexpr std::size_t Best = 4;
    // More passing points than are asked for make the search drop some, and fewer than the whole
    // grid make it reject some; the comparison would prove less without both. The first also keeps
    // passing[r] in range.
    ASSERT_GT(passing.size(), Best);
    ASSERT_LT(passing.size(), points.size());

    const ProcessResult design = Calc(With(SmallSearch(), {"--best", std::to_string(Best)}));
    ASSERT_EQ(design.exit_code, 0) << design.err;
    const auto rows = CsvRows(design.out);
    ASSERT_EQ(rows.size(), Best + 1);
    const std::vector<std::string>& header = rows.front();
    ASSERT_GE(header.size(), 3U);
    EXPECT_EQ(header[header.size() - 2], "cost");
    EXPECT_EQ(header.back(), "steel-mass");
    EXPECT_EQ(header.front(), "section");
    for (std::size_t r = 0; r < Best; ++r) {
        SCOPED_TRACE(r);
        const std::vector<std::string>& row = rows[r + 1];
        const std::vector<std::string>& expected = batchRows[passing[r].order + 1];
        for (std::size_t c = 0; c < header.size(); ++c) {
            if (const std::size_t b = batchColumn(header[c]); b < batchHeader.size()) {
                EXPECT_EQ(row[c], expected[b]) << header[c];
            }
        }
        EXPECT_DOUBLE_EQ(std::stod(row[header.size() - 2]), passing[r].cost);
        EXPECT_DOUBLE_EQ(std::stod(row.back()), passing[r].mass);
    }
    const std::vector<std::string>& winner = points[passing.front().order];
    EXPECT_EQ(LastLine(design.err), "best=section=" + winner[0] + " h=" + winner[1] + " bottom-count=" + winner[2]);
    // The space after 27 keeps a longer number such as 270 from matching.
    EXPECT_NE(design.err.find("searched=27 "), std::string::npos) << design.err;
}

// Each row fed back to the batch is the same row, and its results are those
// of a single run; the threads change nothing.
TEST(SrcbeamCalcDesign, RowsAreTheBatchRowsAndTheSameOnEveryThreadCount)
{
    const ProcessResult design = Calc(With(SmallSearch(), {"--jobs", "1"}));
    ASSERT_EQ(design.exit_code, 0) << design.err;
    const auto rows = CsvRows(design.out);
    ASSERT_GT(rows.size(), 2U);
    const std::vector<std::string>& header = rows.front();
    const std::size_t inputs = static_cast<std::size_t>(std::ranges::find(header, "bending") - header.begin());
    std::string input;
    std::string expected;
    // The header goes through the same loop: its input names become the batch's header, and its
    // full line, less cost and steel-mass, is the header expected back.
    for (const auto& row : rows) {
        input += Joined(std::vector<std::string>(row.begin(), row.begin() + static_cast<std::ptrdiff_t>(inputs)));
        expected += Joined(Without(row, 2));
    }
    const ProcessResult batch = Calc(With({"--csv", "-", "--check"}, Checks), input);
    ASSERT_EQ(batch.exit_code, 0) << batch.err;
    std::string batchOut = batch.out;
    // The comparison is of raw text and Joined ends its lines with a bare newline, so carriage
    // returns must go first.
    std::erase(batchOut, '\r');
    EXPECT_EQ(batchOut, expected);

    // Rebuilds the best row as name=value arguments for a plain run, whose output must be exactly
    // the five result lines in the order listed below.
    std::vector<std::string> single;
    for (std::size_t c = 0; c < inputs; ++c) {
        single.push_back(header[c] + "=" + rows[1][c]);
    }
    const ProcessResult run = Calc(single);
    std::string printed;
    for (const std::string result : {"bending", "shear", "crack", "stiffness", "deflection"}) {
        printed +=
            result + "=" + rows[1][static_cast<std::size_t>(std::ranges::find(header, result) - header.begin())] + "\n";
    }
    EXPECT_EQ(run.out, printed);

    // stderr is compared too, so the summary must not depend on the number of threads or on which
    // finishes first.
    for (const std::string jobs : {"2", "3"}) {
        const ProcessResult threaded = Calc(With(SmallSearch(), {"--jobs", jobs}));
        EXPECT_EQ(threaded.exit_code, 0);
        EXPECT_EQ(threaded.out, design.out) << jobs;
        EXPECT_EQ(threaded.err, design.err) << jobs;
    }
}

// The worked beam's actions and loads with the section, the depth and the
// bottom bars searched.
TEST(SrcbeamCalcDesign, TheWorkedExampleHasItsWinner)
{
    // Nine depths by seven bar counts are 63 candidates for each HN section, so 3717 in all means
    // 59 sections. The three outcomes add up to the same total, 1680 + 1344 + 693 = 3717. Adding a
    // section to the table changes these figures.
    const ProcessResult design = Calc({"--design", "b=300", "design-moment=500", "design-shear=700", "ms=200", "ml=150",
                                       "span=6", "section=HN", "h=500:900:50", "bottom-count=2:8:1", "--best", "3"});
    ASSERT_EQ(design.exit_code, 0) << design.err;
    EXPECT_EQ(LastLine(design.err), "best=section=HN500×152×9×16 h=700 bottom-count=2");
    const auto rows = CsvRows(design.out);
    ASSERT_EQ(rows.size(), 4U);
    EXPECT_EQ(design.err.substr(0, design.err.find('\n')),
              "searched=3717 rejected-by-fit=1680 failing-checks=1344 passing=693");
    // Third by cost: one bar more at the same depth.
    EXPECT_EQ(rows[3][1], "700");
    EXPECT_EQ(rows[3][3], "3");

    // Without --best the number of rows is the command's default, hence a lower bound on the row
    // count here instead of an exact one.
    const ProcessResult lightest =
        Calc({"--design", "b=300", "design-moment=500", "design-shear=700", "ms=200", "ml=150", "span=6", "section=HN",
              "h=500:900:50", "bottom-count=2:8:1", "--objective=mass"});
    ASSERT_EQ(lightest.exit_code, 0) << lightest.err;
    EXPECT_EQ(LastLine(lightest.err), "best=section=HN500×152×9×16 h=700 bottom-count=2");
    // Third by mass: the same steel in a deeper beam, dearer in concrete.
    const auto lightestRows = CsvRows(lightest.out);
    ASSERT_GT(lightestRows.size(), 3U);
    EXPECT_EQ(lightestRows[3][1], "800");
    EXPECT_EQ(lightestRows[3][3], "2");
}

TEST(SrcbeamCalcDesign, NoPassingCandidateNamesTheNearestMiss)
{
    // A moment of 5000 is beyond all four candidates. Finding nothing exits 1, distinct from the 2
    // of a usage error, and still prints the header row on stdout and an empty best= line on
    // stderr.
    const ProcessResult r =
        Calc(With({"--design", "section=HN400×200×8×13,HN450×200×9×14", "h=500,600", "design-moment=5000"}, Fixed));
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(CsvRows(r.out).size(), 1U);
    EXPECT_NE(r.err.find("passing=0"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("the nearest is section=HN450×200×9×14 h=600 (largest ratio "), std::string::npos) << r.err;
    EXPECT_EQ(LastLine(r.err), "best=");
}

TEST(SrcbeamCalcDesign, SheetIsTheWinners)
{
    const auto path =
        std::filesystem::temp_directory_path() / ("srcbeam-design-" + std::to_string(::getpid()) + ".html");
    const ProcessResult r = Calc(With(SmallSearch(), {"--sheet", path.string()}));
    ASSERT_EQ(r.exit_code, 0) << r.err;
    std::ifstream in(path);
    const std::string html((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Drops the leading best=section= and cuts at the first space: best=section=HN500×152×9×16
    // h=700 bottom-count=2 would leave HN500×152×9×16. The page must contain that name.
    const std::string winner = LastLine(r.err).substr(std::string("best=section=").size());
    EXPECT_NE(html.find(winner.substr(0, winner.find(' '))), std::string::npos);
    std::filesystem::remove(path);
}

TEST(SrcbeamCalcDesign, SearchesThatCannotRunAreUsageErrors)
{
    // Arguments paired with a fragment that the message must contain. The candidate limit is
    // exceeded by 10000 × 10000 × 2 = 2e8, and the last two cases give design options without
    // --design, which the message has to name.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--design", "h=500:700:100", "b=300", "section=HN"}, "needs something to check"},
        {{"--design", "h=500:700:100", "section=HN", "tw=10", "design-moment=1"}, "tw"},
        {{"--design", "h=500:700:100", "design-moment=1", "concrete-price=-5"}, "concrete-price"},
        {{"--design", "h=500:700:100", "design-moment=1", "--best", "0"}, "--best"},
        {{"--design", "h=500:700:100", "design-moment=1", "--objective=price"}, "--objective"},
        {{"--design", "h=500:700:0", "design-moment=1"}, "the step of h must not be 0"},
        {{"--design", "h=1:10000:1", "b=1:10000:1", "tw=1,2", "design-moment=1"}, "candidates"},
        {{"h=600", "steel-price=4000"}, "--design"},
        {{"h=600", "--best", "3"}, "--design"},
    };
    for (const auto& [args, message] : cases) {
        const ProcessResult r = Calc(args);
        EXPECT_EQ(r.exit_code, 2) << message << "\n" << r.err;
        EXPECT_NE(r.err.find(message), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
    }
}

}  // namespace
}  // namespace srcbeam
