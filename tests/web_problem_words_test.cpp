// The page says what the windows say: each problem the page's entry points
// can meet, worded by the functions the windows word it with.

#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "beamfile/beam_file.h"
#include "calc/beam_case.h"
#include "calc/capacity.h"
#include "calc/problem_text.h"
#include "study/sweep_problem.h"
#include "web/page_session.h"
#include "web/study_session.h"

namespace srcbeam::web {
namespace {

using nlohmann::json;

// The worked example of the main window.
const json Worked = {{"h", "600"},  {"b", "300"},       {"bottom-count", "4"}, {"bottom-diameter", "20"},
                     {"hs", "400"}, {"bs", "200"},      {"tf", "14"},          {"tw", "10"},
                     {"as", "100"}, {"as-prime", "100"}};

Problem CheckProblem(ProblemKind kind, CheckInput input, std::string value)
{
    Problem problem;
    problem.kind = kind;
    problem.field = input;
    problem.value = std::move(value);
    return problem;
}

// The error a check text gives the page's checks, after a run as the page
// makes one.
std::string PageChecksError(const json& checkTexts)
{
    PageSession page;
    static_cast<void>(page.Calculate("main", Worked.dump()));
    return json::parse(page.Checks(checkTexts.dump())).value("error", "");
}

std::string PageSheetError(const json& checkTexts)
{
    PageSession page;
    static_cast<void>(page.Calculate("main", Worked.dump()));
    return json::parse(page.Sheet("{}", checkTexts.dump())).value("error", "");
}

std::string PageStudyError(const json& range, const json& checkTexts)
{
    json request = range;
    request["inputs"] = Worked;
    request["check"] = checkTexts;
    return json::parse(RunStudyJson(request.dump())).value("error", "");
}

// What the windows show for a beam file their reader refuses.
std::string WindowsFileText(const std::string& content, const std::string& name)
{
    try {
        static_cast<void>(beamfile::ParseBeamFile(content, name));
    } catch (const beamfile::BeamFileError& error) {
        return beamfile::ChineseText(error.problem());
    }
    return "read without a problem";
}

std::string PageFileError(const std::string& content, const std::string& name)
{
    return json::parse(ReadBeamFileJson(content, name)).value("error", "");
}

struct ProblemCase {
    const char* name;
    std::function<std::string()> page;
    std::function<std::string()> windows;
    // The words that set the problem apart, so that each row is its own.
    const char* says;
};

const char* const FileHead = R"({"format": "srcbeam-beam", "version": 1, "decimal-separator": ".",)";

TEST(PageProblemWords, ThePageSaysWhatTheWindowsSay)
{
    const ProblemCase cases[] = {
        {"negative design moment",
         [] {
             return PageChecksError({{"design-moment", "-1"}});
         },
         [] { return ChineseText(CheckProblem(ProblemKind::Negative, CheckInput::DesignMoment, "-1")); },
         "弯矩设计值：“-1”为负数，请填写其绝对值。"},
        {"design shear not a number",
         [] {
             return PageChecksError({{"design-shear", "abc"}});
         },
         [] { return ChineseText(CheckProblem(ProblemKind::NotANumber, CheckInput::DesignShear, "abc")); },
         "剪力设计值：“abc”不是有效的数值。"},
        {"crack limit too large",
         [] {
             return PageChecksError({{"crack-limit", "1e999"}});
         },
         [] { return ChineseText(CheckProblem(ProblemKind::TooLarge, CheckInput::CrackLimit, "1e999")); },
         "裂缝宽度限值：“1e999”数值过大。"},
        {"deflection limit zero",
         [] {
             return PageChecksError({{"deflection-limit", "0"}});
         },
         [] { return ChineseText(CheckProblem(ProblemKind::NotPositive, CheckInput::DeflectionLimit, "0")); },
         "挠度限值：“0”须大于零。"},
        {"no such environment class",
         [] {
             return PageChecksError({{"environment", "四"}});
         },
         [] { return ChineseText(CheckProblem(ProblemKind::Environment, CheckInput::Environment, "四")); },
         "环境类别：“四”不是环境类别，请选 一、二a、二b、三a 或 三b。"},
        {"sheet with a check text that is no number",
         [] {
             return PageSheetError({{"crack-limit", "x"}});
         },
         [] { return ChineseText(CheckProblem(ProblemKind::NotANumber, CheckInput::CrackLimit, "x")); },
         "裂缝宽度限值：“x”不是有效的数值。"},
        {"sheet before any run", [] { return json::parse(PageSession().Sheet("{}", "{}")).value("error", ""); },
         [] { return std::string(SheetBeforeRunText); }, "请先在主窗口中按“计算”"},
        {"study with a negative design moment",
         [] {
             return PageStudyError({{"varied", "h"}, {"from", "500"}, {"to", "600"}, {"step", "50"}},
                                   {{"design-moment", "-5"}});
         },
         [] {
             return std::string(CheckTextsProblemLead) +
                    ChineseText(CheckProblem(ProblemKind::Negative, CheckInput::DesignMoment, "-5"));
         },
         "验算输入有误：弯矩设计值：“-5”为负数"},
        {"study step zero",
         [] {
             return PageStudyError({{"varied", "h"}, {"from", "500"}, {"to", "600"}, {"step", "0"}}, json::object());
         },
         [] {
             study::SweepProblem zeroStep;
             zeroStep.kind = study::SweepProblemKind::ZeroStep;
             return study::ChineseText(zeroStep);
         },
         "步长不能为 0"},
        {"file that is not JSON", [] { return PageFileError("{\xff", "broken.srcbeam"); },
         [] { return WindowsFileText("{\xff", "broken.srcbeam"); }, "broken.srcbeam，第 1 行：内容不是有效的 JSON"},
        {"file of a newer version",
         [] {
             return PageFileError(R"({"format": "srcbeam-beam", "version": 7, "decimal-separator": "."})",
                                  "new.srcbeam");
         },
         [] {
             return WindowsFileText(R"({"format": "srcbeam-beam", "version": 7, "decimal-separator": "."})",
                                    "new.srcbeam");
         },
         "文件版本为 7，由较新的程序保存"},
        {"file with a number for a field",
         [] { return PageFileError(std::string(FileHead) + R"( "inputs": {"h": 600}})", "a.srcbeam"); },
         [] { return WindowsFileText(std::string(FileHead) + R"( "inputs": {"h": 600}})", "a.srcbeam"); },
         "计算输入中的截面高度应为带引号的文本，而不是数值 600"},
        {"file with a key a megabyte long, quoted by its first 64 characters",
         [] {
             return PageFileError(
                 std::string(FileHead) + R"( "inputs": {")" + std::string(1000000, 'x') + R"(": "1"}})", "k.srcbeam");
         },
         [] {
             return WindowsFileText(
                 std::string(FileHead) + R"( "inputs": {")" + std::string(1000000, 'x') + R"(": "1"}})", "k.srcbeam");
         },
         "计算输入中有未知的项“xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx…”。"},
    };
    for (const ProblemCase& problem : cases) {
        const std::string page = problem.page();
        EXPECT_EQ(page, problem.windows()) << problem.name;
        EXPECT_NE(page.find(problem.says), std::string::npos) << problem.name << ": " << page;
    }
}

// A calculation that stops shows its error box text, the same in the windows
// (whose tests pin these texts) and on the page; the neutral-axis message
// stands in a result field.
TEST(PageProblemWords, CalculationStopsShowTheWindowsErrorBoxText)
{
    struct Stop {
        const char* key;
        const char* text;
        const char* error;
    };
    const Stop stops[] = {
        {"b", "abc", "'abc' is not a valid floating point value."},
        {"h", "", "'' is not a valid floating point value."},
        {"steel", "q235", "'q235' is not a valid steel grade."},
    };
    for (const Stop& stop : stops) {
        json texts = Worked;
        texts[stop.key] = stop.text;
        PageSession page;
        EXPECT_EQ(json::parse(page.Calculate("main", texts.dump()))["error"], stop.error) << stop.key;
    }
}

// A section whose neutral axis misses the steel, inside the tolerance of
// as′ + hs + as = h: the message in place of Mu and as the check's reason.
TEST(PageProblemWords, TheNeutralAxisMessageIsTheWindowsReason)
{
    const json texts = {{"h", "800.5"}, {"b", "300"}, {"concrete", "C35"}, {"hs", "200"},      {"bs", "100"},
                        {"tf", "8"},    {"tw", "6"},  {"as", "300"},       {"as-prime", "300"}};
    PageSession page;
    EXPECT_EQ(json::parse(page.Calculate("main", texts.dump()))["results"]["bending"], NeutralAxisMessage);
    const json checks = json::parse(page.Checks(json{{"design-moment", "1"}}.dump()));
    EXPECT_EQ(checks["lines"][0]["reason"], NeutralAxisMessage);
    EXPECT_EQ(checks["verdict"], "无法验算：受弯承载力");
}

TEST(PageProblemWords, VerdictsAreTheWindowsWords)
{
    PageSession page;
    static_cast<void>(page.Calculate("main", Worked.dump()));
    EXPECT_EQ(json::parse(page.Checks(json{{"design-moment", "1"}}.dump()))["verdict"], "满足");
    EXPECT_EQ(json::parse(page.Checks(json{{"design-moment", "1e9"}}.dump()))["verdict"], "不满足：受弯承载力");
    // A serviceability run that stopped leaves its checks without a value.
    static_cast<void>(page.Calculate("crack", json{{"ms", "x"}}.dump()));
    EXPECT_EQ(json::parse(page.Checks(json{{"design-moment", "1e9"}}.dump()))["verdict"],
              "不满足：受弯承载力；无法验算：裂缝宽度、挠度");
}

// The page refuses the beam files the command refuses, before it fills a
// field: one larger than a beam file may be (read no further than a byte
// past the limit), a concrete grade none of the table's, a check text no
// check can read; the file's line named where there is one.
TEST(PageProblemWords, ThePageRefusesTheFilesTheCommandRefuses)
{
    const struct {
        const char* name;
        std::string content;
        const char* says;
    } cases[] = {
        {"larger than a beam file", std::string(beamfile::LargestFileSize + 1, ' '), "big.srcbeam：文件过大"},
        {"concrete grade none of the table's", std::string(FileHead) + "\n\"inputs\": {\"concrete\": \"C40\"}}",
         "big.srcbeam，第 2 行：混凝土强度等级"},
        {"environment class none of the five", std::string(FileHead) + "\n\"check\": {\"environment\": \"四\"}}",
         "big.srcbeam，第 2 行：环境类别：“四”不是环境类别"},
    };
    for (const auto& c : cases) {
        const std::string error = PageFileError(c.content, "big.srcbeam");
        EXPECT_NE(error.find(c.says), std::string::npos) << c.name << ": " << error;
    }
    // A file of the largest size that reads well is still taken.
    std::string largest = std::string(FileHead) + "\"inputs\": {\"h\": \"600\"}}";
    largest.resize(beamfile::LargestFileSize, ' ');
    EXPECT_EQ(PageFileError(largest, "largest.srcbeam"), "");
}

}  // namespace
}  // namespace srcbeam::web
