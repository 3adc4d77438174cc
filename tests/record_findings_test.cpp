// Each output says what the run did as the run recorded it. One row per way
// an output used to work it out again and get it wrong.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "tests/process.h"

namespace srcbeam {
namespace {

// A complete set of inputs for the capacity run. It has no ms, ml or span, so rows about
// serviceability add them.
const std::vector<std::string> Section = {"h=600", "b=300",  "hs=400",       "bs=200",        "tf=14",
                                          "tw=10", "as=100", "as-prime=100", "bottom-count=4"};

// The compression zone ends above the steel: no Mu, no Vu.
// The neutral-axis example in a beam deep enough to hold its covers (in the
// example's 600 mm, as' + hs + as would be 800 mm and no check applies).
const std::vector<std::string> NeutralAxisSection = {
    "h=800", "b=300", "concrete=C35", "hs=200", "bs=100", "tf=8", "tw=6", "as=300", "as-prime=300", "bottom-count=2"};

// args is a copy, so the shared Section stays as it is between rows.
std::vector<std::string> With(std::vector<std::string> args, const std::vector<std::string>& more)
{
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// The sheet as plain text: tags dropped, entities and blanks as they read.
std::string SheetText(const std::vector<std::string>& args)
{
    // The path is the same on each call. Removing the file first means a run that writes no sheet
    // gives an empty text, not the sheet of an earlier call.
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "srcbeam-record-findings.html";
    std::filesystem::remove(path);
    (void)test::RunProcess(SRCBEAM_CALC_EXE, With(args, {"--sheet", path.string()}));
    std::ifstream file(path);
    std::stringstream html;
    html << file.rdbuf();
    std::string text;
    bool inTag = false;
    for (const char c : html.str()) {
        // Each bracket turns into a space, so words on either side of a tag stay apart:
        // V<sub>u</sub> reads as V, two spaces, u. Searches must allow for that.
        if (c == '<' || c == '>') {
            inTag = c == '<';
            text += ' ';
        } else if (!inTag) {
            text += c;
        }
    }
    std::filesystem::remove(path);
    // Entities are decoded after the tags are gone, so a decoded < is not taken for a tag. &amp;
    // comes last, so that &amp;lt; ends as the text &lt; and not as <.
    for (const auto& [entity, character] : {std::pair{"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}}) {
        for (auto at = text.find(entity); at != std::string::npos; at = text.find(entity, at)) {
            text.replace(at, std::string_view(entity).size(), character);
        }
    }
    return text;
}

// The section with one key's text replaced.
std::vector<std::string> SectionWith(const std::string& key, const std::string& text)
{
    std::vector<std::string> args;
    for (const std::string& arg : Section) {
        // The equals sign is part of the match, so that h replaces h=600 but leaves hs=400 alone.
        // A key that Section lacks changes nothing.
        args.push_back(arg.starts_with(key + "=") ? key + "=" + text : arg);
    }
    return args;
}

// The exit code is not looked at, so the JSON of a stopped run can be examined too. Output that is
// not JSON makes parse throw, which fails the test.
nlohmann::json JsonOf(const std::vector<std::string>& args)
{
    return nlohmann::json::parse(test::RunProcess(SRCBEAM_CALC_EXE, With({"--json"}, args)).out);
}

// One row of the test: the name shown when it fails, and the expectations to run.
struct Finding {
    std::string name;
    std::function<void()> check;
};

TEST(RunRecord, EveryOutputSaysWhatTheRunDid)
{
    const std::vector<Finding> findings = {
        {"JSON names the input whose value could not be stored",
         [] {
             // 1e400 is beyond the largest double, about 1.8e308.
             const auto json = JsonOf(SectionWith("h", "1e400"));
             EXPECT_EQ(json["stopped"]["input"], "h");
             EXPECT_EQ(json["stopped"]["calculation"], "capacity");
         }},
        {"JSON names the span that overflowed in the serviceability run",
         [] {
             // 1e306 fits in a double, but multiplied by 1000 it is 1e309, which does not.
             const auto json = JsonOf(With(Section, {"ms=200", "ml=150", "span=1e306"}));
             EXPECT_EQ(json["stopped"]["input"], "span");
             EXPECT_EQ(json["stopped"]["before"], "crack");
         }},
        {"a section cell that names no section stops its row at the section, in JSON as in CSV",
         [] {
             const std::string csv = "section,h,b,as,as-prime\nXX1,600,300,100,100\n";
             const auto json = test::RunProcess(SRCBEAM_CALC_EXE, {"--json", "--csv", "-"}, csv);
             EXPECT_EQ(json.exit_code, 1) << json.err;
             EXPECT_EQ(nlohmann::json::parse(json.out)["stopped"]["input"], "section");
             const auto rows = test::RunProcess(SRCBEAM_CALC_EXE, {"--csv", "-"}, csv);
             // The two pieces include the quotes that open and close the message field, so they
             // also show that the message is quoted and that the stopped input follows it as the
             // next field.
             EXPECT_NE(rows.out.find(",\"line 2: a section is written like"), std::string::npos) << rows.out;
             EXPECT_NE(rows.out.find("'XX1'\",section"), std::string::npos) << rows.out;
         }},
        {"--json --csv accepts the check and title columns --csv accepts",
         [] {
             const std::string csv =
                 "h,b,hs,bs,tf,tw,as,as-prime,design-moment,environment,member,project\n"
                 "600,300,400,200,14,10,100,100,500,2a,L1,P\n";
             const auto r = test::RunProcess(SRCBEAM_CALC_EXE, {"--json", "--csv", "-"}, csv);
             EXPECT_EQ(r.exit_code, 0) << r.err;
             EXPECT_EQ(nlohmann::json::parse(r.out)["results"]["shear"]["text"], "613.884");
         }},
        {"the sheet of an overflowing span names the span and no L = 0",
         [] {
             const std::string text = SheetText(With(Section, {"ms=200", "ml=150", "span=1e306"}));
             EXPECT_NE(text.find("读入计算跨度 L 时计算中止"), std::string::npos) << text;
             // A result of npos means the text is absent. These lines are what a sheet would show
             // had it gone on with a span of 0, such as 0 / 200 = 0 mm.
             EXPECT_EQ(text.find("0 × 1000 = 0"), std::string::npos);
             EXPECT_EQ(text.find("最大裂缝宽度的步骤"), std::string::npos);
             EXPECT_EQ(text.find("0 / 200 = 0 mm"), std::string::npos);
             EXPECT_NE(text.find("“1e306”"), std::string::npos);
         }},
        {"on the neutral-axis path the shear check says the method gives no Vu",
         [] {
             const std::string text = SheetText(With(NeutralAxisSection, {"design-shear=100"}));
             // The sheet sets the u of Vu as a subscript.
             EXPECT_NE(text.find("本方法不给出 V"), std::string::npos) << text;
             // The absent Vu is an outcome of the method, so the sheet must not report a
             // calculation error.
             EXPECT_EQ(text.find("计算出错"), std::string::npos);
         }},
        {"a bound applied to ψ is said, with the value the formula gave",
         [] {
             const std::string text = SheetText(With(Section, {"ms=20", "ml=15", "span=6"}));
             // The sheet must show both numbers: the formula's −1.343 and the 0.4 used in its
             // place. The searched text has the typographic minus sign, not an ASCII hyphen.
             EXPECT_NE(text.find("−1.343 < 0.4，取 ψ = 0.4"), std::string::npos) << text;
         }},
    };
    // The checks use EXPECT, so a failed row does not stop the later ones, and the trace names the
    // row a failure belongs to.
    for (const Finding& finding : findings) {
        SCOPED_TRACE(finding.name);
        finding.check();
    }
}

}  // namespace
}  // namespace srcbeam
