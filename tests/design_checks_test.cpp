/*
 * Checks how calculation results and user settings turn into ratios, a verdict line and a Chinese
 * conclusion. No beam is calculated for this: a table of cases describes what a run would have
 * published, a helper builds the matching outcome, and one parameterized test evaluates it. The
 * tests after the table cover the rules that supply the limits, the reading of the settings from
 * text, and the printing of a ratio. The decimal separator is shared by reading and printing, so
 * tests that need a comma set it through a guard object.
 */
#include "calc/design_checks.h"

#include <gtest/gtest.h>

#include "calc/capacity.h"
#include "calc/problem.h"
#include "tests/separator_guard.h"

namespace srcbeam {
namespace {

// What the calculations published, result by result; a result left out was
// never written (the run stopped before it).
struct Published {
    std::optional<double> bending;
    std::optional<double> shear;
    std::optional<double> crack;
    std::optional<double> stiffness;
    std::optional<double> deflection;
    // The neutral-axis message was published as the bending result, a text with no number, which
    // is a different case from no bending result at all.
    bool neutral_axis = false;
    std::string error;  // none when empty
};

BeamOutcome OutcomeOf(const Published& published)
{
    BeamOutcome outcome;
    // Skips results without a number, so they stay unpublished as after a run that stopped early,
    // instead of being published as empty.
    const auto publish = [&](Result result, std::optional<double> number) {
        if (number) {
            outcome.results.Publish(result, std::to_string(*number), number);
        }
    };
    if (published.neutral_axis) {
        // The calculation's own message constant is used, because the conclusion repeats this text
        // in brackets as the reason bending cannot be checked.
        outcome.results.Publish(Result::Bending, NeutralAxisMessage, std::nullopt);
    }
    publish(Result::Bending, published.bending);
    publish(Result::Shear, published.shear);
    publish(Result::Crack, published.crack);
    publish(Result::Stiffness, published.stiffness);
    publish(Result::Deflection, published.deflection);
    // The error is set only when there is a text, so that an outcome without one counts as a run
    // that did not fail.
    if (!published.error.empty()) {
        outcome.error = published.error;
    }
    return outcome;
}

// The capacities and serviceability results of the worked example.
Published WorkedExample()
{
    // Values follow the order of the fields in Published: bending, shear, crack, stiffness,
    // deflection, then no message and no error. The last three numbers are rounded, which still
    // gives the same three-decimal ratios.
    return {578.234916206075, 613.884, 0.08734, 7.17e13, 7.84, false, ""};
}

struct VerdictCase {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores and
    // must be unique in the table.
    std::string name;
    Published published;
    CheckSettings settings;
    // Whether the serviceability checks were asked for. When false, crack and deflection get no
    // line, even if the outcome holds numbers for them.
    bool serviceability;
    // Sets the deflection limit when none is typed. A span of 0 gives no usable limit, which
    // matters only in cases with serviceability.
    double span_mm;
    std::vector<std::string> ratios;  // key=ratio, in output order; "key=-" for no value
    std::string verdict;
    std::string conclusion;
};

// Flattens a report into comparable text. A check that applies but has no ratio shows as "-",
// while a check that does not apply has no line at all.
std::vector<std::string> RatioLines(const CheckReport& report)
{
    std::vector<std::string> lines;
    for (const CheckLine& line : report.lines) {
        lines.push_back(std::string(Describe(line.check).key) + "=" + (line.ratio ? FormatRatio(*line.ratio) : "-"));
    }
    return lines;
}

class Verdicts : public testing::TestWithParam<VerdictCase> {};

TEST_P(Verdicts, RatiosAndVerdict)
{
    const VerdictCase& c = GetParam();
    const BeamOutcome outcome = OutcomeOf(c.published);
    // The settings decide which capacity checks apply, the flag decides on the serviceability
    // checks, and the outcome supplies the numbers, or the reason there are none.
    const CheckReport report = EvaluateChecks(c.settings, {outcome, c.serviceability, c.span_mm, std::nullopt});
    EXPECT_EQ(RatioLines(report), c.ratios);
    EXPECT_EQ(report.VerdictLine(), c.verdict);
    EXPECT_EQ(report.Conclusion(), c.conclusion);
}

// A demand left as nullopt removes its check from the report, so a case can ask for bending,
// shear, both or neither.
CheckSettings Demands(std::optional<double> moment, std::optional<double> shear)
{
    CheckSettings settings;
    settings.design_moment = moment;
    settings.design_shear = shear;
    return settings;
}

CheckSettings InEnvironment(Environment environment)
{
    CheckSettings settings;
    settings.environment = environment;
    return settings;
}

// Typed limits take the place of those from the environment and the span. With 0.08 and 7.0 the
// worked example gives 0.08734 / 0.08 = 1.092 and 7.84 / 7 = 1.120, so both checks fail although
// they pass under the rules.
CheckSettings TypedLimits(double crack, double deflection)
{
    CheckSettings settings;
    settings.crack_limit = crack;
    settings.deflection_limit = deflection;
    return settings;
}

// The pointer to member picks the result to remove. The argument is a copy, so calls can be nested
// to remove several results.
Published Without(Published published, std::optional<double> Published::*member)
{
    published.*member = std::nullopt;
    return published;
}

// Replaces one result, so a case can hold a negative or zero value that the worked example would
// not give.
Published With(Published published, std::optional<double> Published::*member, double value)
{
    published.*member = value;
    return published;
}

// A ratio of exactly 1 still passes. A zero or negative result gives no ratio, and neither does a
// limit that is not positive. Checks that fail are named before those that cannot be made, so a
// missing bending value does not hide a failed shear check. The verdict lists the keys for
// scripts, and the conclusion says the same in words, adding the reason in brackets where a check
// was not possible.
INSTANTIATE_TEST_SUITE_P(
    DesignChecks, Verdicts,
    testing::Values(
        VerdictCase{"ShearExceeded",
                    WorkedExample(),
                    Demands(500.0, 700.0),
                    false,
                    0,
                    {"bending-ratio=0.865", "shear-ratio=1.140"},
                    "不满足 shear",
                    "结论：受剪承载力不满足要求。"},
        VerdictCase{"AllSatisfiedWithServiceability",
                    WorkedExample(),
                    Demands(500.0, 600.0),
                    true,
                    6000,
                    {"bending-ratio=0.865", "shear-ratio=0.977", "crack-ratio=0.291", "deflection-ratio=0.261"},
                    "满足",
                    "结论：各项验算均满足要求。"},
        VerdictCase{"RatioOfExactlyOneSatisfies",
                    WorkedExample(),
                    Demands(std::nullopt, 613.884),
                    false,
                    0,
                    {"shear-ratio=1.000"},
                    "满足",
                    "结论：各项验算均满足要求。"},
        VerdictCase{"ServiceabilityOnlyWhenAskedFor",
                    WorkedExample(),
                    {},
                    true,
                    6000,
                    {"crack-ratio=0.291", "deflection-ratio=0.261"},
                    "满足",
                    "结论：各项验算均满足要求。"},
        VerdictCase{"CrackLimitOfAnotherEnvironment",
                    WorkedExample(),
                    InEnvironment(Environment::TwoB),
                    true,
                    6000,
                    {"crack-ratio=0.437", "deflection-ratio=0.261"},
                    "满足",
                    "结论：各项验算均满足要求。"},
        VerdictCase{"TypedLimitsReplaceTheRules",
                    WorkedExample(),
                    TypedLimits(0.08, 7.0),
                    true,
                    6000,
                    {"crack-ratio=1.092", "deflection-ratio=1.120"},
                    "不满足 crack deflection",
                    "结论：裂缝宽度、挠度不满足要求。"},
        VerdictCase{"NeutralAxisMessageInPlaceOfMu",
                    {std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, true, ""},
                    Demands(100.0, std::nullopt),
                    false,
                    0,
                    {"bending-ratio=-"},
                    "无法验算 bending",
                    "结论：受弯承载力（中和轴不通过型钢）无法验算。"},
        VerdictCase{"FailureOutweighsAMissingValue",
                    {std::nullopt, 613.884, std::nullopt, std::nullopt, std::nullopt, true, ""},
                    Demands(100.0, 700.0),
                    false,
                    0,
                    {"bending-ratio=-", "shear-ratio=1.140"},
                    "不满足 shear; 无法验算 bending",
                    "结论：受剪承载力不满足要求；受弯承载力（中和轴不通过型钢）无法验算。"},
        VerdictCase{
            "CapacityRunFailed",
            {std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, false,
             "Floating point division by zero."},
            Demands(100.0, 100.0),
            true,
            0,
            {"bending-ratio=-", "shear-ratio=-", "crack-ratio=-", "deflection-ratio=-"},
            "无法验算 bending shear crack deflection",
            "结论：受弯承载力（计算出错）、受剪承载力（计算出错）、裂缝宽度（计算出错）、挠度（计算出错）无法验算。"},
        VerdictCase{"ServiceabilityStoppedAfterTheCrackWidth",
                    Without(Without(WorkedExample(), &Published::deflection), &Published::stiffness),
                    {},
                    true,
                    6000,
                    {"crack-ratio=0.291", "deflection-ratio=-"},
                    "无法验算 deflection",
                    "结论：挠度（计算出错）无法验算。"},
        VerdictCase{"NegativeCrackWidth",
                    With(WorkedExample(), &Published::crack, -0.05),
                    {},
                    true,
                    6000,
                    {"crack-ratio=-", "deflection-ratio=0.261"},
                    "无法验算 crack",
                    "结论：裂缝宽度（结果不是有限正数）无法验算。"},
        VerdictCase{"ZeroDeflectionUnderNoLongTermLoad",
                    With(WorkedExample(), &Published::deflection, 0.0),
                    {},
                    true,
                    6000,
                    {"crack-ratio=0.291", "deflection-ratio=-"},
                    "无法验算 deflection",
                    "结论：挠度（结果不是有限正数）无法验算。"},
        VerdictCase{"ZeroSpanGivesNoDeflectionLimit",
                    WorkedExample(),
                    {},
                    true,
                    0,
                    {"crack-ratio=0.291", "deflection-ratio=-"},
                    "无法验算 deflection",
                    "结论：挠度（限值不是有限正数）无法验算。"},
        VerdictCase{"NothingToCheck",
                    WorkedExample(),
                    {},
                    false,
                    0,
                    {},
                    "无验算项",
                    "结论：未给出设计内力，也未进行正常使用验算，无验算项。"}),
    [](const testing::TestParamInfo<VerdictCase>& param_info) { return param_info.param.name; });

TEST(DeflectionLimit, SpanBandsIncludeSevenAndNineMetresInTheMiddleBand)
{
    // Both edges belong to the middle band: 7000 and 9000 divide by 250, while 6999.999 still
    // divides by 200 and 9000.001 already by 300.
    const std::vector<std::pair<double, int>> cases = {
        {6000, 200}, {6999.999, 200}, {7000, 250}, {8000, 250}, {9000, 250}, {9000.001, 300}, {12000, 300},
    };
    for (const auto& [span, divisor] : cases) {
        EXPECT_EQ(DeflectionLimitDivisor(span), divisor) << span;
        // The limit is the plain quotient and is compared exactly, so it must not be rounded on
        // the way.
        EXPECT_EQ(DeflectionLimitForSpan(span), span / divisor) << span;
    }
    // The limit does not grow steadily with the span: just below 7 m it is almost 35 mm, and at 7
    // m it drops to 28 mm.
    EXPECT_EQ(DeflectionLimitForSpan(7000), 28.0);
    EXPECT_EQ(DeflectionLimitForSpan(9000), 36.0);
}

TEST(Environment, ChineseAndDigitNamesGiveTheCrackLimit)
{
    // Each class has a name with a Chinese numeral and one with a digit, and both must give the
    // same value. Only class one allows 0.3 mm; the other four allow 0.2 mm.
    const std::vector<std::tuple<std::string, Environment, double>> cases = {
        {"一", Environment::One, 0.3},     {"1", Environment::One, 0.3},     {"二a", Environment::TwoA, 0.2},
        {"2a", Environment::TwoA, 0.2},    {"二b", Environment::TwoB, 0.2},  {"2b", Environment::TwoB, 0.2},
        {"三a", Environment::ThreeA, 0.2}, {"3a", Environment::ThreeA, 0.2}, {"三b", Environment::ThreeB, 0.2},
        {"3b", Environment::ThreeB, 0.2},
    };
    for (const auto& [text, environment, limit] : cases) {
        // Stops the test on a mismatch, because the next line needs a parsed value.
        ASSERT_EQ(ParseEnvironment(text), environment) << text;
        EXPECT_EQ(CrackWidthLimit(environment), limit) << text;
    }
    // Parsing is strict: class two needs its letter, a capital A is refused, and blanks before or
    // after are not trimmed.
    for (const std::string text : {"", "2", "二", "2A", "4", " 1", "一 "}) {
        EXPECT_FALSE(ParseEnvironment(text)) << text;
    }
    EXPECT_EQ(EnvironmentName(Environment::ThreeA), "三a");
}

TEST(ReadCheckSettings, AbsentAndEmptyTextsAreNotGiven)
{
    CheckTexts texts;
    // A field the user left empty arrives as an empty text and must count the same as one never
    // set, not as a bad number.
    texts.Set(CheckInput::DesignShear, "");
    const CheckSettings settings = ReadCheckSettings(texts);
    EXPECT_FALSE(settings.design_moment);
    EXPECT_FALSE(settings.design_shear);
    EXPECT_EQ(settings.environment, Environment::One);
    // With nothing typed the limits come from the defaults: class one gives 0.3 mm, and a span of
    // 6000 mm gives 6000 / 200 = 30 mm.
    EXPECT_EQ(CrackLimitUsed(settings), 0.3);
    EXPECT_EQ(DeflectionLimitUsed(settings, 6000), 30.0);
}

TEST(ReadCheckSettings, NumbersFollowTheDecimalSeparator)
{
    const test::SeparatorGuard comma(",");
    CheckTexts texts;
    // The leading blank is accepted here, unlike in an environment name.
    texts.Set(CheckInput::DesignMoment, " 500,5");
    texts.Set(CheckInput::CrackLimit, "0,4");
    texts.Set(CheckInput::Environment, "二a");
    const CheckSettings settings = ReadCheckSettings(texts);
    EXPECT_EQ(settings.design_moment, 500.5);
    EXPECT_EQ(settings.environment, Environment::TwoA);
    // Environment 二a alone would give 0.2; the typed 0,4 takes precedence while the environment
    // itself is still kept.
    EXPECT_EQ(CrackLimitUsed(settings), 0.4);
}

TEST(ReadCheckSettings, BadValuesAreProblemsOfTheirInput)
{
    // One bad text for each kind of problem. The first has two capital letters O in place of
    // zeros, and the last is written like a number but is too large for a double.
    const std::vector<std::tuple<CheckInput, std::string, ProblemKind>> cases = {
        {CheckInput::DesignMoment, "5OO", ProblemKind::NotANumber},
        {CheckInput::DesignShear, "-1", ProblemKind::Negative},
        {CheckInput::Environment, "4", ProblemKind::Environment},
        {CheckInput::CrackLimit, "0", ProblemKind::NotPositive},
        {CheckInput::DeflectionLimit, "1e999", ProblemKind::TooLarge},
    };
    for (const auto& [input, text, kind] : cases) {
        CheckTexts texts;
        texts.Set(input, text);
        try {
            (void)ReadCheckSettings(texts);
            // Reached only when no exception was thrown; without it a value accepted by mistake
            // would let the case pass unnoticed.
            ADD_FAILURE() << text << " was accepted";
        } catch (const ProblemError& error) {
            EXPECT_EQ(error.problem().kind, kind) << text;
            // The problem carries the input it came from and the text as typed, so a caller can
            // point to the field and quote the value.
            EXPECT_EQ(error.problem().field, CaseField(input)) << text;
            EXPECT_EQ(error.problem().value, text);
        }
    }
}

TEST(FormatRatio, ThreeDecimalsWithTheSeparator)
{
    EXPECT_EQ(FormatRatio(0.86469), "0.865");
    EXPECT_EQ(FormatRatio(1.0), "1.000");
    EXPECT_EQ(FormatRatio(12.3456), "12.346");
    // Set only now, so the checks above run with the point and the one below with the comma.
    const test::SeparatorGuard comma(",");
    // 1.1403 rounds to 1.140, and the final zero is kept so that ratios always show three
    // decimals.
    EXPECT_EQ(FormatRatio(1.1403), "1,140");
}

}  // namespace
}  // namespace srcbeam
