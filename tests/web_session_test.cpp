// The page's entry points compiled natively: the same C++ the browser module
// runs behind its JSON, here for a section that cannot exist.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "web/page_session.h"
#include "web/study_session.h"

namespace srcbeam::web {
namespace {

using nlohmann::json;

// The neutral-axis example: as' + hs + as = 800 mm in a 600 mm beam.
const json NeutralAxisExample = {{"h", "600"}, {"b", "300"}, {"concrete", "C35"}, {"hs", "200"},      {"bs", "100"},
                                 {"tf", "8"},  {"tw", "6"},  {"as", "300"},       {"as-prime", "300"}};

TEST(PageSession, ChecksOfASectionThatCannotExistAreNotApplicable)
{
    PageSession page;
    const json run = json::parse(page.Calculate("main", NeutralAxisExample.dump()));
    EXPECT_EQ(run["results"]["bending"], "中和轴不通过型钢");
    const json checks = json::parse(page.Checks(json{{"design-moment", "1"}}.dump()));
    ASSERT_EQ(checks["lines"].size(), 1U);
    EXPECT_EQ(checks["lines"][0]["state"], "not-applicable");
    EXPECT_EQ(checks["lines"][0]["reason"], "截面尺寸矛盾：as′ + hs + as = 800 mm ≠ h = 600 mm");
    EXPECT_EQ(checks["verdict"], "不适用：截面尺寸矛盾：as′ + hs + as = 800 mm ≠ h = 600 mm");
    const std::string sheet = json::parse(page.Sheet("{}", json{{"design-moment", "1"}}.dump()))["html"];
    EXPECT_NE(sheet.find("截面不能成立"), std::string::npos);
    EXPECT_NE(sheet.find("方法说明"), std::string::npos);
    EXPECT_EQ(sheet.find("满足"), std::string::npos);

    // Inside the tolerance the verdict is the checks' own.
    json near = NeutralAxisExample;
    near["h"] = "800.5";
    static_cast<void>(page.Calculate("main", near.dump()));
    const json kept = json::parse(page.Checks(json{{"design-shear", "1"}}.dump()));
    EXPECT_EQ(kept["lines"][0]["state"], "no-value");
}

// The page asks what the desktop session asks: which inputs the last runs
// no longer describe, the concrete grade by its list position.
TEST(PageSession, InputsChangedSinceTheRunsAreNamedByCaption)
{
    PageSession page;
    json texts = NeutralAxisExample;
    texts["as"] = "100";
    texts["as-prime"] = "100";
    EXPECT_EQ(json::parse(page.ChangedSinceRuns(texts.dump()))["changed"], json::array());
    static_cast<void>(page.Calculate("main", texts.dump()));
    EXPECT_EQ(json::parse(page.ChangedSinceRuns(texts.dump()))["changed"], json::array());
    texts["concrete"] = "C40";
    texts["b"] = "350";
    const json changed = json::parse(page.ChangedSinceRuns(texts.dump()));
    EXPECT_EQ(changed["changed"],
              json::array({Describe(Input::Width).caption, Describe(Input::ConcreteGrade).caption}));
    EXPECT_FALSE(changed["serviceability"]);
}

// A grade text that names no grade takes the first grade's values, as the
// windows' grade box does with its default row; the checks say so. Before any
// run the checks show nothing at all.
TEST(PageSession, AnUnlistedGradeTakesTheFirstGradesValuesAndTheChecksSaySo)
{
    json texts = NeutralAxisExample;
    texts["as"] = "100";
    texts["as-prime"] = "100";
    PageSession page;
    const json before = json::parse(page.Checks(json{{"design-moment", "1"}}.dump()));
    EXPECT_EQ(before, json({{"lines", json::array()}, {"verdict", ""}, {"conclusion", ""}}));

    texts["concrete"] = "C20";
    const json listed = json::parse(page.Calculate("main", texts.dump()));
    for (const std::string unlisted : {"C40", "", "30"}) {
        texts["concrete"] = unlisted;
        const json run = json::parse(page.Calculate("main", texts.dump()));
        EXPECT_TRUE(run["error"].is_null()) << unlisted;
        EXPECT_EQ(run["results"], listed["results"]) << unlisted;
        const json checks = json::parse(page.Checks(json{{"design-moment", "1"}}.dump()));
        EXPECT_EQ(checks.value("note", ""), "混凝土强度等级“" + unlisted + "”不是可选的等级，按 C20 取值。");
    }
    texts["concrete"] = "c30";
    static_cast<void>(page.Calculate("main", texts.dump()));
    EXPECT_FALSE(json::parse(page.Checks(json{{"design-moment", "1"}}.dump())).contains("note"));
}

TEST(StudySession, APointThatCannotExistIsNeverTheSmallestPassingValue)
{
    json inputs = {{"b", "300"}, {"hs", "400"}, {"bs", "200"}, {"tf", "14"}, {"tw", "10"}, {"bottom-count", "4"}};
    const json request = {{"varied", "h"},
                          {"from", "400"},
                          {"to", "700"},
                          {"step", "100"},
                          {"list", ""},
                          {"inputs", inputs},
                          {"check", {{"design-moment", "100"}}}};
    const json result = json::parse(RunStudyJson(request.dump()));
    ASSERT_TRUE(result.contains("rows")) << result.dump();
    // The covers are placed at (h − hs)/2: h = 400 leaves none, so it cannot exist.
    EXPECT_EQ(result["passingRow"], 1);
    const std::string status = result["status"];
    EXPECT_NE(status.find("最小满足值 h = 500 mm"), std::string::npos) << status;
    EXPECT_NE(status.find("as、as′ 未给出，取 (h − hs)/2"), std::string::npos) << status;
    EXPECT_NE(status.find("1 个点截面不能成立"), std::string::npos) << status;
}

}  // namespace
}  // namespace srcbeam::web
