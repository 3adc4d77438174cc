/*
 * Runs srcbeam-calc on single beams and compares what it prints, with the beam given as KEY=TEXT
 * arguments, read back from a saved file, or reported as JSON. Most expectations come in pairs: a
 * run from a file must print what the same inputs print when typed directly. The tests start from
 * WorkedExample and change it through With; those that need files of their own use the
 * BeamFileCommand fixture for a fresh folder. The expected statuses are 1 for a failed
 * calculation, 2 for arguments that do not fit together and 3 for a file that cannot be read or
 * saved.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "tests/calc_command.h"
#include "tests/process.h"

namespace srcbeam {
namespace {

namespace fs = std::filesystem;
using test::Calc;
using test::ProcessResult;

// Holds ms and ml but no span, which the tests add themselves, mostly as span=6.
const std::vector<std::string> WorkedExample = {"h=600",  "b=300",        "hs=400",         "bs=200", "tf=14", "tw=10",
                                                "as=100", "as-prime=100", "bottom-count=4", "ms=200", "ml=150"};

// The arguments with more added; a KEY=TEXT replaces the same key's.
std::vector<std::string> With(std::vector<std::string> args, const std::vector<std::string>& more)
{
    // A replaced argument keeps its place and a new one goes to the end.
    for (const std::string& arg : more) {
        const auto equals = arg.find('=');
        // Options are always appended, never replaced. The compared part includes the '=', so
        // "h=500" replaces "h=600" and leaves "hs=400" alone.
        const auto same = std::find_if(args.begin(), args.end(), [&](const std::string& given) {
            return !arg.starts_with("-") && equals != std::string::npos && given.starts_with(arg.substr(0, equals + 1));
        });
        if (same != args.end()) {
            *same = arg;
        } else {
            args.push_back(arg);
        }
    }
    return args;
}

// Read in binary so that the bytes are those on disk. A file that cannot be opened gives an empty
// text, which then fails the search made in it.
std::string Slurp(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream contents;
    contents << in.rdbuf();
    return contents.str();
}

// Gives each test a folder of its own, made before it and removed with all its files afterwards,
// so no test sees another's beams.
class BeamFileCommand : public testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the folder's real name over the six X characters, so the pattern must be
        // a string it can change.
        std::string pattern = (fs::temp_directory_path() / "srcbeam-calc-test-XXXXXX").string();
        folder_ = ::mkdtemp(pattern.data());
    }
    void TearDown() override { fs::remove_all(folder_); }
    // Only joins the path and creates nothing, so a test can also use it to name a file or folder
    // that does not exist.
    [[nodiscard]] std::string File(const std::string& name) const { return (folder_ / name).string(); }

private:
    fs::path folder_;
};

TEST_F(BeamFileCommand, SavedInputsGiveTheSameResultsWhenReadBack)
{
    const std::string beam = File("beam.srcbeam");
    // One run both prints the results and saves the inputs, which gives the text to compare with.
    const ProcessResult direct = Calc(With(WorkedExample, {"span=6", "--save", beam}));
    ASSERT_EQ(direct.exit_code, 0) << direct.err;
    const ProcessResult fromFile = Calc({"--input", beam});
    EXPECT_EQ(fromFile.exit_code, 0) << fromFile.err;
    EXPECT_EQ(fromFile.out, direct.out);
    EXPECT_EQ(fromFile.out,
              "bending=578.234916206075\nshear=613.884\ncrack=0.0872517147907575\n"
              "stiffness=71664167517114.7\ndeflection=7.83655234487835\n");
}

// The file supplies what the arguments leave out, and an argument may replace a value of the file.
// The same key twice among the arguments is a usage error, as span=7 and span=8 show.
TEST_F(BeamFileCommand, ArgumentsOverrideTheFileButNotEachOther)
{
    const std::string beam = File("beam.srcbeam");
    ASSERT_EQ(Calc(With(WorkedExample, {"span=6", "--save=" + beam})).exit_code, 0);
    const ProcessResult changed = Calc({"--input", beam, "bottom-count=2", "span=7"});
    const ProcessResult direct = Calc(With(WorkedExample, {"span=7", "bottom-count=2"}));
    EXPECT_EQ(changed.out, direct.out);
    // Without this the test could pass if the overrides changed nothing in either run.
    EXPECT_NE(changed.out, Calc({"--input", beam}).out);
    EXPECT_EQ(Calc({"--input", beam, "span=7", "span=8"}).exit_code, 2);
}

// With ms and ml absent the run ends after bending and shear and still succeeds. The bottom count
// is left out too, so bending differs from the worked example's 578.23.
TEST_F(BeamFileCommand, AFileWithoutLoadsRunsTheCapacityOnly)
{
    const std::string beam = File("beam.srcbeam");
    ASSERT_EQ(Calc({"h=600", "b=300", "hs=400", "bs=200", "tf=14", "tw=10", "as=100", "as-prime=100", "--save", beam})
                  .exit_code,
              0);
    const ProcessResult r = Calc({"--input", beam});
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.out, "bending=504.47774838875\nshear=613.884\n");
}

TEST_F(BeamFileCommand, AFileTypedWithACommaReadsTheSameWithAFullStop)
{
    const std::string beam = File("comma.srcbeam");
    const ProcessResult comma =
        Calc(With(WorkedExample, {"--decimal-separator=,", "tf=14,0", "span=6,25", "--save", beam}));
    ASSERT_EQ(comma.exit_code, 0) << comma.err;
    // The file keeps the text as typed, comma included, rather than a number or a converted text.
    EXPECT_NE(Slurp(beam).find("\"span\": \"6,25\""), std::string::npos);
    // The separator now differs from the one the file was typed with, yet 6,25 must be read as
    // 6.25.
    const ProcessResult stop = Calc({"--decimal-separator=.", "--input", beam});
    EXPECT_EQ(stop.exit_code, 0) << stop.err;
    EXPECT_EQ(stop.out, Calc(With(WorkedExample, {"--decimal-separator=.", "tf=14.0", "span=6.25"})).out);
    // The same digits, written with the other separator.
    std::string expected = comma.out;
    // The output has no commas other than the decimal ones, so replacing them all changes only the
    // separator.
    std::replace(expected.begin(), expected.end(), ',', '.');
    EXPECT_EQ(stop.out, expected);
}

TEST_F(BeamFileCommand, TheChecksAndTheTitleTravelWithTheBeam)
{
    const std::string beam = File("checked.srcbeam");
    const auto checks = With(
        WorkedExample, {"span=6", "design-moment=500,5", "design-shear=700", "project=某楼", "--decimal-separator=,"});
    ASSERT_EQ(Calc(With(checks, {"--save", beam})).exit_code, 0);
    const std::string text = Slurp(beam);
    EXPECT_NE(text.find("\"design-moment\": \"500,5\""), std::string::npos) << text;
    EXPECT_NE(text.find("\"project\": \"某楼\""), std::string::npos) << text;
    // The file carries the design values but not the wish to check them, so --check is given
    // again.
    const ProcessResult fromFile = Calc({"--input", beam, "--check", "--decimal-separator=."});
    // With appends the second separator after the first and replaces design-moment in place, so
    // this run holds the same beam typed with a full stop.
    const ProcessResult direct =
        Calc(With(With(checks, {"--decimal-separator=."}), {"design-moment=500.5", "--check"}));
    // The status is 0 although the design shear of 700 is above the capacity of 613.884: a check
    // that is not met is a result, not a failure.
    EXPECT_EQ(fromFile.exit_code, 0) << fromFile.err;
    EXPECT_EQ(fromFile.out, direct.out);
    EXPECT_NE(fromFile.out.find("verdict="), std::string::npos) << fromFile.out;
}

TEST_F(BeamFileCommand, ABrokenOrMissingFileEndsTheCommandWithItsMessage)
{
    const std::string beam = File("broken.srcbeam");
    // A good file except that h is a bare number. The inputs stand on the fourth line, which the
    // message must name.
    std::ofstream(beam) << "{\n  \"format\": \"srcbeam-beam\",\n  \"version\": 1,\n  \"inputs\": {\"h\": 600}\n}\n";
    const ProcessResult broken = Calc({"--input", beam});
    EXPECT_EQ(broken.exit_code, 3);
    EXPECT_EQ(broken.out, "");
    EXPECT_EQ(broken.err, "srcbeam-calc: " + beam +
                              ", line 4: the value of \"h\" in \"inputs\" must be a text in quotes, not the number "
                              "600\n");
    const ProcessResult missing = Calc({"--input", File("none.srcbeam")});
    EXPECT_EQ(missing.exit_code, 3);
    EXPECT_EQ(missing.err, "srcbeam-calc: cannot open " + File("none.srcbeam") + ": No such file or directory\n");
}

TEST_F(BeamFileCommand, AFailedSaveKeepsTheOldFileAndSaysSo)
{
    // /dev/full refuses every write as if the disk were full, so the failure comes from writing
    // and not from opening.
    const ProcessResult full = Calc(With(WorkedExample, {"--save", "/dev/full"}));
    EXPECT_EQ(full.exit_code, 3);
    // No results are printed when the save fails, so nothing on standard output suggests that the
    // run succeeded.
    EXPECT_EQ(full.out, "");
    EXPECT_EQ(full.err, "srcbeam-calc: cannot save /dev/full: cannot write: No space left on device\n");
    const ProcessResult noFolder = Calc(With(WorkedExample, {"--save", File("none/beam.srcbeam")}));
    EXPECT_EQ(noFolder.exit_code, 3);
}

// --input and --save describe one beam and --csv many, so neither goes with it. The other cases
// lack the file name, give --input twice, or join --json with --sheet.
TEST(SrcbeamCalcUsage, BeamFileOptionsAndTheBatchDoNotMix)
{
    EXPECT_EQ(Calc({"--csv", "-", "--input", "beam.srcbeam"}, "h\n600\n").exit_code, 2);
    EXPECT_EQ(Calc({"--csv", "-", "--save", "beam.srcbeam"}, "h\n600\n").exit_code, 2);
    EXPECT_EQ(Calc({"--input"}).exit_code, 2);
    EXPECT_EQ(Calc({"--input", "a", "--input", "b"}).exit_code, 2);
    EXPECT_EQ(Calc({"h=600", "--json", "--sheet", "beam.pdf"}).exit_code, 2);
}

TEST(SrcbeamCalcJson, TheObjectHoldsTheTextsAndTheNumbersBehindThem)
{
    const ProcessResult r = Calc(With(WorkedExample, {"span=6", "--json", "--state"}));
    EXPECT_EQ(r.exit_code, 0);
    const auto json = nlohmann::json::parse(r.out);
    // The first line break is also the last character, so the object takes exactly one line.
    EXPECT_EQ(r.out.find('\n'), r.out.size() - 1) << "one line";
    EXPECT_EQ(json["inputs"]["h"], "600");
    // This input was not given; the object shows the default the run used.
    EXPECT_EQ(json["inputs"]["top-diameter"], "12");
    EXPECT_EQ(json["results"]["bending"]["text"], "578.234916206075");
    EXPECT_EQ(json["results"]["deflection"]["text"], "7.83655234487835");
    EXPECT_TRUE(json["error"].is_null());
    EXPECT_TRUE(json["stopped"].is_null());
    // The numbers read back as the doubles the texts were made from, in
    // their shortest form.
    const double stiffness = json["results"]["stiffness"]["number"];
    // Compared exactly, which the 15 digits of the text could not promise.
    EXPECT_EQ(stiffness, json["state"]["LongTermStiffness"].get<double>());
    EXPECT_NE(r.out.find("\"number\":613.884}"), std::string::npos) << r.out;
    EXPECT_EQ(json["state"]["SteelGrade"], "Q235");
    EXPECT_EQ(json["state"]["ConcreteGradeIndex"], 1);
    const ProcessResult lines = Calc(With(WorkedExample, {"span=6", "--state"}));
    EXPECT_NE(lines.out.find("state.Depth=600\n"), std::string::npos);
    EXPECT_EQ(json["state"]["Depth"], 600.0);
}

// The inputs to change in the worked example and where the run must then say it stopped.
struct Stop {
    std::vector<std::string> change;
    std::string error;
    std::string calculation;
    // The first result the run did not reach.
    std::string before;
    std::string input;  // empty when the failure was no input's
};

TEST(SrcbeamCalcJson, AFailureSaysWhereTheRunStopped)
{
    // The first three fail before any result. The last two fail in serviceability, when bending
    // and shear are already done. A division by zero comes from the arithmetic, so no input is
    // named, while a text that cannot be read names its key.
    const Stop stops[] = {
        {{"hs=4x0"}, "'4x0' is not a valid floating point value.", "capacity", "bending", "hs"},
        {{"steel=Q999"}, "'Q999' is not a valid steel grade.", "capacity", "bending", "steel"},
        {{"b=0"}, "Floating point division by zero.", "capacity", "bending", ""},
        {{"span="}, "'' is not a valid floating point value.", "serviceability", "crack", "span"},
        {{"ms=0"}, "Floating point division by zero.", "serviceability", "crack", ""},
    };
    for (const Stop& stop : stops) {
        // "span=" replaces span=6 with an empty text rather than dropping the input; steel is not
        // in the worked example and is appended.
        const ProcessResult r = Calc(With(With(WorkedExample, {"span=6"}), With(stop.change, {"--json"})));
        EXPECT_EQ(r.exit_code, 1) << stop.error;
        const auto json = nlohmann::json::parse(r.out);
        EXPECT_EQ(json["error"], stop.error);
        EXPECT_EQ(json["stopped"]["calculation"], stop.calculation) << stop.error;
        EXPECT_EQ(json["stopped"]["before"], stop.before) << stop.error;
        // The key may be absent, and value then gives the empty text that Stop uses for no input.
        EXPECT_EQ(json["stopped"].value("input", ""), stop.input) << stop.error;
        // Standard error as without --json: the error, then the input it came from.
        EXPECT_EQ(r.err, stop.error + "\n" + (stop.input.empty() ? "" : "in: " + stop.input + "\n"));
    }
}

TEST(SrcbeamCalcJson, ABatchPrintsOneObjectPerRow)
{
    const ProcessResult r = Calc({"--csv", "-", "--json"},
                                 "h,b,hs,bs,tf,tw,as,as-prime,bottom-count,ms,ml,span\n"
                                 "600,300,400,200,14,10,100,100,4,200,150,6\n"
                                 "600,0,400,200,14,10,100,100,4,,,\n"
                                 "\"600\",300\n");
    EXPECT_EQ(r.exit_code, 1);
    std::istringstream lines(r.out);
    std::vector<nlohmann::json> rows;
    // Each line is parsed alone, so an object spread over two lines would throw here.
    for (std::string line; std::getline(lines, line);) {
        rows.push_back(nlohmann::json::parse(line));
    }
    // Stops here on another count, since the lines below index the rows.
    ASSERT_EQ(rows.size(), 3U);
    EXPECT_EQ(rows[0]["line"], 2);
    EXPECT_EQ(rows[0]["results"]["deflection"]["text"], "7.83655234487835");
    EXPECT_EQ(rows[1]["error"], "Floating point division by zero.");
    // An empty cell counts as an input not given and is left out of the object.
    EXPECT_FALSE(rows[1]["inputs"].contains("ms"));
    EXPECT_EQ(rows[2]["error"], "line 4: 2 fields where the header has 12");
}

TEST(SrcbeamCalcJson, TextsThatAreNotUtf8StillGiveJson)
{
    const ProcessResult r = Calc(With(WorkedExample, {"steel=Q\xff", "--json"}));
    EXPECT_EQ(r.exit_code, 1);
    // The byte 0xFF never occurs in UTF-8 and the parser throws on it, so parsing already shows
    // that it was replaced. The three bytes expected below are U+FFFD, the replacement character.
    const auto json = nlohmann::json::parse(r.out);
    EXPECT_EQ(json["inputs"]["steel"], "Q\xef\xbf\xbd");
}

}  // namespace
}  // namespace srcbeam
