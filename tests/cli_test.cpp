/*
 * Runs the built command with KEY=TEXT arguments and compares its exit code, standard output and
 * standard error. The exit codes separate three outcomes: 0 for a finished run, 1 for a
 * calculation that failed, possibly after printing some results, and 2 for a command line refused
 * before anything is calculated. Further tests hold the help and the manual page to the key tables
 * the program itself uses, so adding a key means updating both texts.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "calc/design_checks.h"
#include "calc/extended.h"
#include "calc/inputs.h"
#include "calc/results.h"
#include "calc/title_block.h"
#include "tests/calc_command.h"
#include "tests/process.h"

namespace srcbeam {
namespace {

using test::Calc;
using test::ProcessResult;
using test::With;

// Keys not given here, such as the grades and the bar diameters, keep their start texts. Tests
// that need another width replace element 1, so b must stay second.
const std::vector<std::string> WorkedExample = {"h=600", "b=300",  "hs=400",       "bs=200",        "tf=14",
                                                "tw=10", "as=100", "as-prime=100", "bottom-count=4"};

TEST(SrcbeamCalc, WorkedExamplePrintsBothCapacities)
{
    const ProcessResult r = Calc(WorkedExample);
    EXPECT_EQ(r.exit_code, 0);
    // The whole output is compared, so the order of the lines and the digits of each number are
    // part of what scripts can rely on.
    EXPECT_EQ(r.out, "bending=578.234916206075\nshear=613.884\n");
    EXPECT_EQ(r.err, "");
}

TEST(SrcbeamCalc, ServiceabilityFollowsWhenALoadIsGiven)
{
    const ProcessResult r = Calc(With(WorkedExample, {"ms=200", "ml=150", "span=6"}));
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out,
              "bending=578.234916206075\nshear=613.884\ncrack=0.0872517147907575\n"
              "stiffness=71664167517114.7\ndeflection=7.83655234487835\n");
}

TEST(SrcbeamCalc, VersionNamesTheExtendedBackendAndTheLicence)
{
    const ProcessResult r = Calc({"--version"});
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, "srcbeam-calc " SRCBEAM_VERSION " (" + std::string(ExtendedBackend) +
                         ")\nLicense: Apache-2.0; third-party notices in <prefix>/share/doc/srcbeam/NOTICE\n");
}

TEST(SrcbeamCalc, AbsentLoadIsAnEmptyText)
{
    // Giving ms or span is enough to start the serviceability run, which then reads the missing ml
    // as an empty text and fails. The capacities were printed before that and remain in the
    // output.
    const ProcessResult r = Calc(With(WorkedExample, {"ms=200", "span=6"}));
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, "bending=578.234916206075\nshear=613.884\n");
    EXPECT_EQ(r.err, "'' is not a valid floating point value.\nin: ml\n");
}

TEST(SrcbeamCalc, NeutralAxisPathIsNoFailure)
{
    const ProcessResult r = Calc({"h=600", "b=300", "concrete=C35", "hs=200", "bs=100", "tf=8", "tw=6", "as=300",
                                  "as-prime=300", "ms=100", "ml=80", "span=5"});
    // The neutral-axis message takes the place of the bending number and no shear line follows,
    // yet the serviceability run still goes on to print its crack width.
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_TRUE(r.out.starts_with("bending=中和轴不通过型钢\ncrack=")) << r.out;
}

TEST(SrcbeamCalc, StateListsEveryFieldAfterAnError)
{
    const ProcessResult r = Calc(With(WorkedExample, {"--state", "b=0", "concrete=-1"}));
    // WorkedExample already holds b=300, so a second b is a usage error instead of an override.
    EXPECT_EQ(r.exit_code, 2) << "b given twice";

    std::vector<std::string> args = WorkedExample;
    args[1] = "b=0";
    // Both the zero width and the unknown steel grade would stop the run. The grade is looked up
    // before the division by the width, so its message is the one reported.
    const ProcessResult failed = Calc(With(args, {"--state", "concrete=-1", "steel=q235"}));
    EXPECT_EQ(failed.exit_code, 1);
    EXPECT_EQ(failed.err, "'q235' is not a valid steel grade.\nin: steel\n");
    EXPECT_NE(failed.out.find("state.Depth=600\nstate.Width=0\n"), std::string::npos) << failed.out;
    EXPECT_NE(failed.out.find("state.ConcreteGradeIndex=-1\nstate.SteelGrade=q235\n"), std::string::npos);
    // Position -1 selects the default concrete row, whose Fc of 10 is stored before the steel
    // grade fails. Fa, which comes after it, is still 0.
    EXPECT_NE(failed.out.find("state.Fc=10\n"), std::string::npos);
    EXPECT_NE(failed.out.find("state.Fa=0\n"), std::string::npos);
    EXPECT_TRUE(failed.out.ends_with("state.Deflection=0\n"));
    // The count fixes the number of output lines, so a field added to the state list changes it.
    EXPECT_EQ(std::count(failed.out.begin(), failed.out.end(), '\n'), 45);
}

TEST(SrcbeamCalc, CalculationErrorsGiveTheErrorBoxText)
{
    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    std::vector<std::string> zero_width = WorkedExample;
    zero_width[1] = "b=0";
    // An error tied to one input adds an "in:" line with its key, while the division by zero
    // belongs to no single input and has none. The quoted text keeps its leading blank exactly as
    // typed.
    const Case cases[] = {
        {{"h="}, "'' is not a valid floating point value.\nin: h\n"},
        {{"h= 1 000"}, "' 1 000' is not a valid floating point value.\nin: h\n"},
        {zero_width, "Floating point division by zero.\n"},
        {{"h=1E500"}, "Floating point overflow.\nin: h\n"},
    };
    for (const auto& c : cases) {
        const ProcessResult r = Calc(c.args);
        EXPECT_EQ(r.exit_code, 1);
        EXPECT_EQ(r.err, c.err);
    }
}

TEST(SrcbeamCalc, DecimalSeparatorOption)
{
    // The separator applies in both directions: 600,0 is read as 600, and the results are printed
    // with a comma.
    const ProcessResult comma = Calc({"--decimal-separator=,", "h=600,0", "b=300", "hs=400", "bs=200", "tf=14", "tw=10",
                                      "as=100", "as-prime=100", "bottom-count=4"});
    EXPECT_EQ(comma.exit_code, 0);
    EXPECT_EQ(comma.out, "bending=578,234916206075\nshear=613,884\n");
    const ProcessResult dot = Calc(With(WorkedExample, {"--decimal-separator=.", "top-count=2,5"}));
    // With a point as separator, 2,5 is no number. That shows up only when the calculation reads
    // the text, hence 1 and not the usage code 2.
    EXPECT_EQ(dot.exit_code, 1);
}

TEST(SrcbeamCalc, UsageErrors)
{
    // Concrete is checked along with the arguments, so an unknown grade or a fractional position
    // ends here with 2, unlike an unknown steel grade, which fails in the calculation with 1.
    const std::vector<std::vector<std::string>> cases = {
        {"foo=1"}, {"h"}, {"concrete=C40"}, {"concrete=1.5"}, {"--bogus"}, {"h=1", "h=2"}, {"--decimal-separator=ab"},
    };
    for (const auto& args : cases) {
        const ProcessResult r = Calc(args);
        EXPECT_EQ(r.exit_code, 2) << args[0];
        EXPECT_EQ(r.out, "");
        // Exactly one line, so a script can show the message as it is.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
}

TEST(SrcbeamCalc, ConcreteRawPositionReachesTheDefaultRow)
{
    for (const char* position : {"concrete=4", "concrete=-1", "concrete=C20"}) {
        const ProcessResult r = Calc(With(WorkedExample, {position, "--state"}));
        EXPECT_EQ(r.exit_code, 0);
        // The line break after 10 keeps a value such as 10.5 or 100 from matching.
        EXPECT_NE(r.out.find("state.Fc=10\nstate.Fa"), std::string::npos) << position;
    }
}

TEST(SrcbeamCalc, CheckPrintsTheRatiosThatApplyAndTheVerdict)
{
    const ProcessResult r =
        Calc(With(WorkedExample, {"ms=200", "ml=150", "span=6", "design-moment=500", "design-shear=700", "--check"}));
    EXPECT_EQ(r.exit_code, 0) << "a beam that fails its checks is no error";
    // Each ratio is demand over capacity or value over limit: 500 / 578.23 = 0.865, 700 / 613.884
    // = 1.140, 0.08725 / 0.3 = 0.291 and 7.837 / 30 = 0.261, where 30 mm is the 6 m span over 200.
    // Only shear exceeds 1.
    EXPECT_EQ(r.out,
              "bending=578.234916206075\nshear=613.884\ncrack=0.0872517147907575\n"
              "stiffness=71664167517114.7\ndeflection=7.83655234487835\n"
              "bending-ratio=0.865\nshear-ratio=1.140\ncrack-ratio=0.291\ndeflection-ratio=0.261\n"
              "verdict=不满足 shear\n");

    const ProcessResult comma = Calc(With(WorkedExample, {"--decimal-separator=,", "design-moment=500,5", "--check"}));
    // No loads are given and no design shear, so only the bending ratio appears: 500.5 / 578.23 =
    // 0.866.
    EXPECT_EQ(comma.out, "bending=578,234916206075\nshear=613,884\nbending-ratio=0,866\nverdict=满足\n");

    // The neutral-axis example in a beam deep enough to hold its covers: in
    // the 600 mm of the example as' + hs + as would be 800 mm.
    const ProcessResult neutralAxis = Calc({"h=800", "b=300", "concrete=C35", "hs=200", "bs=100", "tf=8", "tw=6",
                                            "as=300", "as-prime=300", "design-moment=50", "--check"});
    // Without a bending number there is nothing to divide by, so the ratio stays empty and the
    // verdict names the check as not possible instead of failed.
    EXPECT_EQ(neutralAxis.out, "bending=中和轴不通过型钢\nbending-ratio=\nverdict=无法验算 bending\n");

    const ProcessResult failed = Calc(With(WorkedExample, {"ms=200", "ml=150", "span=x", "--check"}));
    EXPECT_EQ(failed.exit_code, 1);
    // The bad span stops the serviceability run before it publishes a crack width, so that ratio
    // is empty too, although its limit does not depend on the span.
    EXPECT_TRUE(failed.out.ends_with("crack-ratio=\ndeflection-ratio=\nverdict=无法验算 crack deflection\n"))
        << failed.out;
}

TEST(SrcbeamCalc, WithoutCheckTheCheckKeysChangeNoOutput)
{
    EXPECT_EQ(Calc(With(WorkedExample, {"design-moment=500", "environment=2a", "project=X"})).out,
              Calc(WorkedExample).out);
}

TEST(SrcbeamCalc, BadCheckValuesAreUsageErrorsNamingTheKey)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"design-moment=abc", "design-moment"},
        {"design-shear=-5", "design-shear"},
        {"environment=4", "environment"},
        {"crack-limit=0", "crack-limit"},
        {"deflection-limit=1e999", "deflection-limit"},
    };
    for (const auto& [arg, key] : cases) {
        const ProcessResult r = Calc(With(WorkedExample, {arg, "--check"}));
        EXPECT_EQ(r.exit_code, 2) << arg;
        // Empty output shows that the check values are read before any capacity is calculated and
        // printed.
        EXPECT_EQ(r.out, "");
        EXPECT_TRUE(r.err.starts_with("srcbeam-calc: " + key)) << r.err;
    }
    // A sheet needs a file name with an ending the command can write; .odt and a bare directory
    // are both refused as usage errors.
    EXPECT_EQ(Calc(With(WorkedExample, {"--sheet", "out.odt"})).exit_code, 2);
    EXPECT_EQ(Calc(With(WorkedExample, {"--sheet", "dir/"})).exit_code, 2);
}

TEST(SrcbeamCalc, HelpDocumentsTheKeys)
{
    const ProcessResult r = Calc({"--help"});
    EXPECT_EQ(r.exit_code, 0);
    for (const char* key : {"--state", "--decimal-separator", "--csv", "design-moment", "environment",
                            "deflection-limit", "--check", "--sheet", "member", "--version"}) {
        EXPECT_NE(r.out.find(key), std::string::npos) << key;
    }
    for (const InputInfo& info : InputTable) {
        // The line break and indent before the key and the blank after it make this a whole-word
        // match, so the entry for hs cannot pass for h.
        EXPECT_NE(r.out.find("\n  " + std::string(info.key) + " "), std::string::npos) << info.key;
    }
    for (const ResultInfo& info : ResultTable) {
        EXPECT_NE(r.out.find(std::string(info.key) + " (" + std::string(info.unit) + ")"), std::string::npos)
            << info.key;
    }
}

// The manual page is written by hand; its KEYS section must name exactly the
// keys of the input, check and title tables, so a new one cannot be left out.
TEST(SrcbeamCalc, ManualPageListsExactlyTheTableKeys)
{
    // The path comes from the source directory fixed at build time, so the test does not depend on
    // the directory it is run from.
    std::ifstream page(SRCBEAM_SOURCE_DIR "/cli/srcbeam-calc.1");
    ASSERT_TRUE(page) << "cli/srcbeam-calc.1";
    std::set<std::string> documented;
    bool in_keys = false;
    for (std::string line; std::getline(page, line);) {
        if (line.starts_with(".SH")) {
            // Only the exact heading opens the section, and the next .SH line of any other name
            // closes it, so bold words elsewhere in the page are not taken for keys.
            in_keys = line == ".SH KEYS";
        } else if (in_keys && line.starts_with(".B ")) {
            // Drops the three characters of ".B " and splits the rest at commas, so one entry may
            // document several keys.
            std::istringstream names(line.substr(3));
            for (std::string name; std::getline(names, name, ',');) {
                name.erase(0, name.find_first_not_of(' '));
                documented.insert(name);
            }
        }
    }
    std::set<std::string> keys;
    for (const InputInfo& info : InputTable) {
        keys.emplace(info.key);
    }
    for (const CheckInputInfo& info : CheckInputTable) {
        keys.emplace(info.key);
    }
    for (const TitleFieldInfo& info : TitleFieldTable) {
        keys.emplace(info.key);
    }
    keys.emplace("section");  // a standard steel section, in place of hs, bs, tw and tf
    // Equal sets fail in both directions: for a key the page leaves out, and for one it still
    // lists after the tables have dropped it.
    EXPECT_EQ(documented, keys);
}

}  // namespace
}  // namespace srcbeam
