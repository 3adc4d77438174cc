// section=HN…: the command, beam files, the batch and the study over
// standard sections.

#include <gtest/gtest.h>
#include <unistd.h>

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

// The worked example without its steel section and covers.
const std::vector<std::string> Concrete = {"h=600", "b=300", "bottom-count=4", "ms=200", "ml=150", "span=6"};

std::size_t Column(const std::vector<std::string>& header, const std::string& name)
{
    const auto found = std::find(header.begin(), header.end(), name);
    EXPECT_NE(found, header.end()) << name;
    return static_cast<std::size_t>(found - header.begin());
}

class TempFile {
public:
    TempFile(const std::string& name, const std::string& content)
        : path_(std::filesystem::temp_directory_path() / ("srcbeam-section-" + std::to_string(::getpid()) + "-" + name))
    {
        std::ofstream(path_) << content;
    }
    ~TempFile() { std::filesystem::remove(path_); }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    [[nodiscard]] std::string Path() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

std::string BeamFile(const std::string& inputs)
{
    return R"({"format": "srcbeam-beam", "version": 1, "decimal-separator": ".", "inputs": {)" + inputs + "}}";
}

// The section's standard values go to the calculation as if typed: the
// results and every state field are those of the four dimensions, in
// either decimal separator.
TEST(SectionKey, RunsExactlyAsTheFourDimensions)
{
    struct Case {
        std::string separator;
        std::string section;
        std::vector<std::string> dimensions;
    };
    const Case cases[] = {
        {".", "section=HN400×200×8×13", {"hs=400", "bs=200", "tw=8", "tf=13"}},
        {".", "section=hn475 x 151.5 x 8.5 x 15.5", {"hs=475", "bs=151.5", "tw=8.5", "tf=15.5"}},
        {",", "section=H475*151,5*8,5*15,5", {"hs=475", "bs=151,5", "tw=8,5", "tf=15,5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.section);
        const std::vector<std::string> base =
            With(Concrete, {"--state", "--decimal-separator=" + c.separator, "as=100", "as-prime=100"});
        const ProcessResult bySection = Calc(With(base, {c.section}));
        const ProcessResult byDimensions = Calc(With(base, c.dimensions));
        EXPECT_EQ(bySection.exit_code, 0) << bySection.err;
        EXPECT_EQ(bySection.out, byDimensions.out);
        EXPECT_EQ(bySection.err, byDimensions.err);
        EXPECT_NE(bySection.out.find("state.PlateThickness="), std::string::npos);
    }
}

// Both are named, wherever each came from; a file that gives both is a
// file that cannot be used.
TEST(SectionKey, ConflictsWithTheDimensionsItSets)
{
    const TempFile withDimension("dimension.srcbeam", BeamFile(R"("h": "600", "tw": "10", "hs": "")"));
    const TempFile withSection("section.srcbeam", BeamFile(R"("h": "600", "section": "HN400×200×8×13")"));
    const TempFile withBoth("both.srcbeam", BeamFile(R"("section": "HN400×200×8×13", "tf": "13")"));
    struct Case {
        std::vector<std::string> args;
        std::string other;
        int status = 2;
    };
    const Case cases[] = {
        {{"section=HN400×200×8×13", "hs=400"}, "'hs'"},
        {{"tf=13", "section=HN400×200×8×13"}, "'tf'"},
        {{"--input", withDimension.Path(), "section=HN400×200×8×13"}, "'tw'"},
        {{"--input", withSection.Path(), "bs=200"}, "'bs'"},
        {{"--sweep", "section=HN", "hs=400"}, "'hs'"},
        {{"--sweep", "tw=8,9", "section=HN400×200×8×13"}, "'tw'"},
        {{"--input", withBoth.Path()}, "'tf'", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        const ProcessResult r = Calc(With({"h=600", "b=300"}, c.args));
        EXPECT_EQ(r.exit_code, c.status);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find("'section'"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.other), std::string::npos) << r.err;
    }
    // An empty dimension in a windows-saved file is no dimension given.
    const TempFile emptyDimensions("empty.srcbeam", BeamFile(R"("h": "600", "hs": "", "bs": "", "tw": "", "tf": "")"));
    const ProcessResult fromFile =
        Calc({"--input", emptyDimensions.Path(), "b=300", "as=100", "as-prime=100", "section=HN400×200×8×13"});
    const ProcessResult typed = Calc({"h=600", "b=300", "as=100", "as-prime=100", "section=HN400×200×8×13"});
    EXPECT_EQ(fromFile.exit_code, 0) << fromFile.err;
    EXPECT_EQ(fromFile.out, typed.out);
    const ProcessResult sectionInFile = Calc({"--input", withSection.Path(), "b=300", "as=100", "as-prime=100"});
    EXPECT_EQ(sectionInFile.out, typed.out);
}

TEST(SectionKey, UnknownSectionIsAUsageErrorSuggestingTheNearest)
{
    const ProcessResult r = Calc(With(Concrete, {"section=HN400×200×8×12"}));
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("'HN400×200×8×12'"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("nearest: HN400×200×8×13"), std::string::npos) << r.err;
    EXPECT_EQ(Calc(With(Concrete, {"--sweep", "section=HN,HX1"})).exit_code, 2);
    EXPECT_EQ(Calc(With(Concrete, {"--sweep", "section=HN:HW"})).exit_code, 2);
}

TEST(SectionKey, BatchColumn)
{
    const std::string csv =
        "h,b,section,as,as-prime,bottom-count\r\n"
        "600,300,HN400x200x8x13,100,100,4\r\n"
        "600,300,HN400x200x8x12,100,100,4\r\n";
    const ProcessResult r = Calc({"--csv", "-"}, csv);
    EXPECT_EQ(r.exit_code, 1);
    const auto rows = CsvRows(r.out);
    ASSERT_EQ(rows.size(), 3U);
    const ProcessResult single = Calc(With(Concrete, {"section=HN400×200×8×13", "as=100", "as-prime=100"}));
    EXPECT_NE(single.out.find("bending=" + rows[1][Column(rows[0], "bending")] + "\n"), std::string::npos);
    // The error, quoted, holds commas; error-input is the last column.
    EXPECT_EQ(rows[2].back(), "section");
    EXPECT_NE(r.out.find("nearest: HN400×200×8×13"), std::string::npos);

    const ProcessResult both = Calc({"--csv", "-"}, "h,section,tw\r\n600,HN400x200x8x13,8\r\n");
    EXPECT_EQ(both.exit_code, 2);
    EXPECT_NE(both.err.find("'section' and 'tw'"), std::string::npos) << both.err;
}

// Lighter first, equally heavy in the table's order; a list of sections and
// series gives each section once.
TEST(SectionSweep, OrdersByMassThenTable)
{
    const ProcessResult r = Calc(With(Concrete, {"--sweep",
                                                 "section=HM390×300×10×16,HW338×351×13×13,HW300×305×15×15,"
                                                 "HN450×200×9×14,hw338x351x13x13"}));
    const auto rows = CsvRows(r.out);
    ASSERT_EQ(rows.size(), 5U) << r.out;
    const std::size_t section = Column(rows[0], "section");
    EXPECT_EQ(section, 0U);
    EXPECT_EQ(rows[1][section], "HN450×200×9×14");   // 74.9 kg/m
    EXPECT_EQ(rows[2][section], "HW300×305×15×15");  // 105, in table order
    EXPECT_EQ(rows[3][section], "HW338×351×13×13");
    EXPECT_EQ(rows[4][section], "HM390×300×10×16");
    // No checks: the lightest that fits and computes.
    EXPECT_TRUE(r.err.ends_with("lightest=HN450×200×9×14\n")) << r.err;

    const ProcessResult series = Calc(With(Concrete, {"--sweep", "section=HT,HN400×200×8×13,HN"}));
    EXPECT_EQ(CsvRows(series.out).size(), 1U + 27U + 59U);
}

// The worked example's question: the lightest HN section that carries
// M = 500 kN·m and V = 700 kN. Every lighter one fails a check, the sections
// too deep to leave room for the bars (covers below 35 + 20/2 = 45 mm) cannot
// exist, and none of it is a failure.
TEST(SectionSweep, FindsTheLightestPassingSection)
{
    const std::vector<std::string> example = {"--sweep",         "section=HN",         "h=600",
                                              "b=300",           "top-count=2",        "top-diameter=12",
                                              "bottom-count=4",  "bottom-diameter=20", "design-moment=500",
                                              "design-shear=700"};
    const ProcessResult r = Calc(example);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.err, "lightest=HN504×153×10×18\n");
    const auto rows = CsvRows(r.out);
    const auto& header = rows[0];
    const std::size_t verdict = Column(header, "verdict");
    const std::size_t section = Column(header, "section");
    const std::size_t as = Column(header, "as");
    bool found = false;
    for (std::size_t i = 1; i < rows.size(); ++i) {
        const auto& row = rows[i];
        if (row[section] == "HN504×153×10×18") {
            found = true;
            EXPECT_EQ(row[verdict], "满足");
            EXPECT_EQ(row[as], "48");  // (600 − 504) / 2
            EXPECT_EQ(row[Column(header, "as-prime")], "48");
        } else if (!found) {
            EXPECT_NE(row[verdict], "满足") << row[section];
        }
        const bool fits = std::stod(row[Column(header, "hs")]) <= 510;
        EXPECT_EQ(row[verdict].starts_with("不适用 the section cannot exist: "), !fits) << row[section];
        // The results are computed whether the section can exist or not.
        EXPECT_NE(row[Column(header, "bending")], "") << row[section];
    }
    EXPECT_TRUE(found);

    // The section found and the next lighter, each as a single run.
    const auto single = [](const std::string& designation, const std::string& cover) {
        return Calc({"h=600", "b=300", "bottom-count=4", "section=" + designation, "as=" + cover, "as-prime=" + cover,
                     "design-moment=500", "design-shear=700", "--check"});
    };
    EXPECT_NE(single("HN504×153×10×18", "48").out.find("verdict=满足\n"), std::string::npos);
    EXPECT_NE(single("HN496×199×9×14", "52").out.find("verdict=不满足 shear\n"), std::string::npos);

    // Covers given stay; a moment nothing carries leaves no section.
    const ProcessResult covers = Calc(With(example, {"as=60", "as-prime=60"}));
    for (std::size_t i = 1; i < CsvRows(covers.out).size(); ++i) {
        EXPECT_EQ(CsvRows(covers.out)[i][Column(header, "as")], "60");
    }
    const std::vector<std::string> hopeless = {"--sweep", "section=HN400×200×8×13,HW", "h=600", "b=300",
                                               "design-moment=50000"};
    EXPECT_EQ(Calc(hopeless).err, "lightest=\n");
}

// The charts put the sections at their mass per metre.
TEST(SectionSweep, PlotsAgainstMassPerMetre)
{
    const auto dir = std::filesystem::temp_directory_path() / ("srcbeam-section-plot-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const ProcessResult r =
        Calc({"--sweep", "section=HN", "h=600", "b=300", "bottom-count=4", "--plot", (dir / "hn.svg").string()});
    EXPECT_EQ(r.exit_code, 0) << r.err;
    std::ifstream chart(dir / "hn-bending.svg");
    const std::string svg((std::istreambuf_iterator<char>(chart)), std::istreambuf_iterator<char>());
    EXPECT_NE(svg.find("型钢每米质量"), std::string::npos);
    EXPECT_NE(svg.find("kg/m"), std::string::npos);
    std::filesystem::remove_all(dir);
}

// A flange wider than the beam does not fit; one as wide as the beam does.
TEST(SectionSweep, WideFlangeDoesNotFit)
{
    const ProcessResult r =
        Calc({"--sweep", "section=HN400×200×8×13,HW200×200×8×12", "h=600", "b=199", "design-moment=100"});
    EXPECT_EQ(r.exit_code, 0) << r.err;
    const auto rows = CsvRows(r.out);
    ASSERT_EQ(rows.size(), 3U);
    for (std::size_t i = 1; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i][Column(rows[0], "verdict")], "不适用 the section cannot exist: bs = 200 mm > b = 199 mm");
        EXPECT_EQ(rows[i][Column(rows[0], "error")], "");
    }
    EXPECT_EQ(r.err, "lightest=\n");
    const ProcessResult flush = Calc({"--sweep", "section=HN400×200×8×13", "h=600", "b=200", "design-moment=100"});
    EXPECT_EQ(flush.err, "lightest=HN400×200×8×13\n");
}

}  // namespace
}  // namespace srcbeam
