/*
 * Checks how a sweep specification such as "h=400:1000:100" turns into a list of values, and how a
 * study computes one beam for each of them. The parsing tests look at the texts and numbers
 * ParseSweep returns, or at the reason in the SweepError it throws. The study tests build a set of
 * input texts, hand it with check settings and a parsed sweep to Study, and run the points before
 * reading them. The fixture gives each test the same floating-point state and a "." decimal
 * separator, since both parsing and computing depend on them.
 */
#include "study/study.h"

#include <gtest/gtest.h>

#include <random>

#include "calc/beam_record.h"
#include "calc/capacity.h"
#include "calc/fpu_environment.h"
#include "calc/numeric_field.h"
#include "tests/calc_fixture.h"
#include "tests/separator_guard.h"

namespace srcbeam::study {
namespace {

// Drops the numeric side of each value, so that a whole range compares with a plain list and a
// mismatch prints readable texts.
std::vector<std::string> Texts(const Sweep& sweep)
{
    std::vector<std::string> texts;
    for (const SweepValue& value : sweep.values) {
        texts.push_back(value.text);
    }
    return texts;
}

class SweepTest : public ::testing::Test {
protected:
    // Computed results depend on the precision and rounding state of the unit, so each test starts
    // from a reset one, whatever ran before it.
    void SetUp() override { ResetFloatingPointEnvironment(); }
    // As a member it is set before SetUp and lasts until the test ends; a test that needs another
    // separator puts its own guard on top.
    test::SeparatorGuard separator_{"."};
};

struct RangeCase {
    std::string_view spec;
    std::vector<std::string> texts;
};

TEST_F(SweepTest, RangesGiveTheTextsAnEngineerWouldType)
{
    // Grades step by position in their list, not by number: C20:C35:2 takes C20, skips C25, takes
    // C30 and stops, because C35 is off the step. Grades and counts may leave the step out and
    // then move by one place. Numbers come back in their shortest form, so 1e3 is expected as
    // 1000.
    const std::vector<RangeCase> cases = {
        {"h=400:1000:100", {"400", "500", "600", "700", "800", "900", "1000"}},
        // Repeated additions of 0.1 would reach 0.30000000000000004.
        {"tf=0.1:1:0.1", {"0.1", "0.2", "0.3", "0.4", "0.5", "0.6", "0.7", "0.8", "0.9", "1"}},
        {"h=1000:400:-200", {"1000", "800", "600", "400"}},
        // TO not on a step: the last value is the last step before it.
        {"b=200:450:100", {"200", "300", "400"}},
        {"span=6:6:1", {"6"}},
        {"h=1e3:1.2E3:1e2", {"1000", "1100", "1200"}},
        {"ms=-20:20:20", {"-20", "0", "20"}},
        {"concrete=C20:C35", {"C20", "C25", "C30", "C35"}},
        {"concrete=C35:C20", {"C35", "C30", "C25", "C20"}},
        {"concrete=C20:C35:2", {"C20", "C30"}},
        {"top-count=2:6:1", {"2", "3", "4", "5", "6"}},
        {"bottom-count=2:5", {"2", "3", "4", "5"}},
        {"steel=Q235,Q345", {"Q235", "Q345"}},
        {"h=600,550", {"600", "550"}},
    };
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(c.spec);
        EXPECT_EQ(Texts(ParseSweep(c.spec)), c.texts);
    }
}

TEST_F(SweepTest, EveryRangeValueTakesItsOwnMultipleOfTheStep)
{
    const Sweep sweep = ParseSweep("h=400:1000:25");
    // (1000 - 400) / 25 is 24 steps, and the starting value makes 25.
    ASSERT_EQ(sweep.values.size(), 25U);
    for (std::size_t i = 0; i < sweep.values.size(); ++i) {
        EXPECT_EQ(sweep.values[i].text, std::to_string(400 + 25 * i));
        // Exact equality is right here: these whole numbers and their products have no rounding in
        // a double.
        EXPECT_EQ(sweep.values[i].x, 400.0 + 25.0 * static_cast<double>(i));
    }
}

TEST_F(SweepTest, TheCommaSeparatorWritesAndSeparatesTheValues)
{
    // With the comma taken as the decimal sign, a list needs the semicolon between its values:
    // "1,5;2,5" is two numbers, not three.
    const test::SeparatorGuard comma(",");
    EXPECT_EQ(Texts(ParseSweep("tf=0,5:1,5:0,5")), (std::vector<std::string>{"0,5", "1", "1,5"}));
    EXPECT_EQ(Texts(ParseSweep("tf=1,5;2,5")), (std::vector<std::string>{"1,5", "2,5"}));
    EXPECT_THROW((void)ParseSweep("tf=1.5:2:0.5"), SweepError);
}

TEST_F(SweepTest, ShortestTextReadsBackToTheSameDouble)
{
    std::mt19937_64 random(14);
    // The exponent is drawn evenly, not the value, so sizes from 1e-30 to 1e30 are equally likely;
    // drawing the value itself would give almost nothing but huge numbers.
    std::uniform_real_distribution<double> magnitude(-30.0, 30.0);
    for (int i = 0; i < 20000; ++i) {
        const double value = std::pow(10.0, magnitude(random)) * (i % 2 == 0 ? 1.0 : -1.0);
        const std::string text = ShortestText(value);
        // Compared without a tolerance: a text one digit too short would read back as a
        // neighbouring double and fail here.
        ASSERT_EQ(ReadNumericField(text).ToDouble(), value) << text;
    }
}

TEST_F(SweepTest, RangesThatCannotBeStudiedAreRefusedWithTheirReason)
{
    // The second text need only occur somewhere in the message. Both ends of a range count, so
    // 0:10000:1 has 10001 values, one over the limit, while 1:1e300:1 must be refused without
    // listing its values.
    const std::vector<std::pair<std::string_view, std::string_view>> cases = {
        {"h=400:1000:0", "must not be 0"},
        {"h=400:1000:-25", "never reaches 1000 from 400"},
        {"h=0:10000:1", "10001 values, more than 10000"},
        {"h=1:1e300:1", "more than 10000"},
        {"steel=1:2:1", "steel takes no range"},
        {"h=400:abc:25", "'abc' is not a number (TO of h)"},
        {"h=400:1000", "must be FROM:TO:STEP"},
        {"h=600,,700", "'' is not a number"},
        {"depth=1:2:1", "unknown key 'depth'"},
        {"concrete=C20:C40", "not 'C40'"},
        {"concrete=C20:C35:0.5", "whole number"},
        {"steel=Q235,q345", "not 'q345'"},
        {"h", "KEY=FROM:TO:STEP"},
    };
    for (const auto& [spec, message] : cases) {
        SCOPED_TRACE(spec);
        try {
            (void)ParseSweep(spec);
            // Reached only when nothing was thrown. It does not stop the loop, so the remaining
            // specifications are still tried.
            ADD_FAILURE() << "accepted";
        } catch (const SweepError& error) {
            EXPECT_NE(std::string(error.what()).find(message), std::string::npos) << error.what();
        }
    }
}

InputTexts WorkedExample()
{
    return test::WorkedExampleTexts(false);
}

TEST_F(SweepTest, APointIsTheSingleRunOnAFreshBeam)
{
    InputTexts base = WorkedExample();
    base.Set(Input::ShortTermMoment, "200");
    base.Set(Input::LongTermMoment, "150");
    base.Set(Input::Span, "6");
    // Point 1 is h = 600. The single run below takes the base texts unchanged, so the comparison
    // holds only while the worked example itself is 600 mm deep.
    Study study(base, {}, ParseSweep("h=500:700:100"));
    study.RunAll();
    ASSERT_EQ(study.Points().size(), 3U);
    const StudyPoint& point = study.Points()[1];
    BeamCase beam;
    beam.inputs = base;
    const BeamOutcome single = RunCase(beam).Outcome();
    for (const ResultInfo& info : ResultTable) {
        EXPECT_EQ(point.outcome.results.Text(info.result), single.results.Text(info.result)) << info.key;
    }
    // Both moments and the span are given, so no result is left out of the study.
    EXPECT_EQ(study.Results().size(), ResultCount);
}

TEST_F(SweepTest, NeutralAxisAndErrorsAreGapsNeverZeros)
{
    // A small steel section in a strong concrete: with a thick cover above
    // it the compression zone ends above the steel. as is not given, so it
    // takes what as' leaves and the section can exist at both points.
    InputTexts base;
    for (const auto& [input, text] : std::vector<std::pair<Input, std::string>>{{Input::Depth, "600"},
                                                                                {Input::Width, "300"},
                                                                                {Input::ConcreteGrade, "C35"},
                                                                                {Input::SteelDepth, "200"},
                                                                                {Input::FlangeWidth, "100"},
                                                                                {Input::FlangeThickness, "8"},
                                                                                {Input::WebThickness, "6"}}) {
        base.Set(input, text);
    }
    base.Set(Input::ShortTermMoment, "200");
    base.Set(Input::Span, "6");
    // The swept as' decides the missing as: 600 - 200 - 100 = 300 mm at the first point and 600 -
    // 200 - 300 = 100 mm at the second.
    Study study(base, {}, ParseSweep("as-prime=100,300"));
    study.RunAll();
    const StudyPoint& normal = study.Points()[0];
    const StudyPoint& above = study.Points()[1];
    EXPECT_TRUE(ReadResult(normal, Result::Bending).number);
    // Only the tension cover is marked as filled in. The compression cover counts as given because
    // the sweep supplies it, although the base texts lack it.
    EXPECT_TRUE(study.Covers().tension && !study.Covers().compression);
    EXPECT_EQ(PointInputs(base, study.Values(), above.value).Text(Input::TensionFlangeCover), "100");
    for (const Result result : {Result::Bending, Result::Shear}) {
        const Reading reading = ReadResult(above, result);
        EXPECT_FALSE(reading.number);
        EXPECT_EQ(reading.gap, NeutralAxisMessage);
    }
    // The long-term moment was not given: the serviceability run fails on
    // its empty text.
    const Reading deflection = ReadResult(normal, Result::Deflection);
    EXPECT_FALSE(deflection.number);
    EXPECT_EQ(deflection.gap, "'' is not a valid floating point value.");
}

TEST_F(SweepTest, TheFirstValueThatPassesEveryCheckIsFound)
{
    CheckSettings settings;
    settings.design_moment = 500.0;
    settings.design_shear = 300.0;
    Study study(WorkedExample(), settings, ParseSweep("h=400:1000:50"));
    study.RunAll();
    ASSERT_TRUE(study.FirstSatisfied());
    // FirstSatisfied is an index into Points, empty when nothing passes, hence the assertion
    // before it is dereferenced. The depths 400 to 550 come first but cannot hold the 600 mm of
    // covers and steel.
    EXPECT_EQ(study.Points()[*study.FirstSatisfied()].value.text, "600");
    EXPECT_EQ(CheckValue(study.Points()[*study.FirstSatisfied()], Result::Bending), 500.0);
    // Stiffness has no limit to be checked against, so its check value is empty even at a point
    // that passes.
    EXPECT_FALSE(CheckValue(study.Points()[*study.FirstSatisfied()], Result::Stiffness));
    // h = 400 holds the 600 mm of as' + hs + as: no action belongs to it.
    EXPECT_FALSE(study.Points()[0].fits);
    EXPECT_FALSE(CheckValue(study.Points()[0], Result::Bending));
    // Only the capacities are studied without a load.
    EXPECT_EQ(study.Results(), (std::vector<Result>{Result::Bending, Result::Shear}));
}

// A section too deep for the concrete is no beam: its charts carry neither
// the design action nor a limit there, while the sections that fit do.
TEST_F(SweepTest, ASectionThatDoesNotFitHasNoCheckValue)
{
    InputTexts base = test::WorkedExampleTexts(true);
    // The four plate dimensions are emptied, which leaves the swept section name as the source of
    // the steel's size.
    for (const Input dimension : {Input::SteelDepth, Input::FlangeWidth, Input::FlangeThickness, Input::WebThickness}) {
        base.Set(dimension, "");
    }
    CheckSettings settings;
    settings.design_moment = 500.0;
    // The first number of the name is the steel depth: 400 mm goes into this beam, 700 mm does
    // not.
    Study study(base, settings, ParseSweep("section=HN400×200×8×13,HN700×300×13×24"));
    study.RunAll();
    const StudyPoint& fits = study.Points()[0];
    const StudyPoint& tooDeep = study.Points()[1];
    ASSERT_TRUE(fits.fits);
    ASSERT_FALSE(tooDeep.fits);
    EXPECT_EQ(CheckValue(fits, Result::Bending), 500.0);
    // An empty value becomes 0 and fails the comparison, instead of being dereferenced.
    EXPECT_GT(CheckValue(fits, Result::Deflection).value_or(0.0), 0.0);
    for (const Result result : {Result::Bending, Result::Crack, Result::Deflection}) {
        EXPECT_FALSE(CheckValue(tooDeep, result)) << Describe(result).key;
    }
}

// A section that cannot exist is computed, shown in the table, and a gap in
// every chart; it is never the first value that passes.
TEST_F(SweepTest, ASectionThatCannotExistIsAGapAndNeverPasses)
{
    CheckSettings settings;
    settings.design_moment = 100.0;
    Study study(WorkedExample(), settings, ParseSweep("h=400:700:100"));
    study.RunAll();
    ASSERT_TRUE(study.FirstSatisfied());
    EXPECT_EQ(study.Points()[*study.FirstSatisfied()].value.text, "600");
    const StudyPoint& low = study.Points()[0];
    EXPECT_FALSE(low.fits);
    EXPECT_EQ(low.checks.verdict, Verdict::NotApplicable);
    // The number stays in the outcome for the table, while ReadResult on the same point gives the
    // gap text for the charts. Code that draws must therefore go through ReadResult.
    EXPECT_TRUE(low.outcome.results.Number(Result::Bending));
    EXPECT_EQ(ReadResult(low, Result::Bending).gap, CannotExistGap);
    // Of 400, 500, 600 and 700 only 600 equals as' + hs + as, so three points are counted, the one
    // above 600 included.
    EXPECT_EQ(StudyNotes(study), "；3 个点截面不能成立，不适用");
}

TEST_F(SweepTest, RunsInSlicesToTheSameEnd)
{
    Study study(WorkedExample(), {}, ParseSweep("h=400:1000:25"));
    // RunNext returns how many points it really ran: 10 of the 25, then the 15 left although 100
    // were asked for, then 0 once the study is finished.
    EXPECT_EQ(study.RunNext(10), 10U);
    EXPECT_FALSE(study.Finished());
    EXPECT_EQ(study.RunNext(100), 15U);
    EXPECT_TRUE(study.Finished());
    EXPECT_EQ(study.RunNext(100), 0U);
}

}  // namespace
}  // namespace srcbeam::study
