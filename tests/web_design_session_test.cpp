// The page's design search compiled natively: the worked example run in
// slices of any size gives the search of the whole space, and what cannot be
// searched is said with the field at fault.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "study/design_fields.h"
#include "study/design_search.h"
#include "table/csv_writer.h"
#include "table/design_table.h"
#include "tests/separator_guard.h"
#include "web/design_session.h"

namespace srcbeam::web {
namespace {

using nlohmann::json;

// The ranges span 9 depths (500 to 900 by 50) and 7 bar counts (2 to 8), 63 combinations for each
// section. The expected total of 3717 is therefore 59 sections times 63. The blanks around 4200
// are deliberate: the price must still be read as a number.
json WorkedExample()
{
    return {{"section", "HN"},
            {"inputs",
             {{"h", "500:900:50"}, {"b", "300"}, {"bottom-count", "2:8"}, {"ms", "200"}, {"ml", "150"}, {"span", "6"}}},
            {"check", {{"design-moment", "500"}, {"design-shear", "700"}, {"environment", "一"}}},
            {"prices", {{"concrete-price", "600"}, {"steel-price", "5000"}, {"rebar-price", " 4200 "}}},
            {"best", 10}};
}

// The command's table for the same space, searched in one pass.
std::string OnePassCsv()
{
    // Prices, environment and the number of rows are not set here, so the comparison with the
    // session's table relies on the defaults giving the same result as the request's values.
    study::DesignFields fields;
    fields.section = "HN";
    fields.inputs[Index(Input::Depth)] = "500:900:50";
    fields.inputs[Index(Input::Width)] = "300";
    fields.inputs[Index(Input::BottomBarCount)] = "2:8";
    fields.inputs[Index(Input::ShortTermMoment)] = "200";
    fields.inputs[Index(Input::LongTermMoment)] = "150";
    fields.inputs[Index(Input::Span)] = "6";
    study::SplitDesignFields split = study::SplitFields(fields);
    CheckTexts checks;
    checks.Set(CheckInput::DesignMoment, "500");
    checks.Set(CheckInput::DesignShear, "700");
    study::DesignSettings settings;
    settings.checks = ReadCheckSettings(checks);
    // The base and the axes are moved out of split, which must not be read after this line.
    study::DesignSearch search(study::DesignSpace(std::move(split.base), std::move(split.axes)), settings);
    search.RunAll();
    std::string csv;
    // The writer hands its bytes to the lambda, which appends them to csv; Finish comes before csv
    // is returned so that the text is complete.
    table::CsvWriter writer([&csv](std::string_view bytes) { csv += bytes; });
    table::WriteDesignTable(search.Space(), search.BestRows(), writer);
    writer.Finish();
    return csv;
}

TEST(DesignSession, TheWorkedExampleInSlicesIsTheSearchOfTheWholeSpace)
{
    DesignSession session;
    const json started = json::parse(session.Start(WorkedExample().dump()));
    ASSERT_EQ(started["total"], 3717) << started.dump();
    // Slices that do not divide the space, nor the window's slices.
    std::uint64_t done = 0;
    // RunNext returns the running total, not the size of the slice: 1000, 2000, 3000, then 3717
    // after a last slice of 717, which ends the loop.
    while (session.Running()) {
        done = session.RunNext(1000);
    }
    EXPECT_EQ(done, 3717U);
    const json results = json::parse(session.Results());
    // The three groups add up to the whole space: 1680 + 1344 + 693 = 3717.
    EXPECT_EQ(results["status"],
              "搜索了 3717 个方案：1680 个截面不成立，1344 个未通过验算，693 个通过。"
              "最便宜的是 section=HN500×152×9×16 h=700 bottom-count=2，510.05 元/m。");
    EXPECT_EQ(results["csv"], OnePassCsv());
    ASSERT_EQ(results["rows"].size(), 10U);
    EXPECT_EQ(results["rows"][0], json::array({"1", "HN500×152×9×16", "700", "2", "510.05", "79.1"}));
    // What 选用 types: the section's four dimensions and the placed as, as′.
    const json& winner = results["inputs"][0];
    EXPECT_EQ(winner["hs"], "500");
    EXPECT_EQ(winner["tf"], "16");
    // With h = 700 and a steel section 500 high, 200 remains, shared equally as 100 below and 100
    // above.
    EXPECT_EQ(winner["as"], "100");
    EXPECT_EQ(winner["as-prime"], "100");
    EXPECT_EQ(winner["concrete"], "C25");
    EXPECT_TRUE(results["loads"][0]);
    EXPECT_EQ(results["check"]["design-shear"], "700");
    EXPECT_EQ(results["check"]["environment"], "一");
    // Every passing candidate on the chart, the cheapest at each h.
    const json& chart = results["chart"];
    EXPECT_EQ(chart["points"]["x"].size(), 693U);
    // Depths 500 and 550 are absent because no candidate passes there. Index 2 is h = 700, the
    // overall winner, whose unrounded cost appears as 510.05 in the table row.
    EXPECT_EQ(chart["cheapest"]["x"], json::array({600.0, 650.0, 700.0, 750.0, 800.0, 850.0, 900.0}));
    EXPECT_EQ(chart["cheapest"]["y"][2], 510.0522423415029);
}

// A browser whose decimal separator is the comma: lists between
// semicolons, the table's numbers and the status in the comma.
TEST(DesignSession, TheCommaSeparatesDecimalsAndSemicolonsLists)
{
    // The guard has to outlive both Start and Results, since the request is read and the results
    // are written under its separator.
    const test::SeparatorGuard comma(",");
    json request = WorkedExample();
    request["section"] = "HN500×152×9×16;HN500×200×10×16";
    request["inputs"]["h"] = "650;700";
    request["inputs"]["bottom-count"] = "2;3";
    DesignSession session;
    // Two sections, two depths and two bar counts make 8 candidates, so the single RunNext(8)
    // below completes the search.
    ASSERT_EQ(json::parse(session.Start(request.dump()))["total"], 8);
    EXPECT_EQ(json::parse(DesignChoicesJson())["listSeparator"], ";");
    static_cast<void>(session.RunNext(8));
    const json results = json::parse(session.Results());
    // The narrowed space still contains the winner of the full search, so the same row is expected
    // with its decimals written differently.
    EXPECT_EQ(results["rows"][0], json::array({"1", "HN500×152×9×16", "700", "2", "510,05", "79,1"}));
    EXPECT_NE(results["status"].get<std::string>().find("h=700 bottom-count=2，510,05 元/m。"), std::string::npos)
        << results["status"];
}

TEST(DesignSession, WhatCannotBeSearchedIsSaidWithItsField)
{
    // An empty error means that any non-empty message is accepted. The field is compared in every
    // case, so an empty one asserts that the reply names no field.
    struct Case {
        const char* pointer;
        json text;
        std::string error;
        std::string field;
    };
    const Case cases[] = {
        {"/prices/steel-price", "-1", "材料单价须为不小于 0 的数，而不是“-1”。", "steel-price"},
        {"/inputs/h", "500:900:0", "步长不能为 0", ""},
        {"/check/design-moment", "-1", "弯矩设计值：“-1”为负数，请填写其绝对值。", ""},
        {"/section", "HN123", "", "section"},
    };
    for (const Case& test : cases) {
        json request = WorkedExample();
        // The pointer replaces one text of an otherwise valid request, so a refusal can come from
        // that text alone.
        request[json::json_pointer(test.pointer)] = test.text;
        DesignSession session;
        const json reply = json::parse(session.Start(request.dump()));
        EXPECT_FALSE(session.Running()) << test.pointer;
        if (!test.error.empty()) {
            EXPECT_EQ(reply["error"], test.error) << test.pointer;
        } else {
            EXPECT_FALSE(reply["error"].get<std::string>().empty()) << test.pointer;
        }
        EXPECT_EQ(reply["field"], test.field) << test.pointer;
    }
    // Clearing the checks is not enough: Ms, Ml and the span would still give the search something
    // to verify, so they are removed as well.
    json nothing = WorkedExample();
    nothing["check"] = json::object();
    nothing["inputs"].erase("ms");
    nothing["inputs"].erase("ml");
    nothing["inputs"].erase("span");
    DesignSession session;
    EXPECT_EQ(json::parse(session.Start(nothing.dump()))["error"],
              "没有可验算的内容：请填写弯矩设计值、剪力设计值，或荷载 Ms、Ml 与计算跨度。");
}

TEST(DesignSession, ACanceledSearchListsNothing)
{
    DesignSession session;
    static_cast<void>(session.Start(WorkedExample().dump()));
    // The slice stops well short of 3717, so the search is still under way when Cancel is called,
    // and the status reports the 100 already done.
    EXPECT_EQ(session.RunNext(100), 100U);
    EXPECT_EQ(json::parse(session.Cancel())["status"], "已取消：搜索了 100 / 3717 个方案，未列出结果。");
    EXPECT_FALSE(session.Running());
    // After a cancel, Results answers with an error instead of the rows found so far.
    EXPECT_TRUE(json::parse(session.Results()).contains("error"));
}

}  // namespace
}  // namespace srcbeam::web
