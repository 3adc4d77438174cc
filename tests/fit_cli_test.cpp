// Sections that cannot exist, through every way the command checks a beam:
// the results are computed as always, every check and the verdict are 不适用
// with the first condition the section fails, and the exit status is that of
// an answer. Sections inside the tolerance keep their verdicts.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/calc_command.h"
#include "tests/process.h"

namespace srcbeam {
namespace {

using test::Calc;
using test::CsvRows;
using test::ProcessResult;
using test::With;

std::string Cell(const std::vector<std::vector<std::string>>& rows, std::size_t row, const std::string& column)
{
    const auto found = std::find(rows[0].begin(), rows[0].end(), column);
    EXPECT_NE(found, rows[0].end()) << column;
    return found == rows[0].end() ? std::string() : rows[row][static_cast<std::size_t>(found - rows[0].begin())];
}

// The arguments with each KEY=TEXT of the changes in place of the same key's.
std::vector<std::string> Changed(std::vector<std::string> args, const std::vector<std::string>& changes)
{
    for (const std::string& change : changes) {
        const std::string key = change.substr(0, change.find('=') + 1);
        const auto found =
            std::find_if(args.begin(), args.end(), [&](const std::string& arg) { return arg.starts_with(key); });
        if (found != args.end()) {
            *found = change;
        } else {
            args.push_back(change);
        }
    }
    return args;
}

const std::vector<std::string> WorkedExample = {"h=600", "b=300",  "hs=400",       "bs=200",        "tf=14",
                                                "tw=10", "as=100", "as-prime=100", "bottom-count=4"};
const std::vector<std::string> Actions = {"design-moment=500", "design-shear=700", "--check"};

struct FitCliCase {
    const char* name;
    std::vector<std::string> args;
    std::string verdict;  // the whole verdict line
    std::string bending;  // the bending line, unchanged by the checks
};

TEST(SectionFitCli, CheckGivesNotApplicableWithTheReason)
{
    const std::string depth = "verdict=不适用 the section cannot exist: ";
    const std::vector<FitCliCase> cases = {
        {"neutral-axis example: 800 mm in a 600 mm beam",
         {"h=600", "b=300", "concrete=C35", "hs=200", "bs=100", "tf=8", "tw=6", "as=300", "as-prime=300",
          "design-moment=1", "--check"},
         depth + "as' + hs + as = 800 mm differs from h = 600 mm",
         "bending=中和轴不通过型钢"},
        {"steel out of both faces: HN504×153×10×18 in h = 500",
         With({"h=500", "b=300", "section=HN504×153×10×18", "as=-2", "as-prime=-2"}, Actions), depth + "as = -2 mm < 0",
         ""},
        {"h = 400 with hs = 400 and covers of 100", With(Changed(WorkedExample, {"h=400"}), Actions),
         depth + "as' + hs + as = 600 mm differs from h = 400 mm", ""},
        {"bottom bars in the flange", With(Changed(WorkedExample, {"as=40", "as-prime=160"}), Actions),
         depth + "35 + d/2 = 45 mm > as = 40 mm", ""},
        {"bottom bars touching", With(Changed(WorkedExample, {"bottom-count=13"}), Actions),
         depth + "(b - 70)/(n - 1) = 19.17 mm <= d = 20 mm", ""},
        {"flange wider than the beam", With(Changed(WorkedExample, {"b=199"}), Actions),
         depth + "bs = 200 mm > b = 199 mm", ""},
        {"inside the tolerance the verdict stays", With(Changed(WorkedExample, {"as-prime=100.5"}), Actions),
         "verdict=不满足 shear", ""},
        {"the worked example", With(WorkedExample, Actions), "verdict=不满足 shear", "bending=578.234916206075"},
    };
    for (const FitCliCase& c : cases) {
        const ProcessResult r = Calc(c.args);
        EXPECT_EQ(r.exit_code, 0) << c.name << ": " << r.err;
        const auto line = r.out.find("verdict=");
        ASSERT_NE(line, std::string::npos) << c.name;
        const std::string verdict = r.out.substr(line, r.out.find('\n', line) - line);
        EXPECT_EQ(verdict, c.verdict) << c.name;
        if (!c.bending.empty()) {
            EXPECT_TRUE(r.out.starts_with(c.bending + "\n")) << c.name << ": " << r.out;
        }
        if (verdict.starts_with("verdict=不适用")) {
            // No ratio is given for a section that cannot exist.
            EXPECT_NE(r.out.find("bending-ratio=\n"), std::string::npos) << c.name << ": " << r.out;
        }
    }
}

TEST(SectionFitCli, BatchRowsGetTheirOwnVerdicts)
{
    test::ProcessOptions options;
    options.stdin_text =
        "h,b,section,as,as-prime,bottom-count,design-moment,design-shear\n"
        "500,300,HN504×153×10×18,-2,-2,4,500,700\n"
        "600,300,HN504×153×10×18,48,48,4,500,700\n"
        "600,300,HN504×153×10×18,,,4,500,700\n"
        "600,300,HN504×153×10×18,48,,4,500,700\n";
    const ProcessResult r = test::RunProcess(SRCBEAM_CALC_EXE, {"--csv", "-", "--check"}, options);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    const auto rows = CsvRows(r.out);
    ASSERT_EQ(rows.size(), 5U);
    EXPECT_EQ(Cell(rows, 1, "verdict"), "不适用 the section cannot exist: as = -2 mm < 0");
    EXPECT_EQ(Cell(rows, 1, "bending-ratio"), "");
    EXPECT_NE(Cell(rows, 1, "bending"), "");
    // Covers not given are placed: both (h − hs)/2, or what the other leaves.
    for (std::size_t row = 2; row <= 4; ++row) {
        EXPECT_EQ(Cell(rows, row, "verdict"), "满足") << row;
        EXPECT_EQ(Cell(rows, row, "bending"), Cell(rows, 2, "bending")) << row;
    }
}

TEST(SectionFitCli, SweepNeverNamesAPointThatCannotExist)
{
    // h from 400 with hs = 400 and covers of 100: only h = 600 can exist.
    const ProcessResult r = Calc({"--sweep", "h=400:700:100", "b=300", "hs=400", "bs=200", "tf=14", "tw=10", "as=100",
                                  "as-prime=100", "bottom-count=4", "design-moment=100"});
    EXPECT_EQ(r.exit_code, 0) << r.err;
    const auto rows = CsvRows(r.out);
    ASSERT_EQ(rows.size(), 5U);
    for (std::size_t row = 1; row < rows.size(); ++row) {
        const std::string verdict = Cell(rows, row, "verdict");
        EXPECT_EQ(verdict.starts_with("不适用 "), Cell(rows, row, "h") != "600") << verdict;
        // Each row is the single run with that h.
        const ProcessResult single = Calc({"h=" + Cell(rows, row, "h"), "b=300", "hs=400", "bs=200", "tf=14", "tw=10",
                                           "as=100", "as-prime=100", "bottom-count=4", "design-moment=100", "--check"});
        EXPECT_NE(single.out.find("verdict=" + verdict + "\n"), std::string::npos) << single.out;
    }
    EXPECT_EQ(Cell(rows, 3, "verdict"), "满足");

    // Over the sections, covers not given are placed; the sections too deep
    // for their bars are not applicable and never the lightest.
    const ProcessResult sections = Calc(
        {"--sweep", "section=HN500×200×10×16,HN600×200×11×17", "h=600", "b=300", "bottom-count=4", "design-moment=10"});
    EXPECT_EQ(sections.exit_code, 0) << sections.err;
    const auto sectionRows = CsvRows(sections.out);
    ASSERT_EQ(sectionRows.size(), 3U);
    EXPECT_EQ(Cell(sectionRows, 1, "as"), "50");
    EXPECT_EQ(Cell(sectionRows, 1, "verdict"), "满足");
    EXPECT_EQ(Cell(sectionRows, 2, "as"), "0");
    EXPECT_EQ(Cell(sectionRows, 2, "verdict"), "不适用 the section cannot exist: 35 + d/2 = 45 mm > as = 0 mm");
    EXPECT_EQ(sections.err, "lightest=HN500×200×10×16\n");
}

}  // namespace
}  // namespace srcbeam
