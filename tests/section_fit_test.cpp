/*
 * Pins which geometry conditions FindMisfits reports, in what order and in what words, then
 * follows a misfit and omitted covers through RunCase into the record. The geometry tests change a
 * fresh WorkedSection and read the misfits directly. The record tests start from WorkedCase, set
 * or clear input texts, and read the verdict, the check lines and the placed covers from the
 * returned record. Messages are compared whole, so a change of wording, rounding or symbol in them
 * shows up here.
 */
#include "calc/section_fit.h"

#include <gtest/gtest.h>

#include "calc/beam_record.h"
#include "calc/cover_placement.h"
#include "tests/separator_guard.h"

namespace srcbeam {
namespace {

// The worked example's section: every condition holds with room to spare.
SectionGeometry WorkedSection()
{
    // The values are positional: h, b, hs, bs, then tf = 14 before tw = 10, the two covers, then
    // bar count and diameter for the bottom row and for the top row. The depths add up exactly:
    // 100 + 400 + 100 = 600.
    return {600, 300, 400, 200, 14, 10, 100, 100, 4, 20, 2, 12};
}

// One change to the worked section and the first misfit it must give. Later misfits are not
// compared, so a change that breaks several conditions also pins which of them is reported first.
struct FitCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture; each works on the
    // section it is handed.
    void (*change)(SectionGeometry&);
    std::optional<FitRule> first;  // none: the section fits
    const char* chinese;           // the first misfit in words, when there is one
};

// One row per condition, each just outside its limit, and the limits and the
// depth tolerance from inside.
const FitCase FitCases[] = {
    {"worked example", [](SectionGeometry&) {}, std::nullopt, ""},
    {"depths short by 0.5 mm keep their verdict", [](SectionGeometry& s) { s.h = 600.5; }, std::nullopt, ""},
    {"depths over by 0.5 mm keep their verdict", [](SectionGeometry& s) { s.h = 599.5; }, std::nullopt, ""},
    {"neutral-axis example: 800 mm in 600", [](SectionGeometry& s) { s.hs = 200, s.as = s.as_prime = 300; },
     FitRule::DepthsAddUp, "截面尺寸矛盾：as′ + hs + as = 800 mm ≠ h = 600 mm"},
    {"depths off by 0.51 mm", [](SectionGeometry& s) { s.h = 600.51; }, FitRule::DepthsAddUp,
     "截面尺寸矛盾：as′ + hs + as = 600 mm ≠ h = 600.51 mm"},
    {"steel out of the bottom", [](SectionGeometry& s) { s.as = -2, s.as_prime = 202; }, FitRule::TensionCover,
     "型钢伸出截面底面：as = -2 mm < 0"},
    {"steel out of the top", [](SectionGeometry& s) { s.as = 202, s.as_prime = -2; }, FitRule::CompressionCover,
     "型钢伸出截面顶面：as′ = -2 mm < 0"},
    {"no web", [](SectionGeometry& s) { s.tf = 200; }, FitRule::SteelWeb, "型钢无腹板：hs = 400 mm ≤ 2tf = 400 mm"},
    {"flange narrower than the web", [](SectionGeometry& s) { s.bs = 9; }, FitRule::FlangeNarrowerThanWeb,
     "型钢翼缘窄于腹板：bs = 9 mm < tw = 10 mm"},
    {"flange as wide as the web fits", [](SectionGeometry& s) { s.bs = 10; }, std::nullopt, ""},
    {"flange as wide as the beam fits", [](SectionGeometry& s) { s.bs = 300; }, std::nullopt, ""},
    {"flange wider than the beam", [](SectionGeometry& s) { s.bs = 301; }, FitRule::FlangeWiderThanBeam,
     "型钢翼缘宽于截面：bs = 301 mm > b = 300 mm"},
    {"bottom row reaches the flange", [](SectionGeometry& s) { s.as = 44.9, s.as_prime = 155.1; },
     FitRule::BottomRowPlace, "下排钢筋与型钢受拉翼缘相交：35 + d/2 = 45 mm > as = 44.9 mm"},
    {"bottom row just clear of the flange", [](SectionGeometry& s) { s.as = 45, s.as_prime = 155; }, std::nullopt, ""},
    {"top row reaches the flange", [](SectionGeometry& s) { s.as_prime = 40, s.as = 160; }, FitRule::TopRowPlace,
     "上排钢筋与型钢受压翼缘相交：35 + d′/2 = 41 mm > as′ = 40 mm"},
    {"twelve bottom bars just apart", [](SectionGeometry& s) { s.n = 12; }, std::nullopt, ""},
    {"thirteen bottom bars touch", [](SectionGeometry& s) { s.n = 13; }, FitRule::BottomRowSpacing,
     "下排钢筋相互重叠：(b − 70)/(n − 1) = 19.17 mm ≤ d = 20 mm"},
    {"top bars touch", [](SectionGeometry& s) { s.n_prime = 21, s.d_prime = 12; }, FitRule::TopRowSpacing,
     "上排钢筋相互重叠：(b − 70)/(n′ − 1) = 11.5 mm ≤ d′ = 12 mm"},
    {"one bar has no spacing", [](SectionGeometry& s) { s.n = 1, s.d = 400; }, FitRule::BottomRowPlace,
     "下排钢筋与型钢受拉翼缘相交：35 + d/2 = 235 mm > as = 100 mm"},
    {"no bars, no row to place", [](SectionGeometry& s) { s.n_prime = 0, s.as_prime = 0, s.as = 200; }, std::nullopt,
     ""},
};

// The rows sit close to the limits. A total of 600 mm passes against h = 600.5 and fails against
// 600.51. With b = 300 the bars share 230 mm: twelve stand 230/11 = 20.9 mm apart, clear of d =
// 20, while thirteen stand 230/12 = 19.17 mm apart and overlap.
TEST(SectionFit, EachConditionHasItsRow)
{
    for (const FitCase& c : FitCases) {
        // Built anew for each row, so one row's change does not carry over into the next.
        SectionGeometry section = WorkedSection();
        c.change(section);
        const std::vector<SectionMisfit> found = FindMisfits(section);
        if (!c.first) {
            EXPECT_TRUE(found.empty()) << c.name << ": " << (found.empty() ? "" : MisfitChinese(found.front()));
            continue;
        }
        // Must stop the test here, because front() on an empty vector is undefined; the rows after
        // this one are then not run.
        ASSERT_FALSE(found.empty()) << c.name;
        EXPECT_EQ(found.front().rule, *c.first) << c.name;
        EXPECT_EQ(MisfitChinese(found.front()), c.chinese) << c.name;
    }
}

TEST(SectionFit, WordsFollowTheDecimalSeparatorAndHaveAnEnglishForm)
{
    SectionGeometry section = WorkedSection();
    section.h = 600.51;
    const SectionMisfit misfit = FindMisfits(section).front();
    EXPECT_EQ(MisfitEnglish(misfit), "the section cannot exist: as' + hs + as = 600 mm differs from h = 600.51 mm");
    // The misfit was found before the separator changed, yet its words now show 600,51: the number
    // is formatted when the words are asked for, not when the misfit is found.
    const test::SeparatorGuard comma(",");
    EXPECT_EQ(MisfitChinese(misfit), "截面尺寸矛盾：as′ + hs + as = 600 mm ≠ h = 600,51 mm");
}

// The depths do add up here, −2 + 504 − 2 = 500, so DepthsAddUp is absent. Both covers are below
// zero, and both rows reach the steel: 35 + 20/2 = 45 and 35 + 12/2 = 41 are more than −2.
// Comparing whole vectors also rejects an extra rule or a different order.
TEST(SectionFit, EveryConditionFailedIsListedInRuleOrder)
{
    // The cheapest "passing" beam of a small grid: HN504×153×10×18 in h = 500
    // with as = as' = -2 mm.
    const SectionGeometry section{500, 300, 504, 153, 18, 10, -2, -2, 2, 20, 2, 12};
    std::vector<FitRule> rules;
    for (const SectionMisfit& misfit : FindMisfits(section)) {
        rules.push_back(misfit.rule);
    }
    EXPECT_EQ(rules, (std::vector<FitRule>{FitRule::TensionCover, FitRule::CompressionCover, FitRule::BottomRowPlace,
                                           FitRule::TopRowPlace}));
}

// Inputs go in as text, the way a user gives them, so a test can also store text that is no
// number. Inputs not listed are left as a new BeamCase has them.
BeamCase CaseOf(std::initializer_list<std::pair<Input, const char*>> texts)
{
    BeamCase beam;
    for (const auto& [input, text] : texts) {
        beam.inputs.Set(input, text);
    }
    return beam;
}

// The same steel, beam and covers as WorkedSection, as texts. Bar diameters and the top row are
// not given, nor are moments, span or design values; a test that needs them sets them itself.
BeamCase WorkedCase()
{
    return CaseOf({{Input::Depth, "600"},
                   {Input::Width, "300"},
                   {Input::BottomBarCount, "4"},
                   {Input::SteelDepth, "400"},
                   {Input::FlangeWidth, "200"},
                   {Input::FlangeThickness, "14"},
                   {Input::WebThickness, "10"},
                   {Input::TensionFlangeCover, "100"},
                   {Input::CompressionFlangeCover, "100"}});
}

// Lowering h to 500 while the covers and steel still total 600 makes the section contradict
// itself. The misfit must reach the verdict, the reason on each check line and the conclusion,
// without stopping the calculation.
TEST(SectionFit, ASectionThatCannotExistHasEveryCheckNotApplicable)
{
    BeamCase beam = WorkedCase();
    beam.inputs.Set(Input::Depth, "500");
    beam.inputs.Set(Input::ShortTermMoment, "200");
    beam.inputs.Set(Input::LongTermMoment, "150");
    beam.inputs.Set(Input::Span, "6");
    beam.checks.Set(CheckInput::DesignMoment, "1");
    beam.checks.Set(CheckInput::DesignShear, "1");
    const BeamRecord record = RunCase(beam);
    // The results are computed as always.
    ASSERT_FALSE(record.runs.Stopped());
    ASSERT_TRUE(record.Outcome().results.Number(Result::Deflection));
    EXPECT_EQ(record.checks.verdict, Verdict::NotApplicable);
    // Two design values were given but four lines are expected, each with the same reason. The
    // count is asserted first because the loop below would pass on an empty list.
    ASSERT_EQ(record.checks.lines.size(), 4U);
    for (const CheckLine& line : record.checks.lines) {
        EXPECT_EQ(line.state, CheckState::NotApplicable);
        EXPECT_FALSE(line.ratio);
        EXPECT_EQ(line.reason, "截面尺寸矛盾：as′ + hs + as = 600 mm ≠ h = 500 mm");
    }
    EXPECT_EQ(record.checks.VerdictLine(),
              "不适用 the section cannot exist: as' + hs + as = 600 mm differs from h = 500 mm");
    EXPECT_EQ(record.checks.Conclusion(),
              "结论：截面尺寸矛盾：as′ + hs + as = 600 mm ≠ h = 500 mm，截面不能成立，各项验算均不适用。");
}

TEST(SectionFit, ARunThatStoppedReadingTheSectionIsNotJudged)
{
    // b is the second input: the rest of the section is never stored.
    BeamCase beam = WorkedCase();
    beam.inputs.Set(Input::Width, "x");
    beam.checks.Set(CheckInput::DesignMoment, "1");
    const BeamRecord record = RunCase(beam);
    // CannotCheck is kept apart from NotApplicable: the first says the run failed, the second that
    // the section is impossible. Judging a half-read section could blame dimensions that were
    // given correctly.
    EXPECT_FALSE(record.checks.misfit);
    EXPECT_EQ(record.checks.verdict, Verdict::CannotCheck);
}

// Absent and empty are separate rows, since a cover can be set to an empty text; both must count
// as not given. The placed flags tell which covers were filled in, tension before compression.
struct PlacementCase {
    const char* name;
    std::optional<const char*> as;  // none: absent
    std::optional<const char*> as_prime;
    const char* placed_as;
    const char* placed_as_prime;
    CoverPlacement placed;
};

// With h = 600 and hs = 400 there are 200 mm to share. Neither cover given: 100 each. One given:
// the other takes the rest, 200 − 80 = 120 or 200 − 150.5 = 49.5. Both given: 300 and 300 stay,
// although 300 + 400 + 300 = 1000 is not h.
TEST(CoverPlacement, CoversNotGivenMakeTheDepthsAddUp)
{
    const PlacementCase cases[] = {
        {"both absent", std::nullopt, std::nullopt, "100", "100", {true, true}},
        {"both empty", "", "", "100", "100", {true, true}},
        {"as given", "80", std::nullopt, "80", "120", {false, true}},
        {"as' given", std::nullopt, "150.5", "49.5", "150.5", {true, false}},
        {"both given, even contradicting", "300", "300", "300", "300", {false, false}},
    };
    for (const PlacementCase& c : cases) {
        BeamCase beam = WorkedCase();
        // WorkedCase gives both covers, so they are cleared first; otherwise an absent cover would
        // still read 100.
        beam.inputs.Clear(Input::TensionFlangeCover);
        beam.inputs.Clear(Input::CompressionFlangeCover);
        if (c.as) {
            beam.inputs.Set(Input::TensionFlangeCover, *c.as);
        }
        if (c.as_prime) {
            beam.inputs.Set(Input::CompressionFlangeCover, *c.as_prime);
        }
        const BeamRecord record = RunCase(beam);
        // Read from the record's beam, not from the local one: the placed covers are part of the
        // case that RunCase returns.
        EXPECT_EQ(record.beam.inputs.Text(Input::TensionFlangeCover), c.placed_as) << c.name;
        EXPECT_EQ(record.beam.inputs.Text(Input::CompressionFlangeCover), c.placed_as_prime) << c.name;
        EXPECT_EQ(record.covers.tension, c.placed.tension) << c.name;
        EXPECT_EQ(record.covers.compression, c.placed.compression) << c.name;
        EXPECT_EQ(record.state.TensionFlangeCover, std::stod(c.placed_as)) << c.name;
    }
}

// The missing as would be h − hs − as′, which has no value without hs. It must stay unset, and the
// error must name hs, the input the user has to supply, rather than the cover.
TEST(CoverPlacement, NothingIsPlacedWithoutTheDepths)
{
    // hs not given: the calculation reports hs, as it always did.
    BeamCase beam = WorkedCase();
    beam.inputs.Clear(Input::SteelDepth);
    beam.inputs.Clear(Input::TensionFlangeCover);
    const BeamRecord record = RunCase(beam);
    EXPECT_FALSE(record.beam.inputs.Has(Input::TensionFlangeCover));
    EXPECT_EQ(record.Outcome().error_input, Input::SteelDepth);
}

}  // namespace
}  // namespace srcbeam
