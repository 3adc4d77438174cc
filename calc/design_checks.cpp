/*
 * Turns typed design actions and limits into numbers, compares them with the results of a
 * calculated beam and words the outcome. ReadCheckSettings throws on a bad text, so the settings
 * it returns are finite and in range. Each report line holds either a ratio or the reason why
 * there is none, and the states of the lines together decide the verdict. The verdict texts are
 * built from the finished report alone. The environment rows and span bands feed both the limits
 * and the sentence that explains them, so a changed value reaches both.
 */
#include "calc/design_checks.h"

#include <cmath>

#include "calc/decimal_separator.h"
#include "calc/errors.h"
#include "calc/numeric_field.h"
#include "calc/portable_std.h"
#include "calc/problem.h"

namespace srcbeam {
namespace {

struct EnvironmentRow {
    Environment environment;
    std::string_view name;
    std::string_view digit_name;
    double crack_limit;
};

// RowOf indexes this table by the enum value, so the rows must stay in the order of Environment.
// Classes with the same limit must also stay adjacent, because LimitBasisText groups neighbours
// only.
constexpr std::array EnvironmentRows{
    EnvironmentRow{Environment::One, "一", "1", 0.3},      EnvironmentRow{Environment::TwoA, "二a", "2a", 0.2},
    EnvironmentRow{Environment::TwoB, "二b", "2b", 0.2},   EnvironmentRow{Environment::ThreeA, "三a", "3a", 0.2},
    EnvironmentRow{Environment::ThreeB, "三b", "3b", 0.2},
};

const EnvironmentRow& RowOf(Environment environment) noexcept
{
    return EnvironmentRows[static_cast<std::size_t>(environment)];
}

Problem CheckProblem(ProblemKind kind, CheckInput input, const std::string& text)
{
    Problem problem;
    problem.kind = kind;
    problem.field = input;
    problem.value = text;
    return problem;
}

// An optional number: absent or empty is "not given".
std::optional<double> ReadNumber(const CheckTexts& texts, CheckInput input)
{
    const auto& given = texts.Given(input);
    if (!given || given->empty()) {
        return std::nullopt;
    }
    double number = 0.0;
    try {
        // A conversion error is rethrown as a ProblemError, so that the report names the check
        // input and quotes the text as typed.
        number = ReadNumericField(*given).ToDouble();
    } catch (const EConvertError&) {
        throw ProblemError(CheckProblem(ProblemKind::NotANumber, input, *given));
    }
    // A text can be a valid number and still lie outside the range of double; it is refused here
    // so that no infinity reaches a ratio.
    if (!std::isfinite(number)) {
        throw ProblemError(CheckProblem(ProblemKind::TooLarge, input, *given));
    }
    return number;
}

// Zero passes: a design moment of 0 is still a given action, and its check is made with ratio 0.
std::optional<double> ReadNonNegative(const CheckTexts& texts, CheckInput input)
{
    const auto value = ReadNumber(texts, input);
    if (value && *value < 0) {
        throw ProblemError(CheckProblem(ProblemKind::Negative, input, *texts.Given(input)));
    }
    return value;
}

// Zero is refused as well as negatives, because a typed limit becomes the divisor of a ratio.
std::optional<double> ReadPositive(const CheckTexts& texts, CheckInput input)
{
    const auto value = ReadNumber(texts, input);
    if (value && !(*value > 0)) {
        throw ProblemError(CheckProblem(ProblemKind::NotPositive, input, *texts.Given(input)));
    }
    return value;
}

// An absent value counts as not positive, so callers need no separate test for it.
bool FinitePositive(std::optional<double> value) noexcept
{
    return value && std::isfinite(*value) && *value > 0;
}

constexpr std::string_view NeutralAxisReason = "中和轴不通过型钢";
// On the neutral-axis path the method stops before Vu: nothing failed.
constexpr std::string_view NoShearOnPathReason = "中和轴不通过型钢，本方法不给出 Vu";
constexpr std::string_view ErrorReason = "计算出错";
constexpr std::string_view NotPositiveReason = "结果不是有限正数";
constexpr std::string_view LimitReason = "限值不是有限正数";

// A calculated value the check needs: the result's number, or why there is none.
struct Calculated {
    std::optional<double> value;
    std::string reason;
};

// Tells apart three outcomes of a result: no text at all, a text without a number, and a number.
// An empty reason in the return value promises a finite positive number, and Compare relies on
// that.
Calculated CalculatedResult(const BeamOutcome& outcome, Result result)
{
    const auto& text = outcome.results.Text(result);
    const auto number = outcome.results.Number(result);
    if (!text) {
        // Bending that has a text but no number marks the neutral-axis path. A missing shear
        // result is then expected, so it gets its own reason instead of the general calculation
        // error.
        const bool neutralAxisPath = outcome.results.Text(Result::Bending) && !outcome.results.Number(Result::Bending);
        if (result == Result::Shear && neutralAxisPath) {
            return {std::nullopt, std::string(NoShearOnPathReason)};
        }
        return {std::nullopt, std::string(ErrorReason)};
    }
    if (!number) {
        // The neutral-axis message stands in place of the bending capacity.
        return {std::nullopt, std::string(NeutralAxisReason)};
    }
    // The unusable number is returned along with the reason, so the report can still show it
    // although no ratio is formed.
    if (!FinitePositive(number)) {
        return {number, std::string(NotPositiveReason)};
    }
    return {number, {}};
}

// A non-empty reason leaves the line at NoValue. With an empty reason both demand and capacity
// must hold values, and the capacity must be positive, since they are dereferenced and divided
// without another test.
CheckLine Compare(Check check, std::optional<double> demand, std::optional<double> capacity, std::string reason)
{
    CheckLine line{check, demand, capacity, std::nullopt, CheckState::NoValue, std::move(reason)};
    if (!line.reason.empty()) {
        return line;
    }
    line.ratio = *demand / *capacity;
    // Equality passes: M = 90 against Mu = 120 gives 0.75 and is satisfied, as is a ratio of
    // exactly 1.0.
    line.state = *line.ratio <= 1.0 ? CheckState::Satisfied : CheckState::Exceeded;
    return line;
}

// Mu and Vu are capacities: a demand that is given is checked against them.
CheckLine CapacityCheck(Check check, double demand, const BeamOutcome& outcome, Result result)
{
    Calculated capacity = CalculatedResult(outcome, result);
    return Compare(check, demand, capacity.value, std::move(capacity.reason));
}

// wmax and f are demands: the calculated value is checked against its limit.
CheckLine LimitCheck(Check check, const BeamOutcome& outcome, Result result, std::optional<double> limit)
{
    // Here the calculated result is the numerator and the limit the divisor. A reason from the
    // result takes precedence; the limit is examined only when the result itself is usable.
    Calculated demand = CalculatedResult(outcome, result);
    std::string reason = std::move(demand.reason);
    if (reason.empty() && !FinitePositive(limit)) {
        reason = LimitReason;
    }
    return Compare(check, demand.value, limit, std::move(reason));
}

// Lists the checks in one state. The Chinese form joins captions with "、" and puts any reason in
// brackets after its caption; the other form starts each name with a space, so callers append it
// straight to their own word. No match gives an empty string, which callers use as the test for
// "none".
std::string Names(const CheckReport& report, CheckState state, bool chinese)
{
    std::string names;
    for (const CheckLine& line : report.lines) {
        if (line.state != state) {
            continue;
        }
        const CheckInfo& info = Describe(line.check);
        if (chinese) {
            names += names.empty() ? "" : "、";
            names += info.caption;
            if (!line.reason.empty()) {
                names += "（" + line.reason + "）";
            }
        } else {
            names += " ";
            names += info.name;
        }
    }
    return names;
}

// The captions of the checks in a state, as the windows list them.
std::string Captions(const CheckReport& report, CheckState state)
{
    std::string captions;
    for (const CheckLine& line : report.lines) {
        if (line.state == state) {
            captions += captions.empty() ? "" : "、";
            captions += Describe(line.check).caption;
        }
    }
    return captions;
}

}  // namespace

std::optional<Environment> ParseEnvironment(std::string_view text) noexcept
{
    // The comparison is exact, so neither capital letters nor surrounding blanks match: "2a" is
    // found, "2A" is not.
    for (const EnvironmentRow& row : EnvironmentRows) {
        if (text == row.name || text == row.digit_name) {
            return row.environment;
        }
    }
    return std::nullopt;
}

std::string_view EnvironmentName(Environment environment) noexcept
{
    return RowOf(environment).name;
}

double CrackWidthLimit(Environment environment) noexcept
{
    return RowOf(environment).crack_limit;
}

int DeflectionLimitDivisor(double span_mm) noexcept
{
    // The loop stops before the last band, whose span_limit of 0 is a placeholder and must not be
    // compared. A span of 7000 fails the strict first limit and takes 250; 9000 is included in the
    // second band and also takes 250; anything longer falls through to 300.
    for (std::size_t i = 0; i + 1 < DeflectionBands.size(); ++i) {
        const DeflectionBand& band = DeflectionBands[i];
        if (span_mm < band.span_limit || (band.limit_included && span_mm == band.span_limit)) {
            return band.divisor;
        }
    }
    return DeflectionBands.back().divisor;
}

std::string LimitBasisText()
{
    // The classes in runs of one crack limit: "一取 0.3 mm，二a、二b 取 0.2 mm".
    std::string crack = "环境类别";
    for (std::size_t i = 0; i < EnvironmentRows.size(); ++i) {
        const EnvironmentRow& row = EnvironmentRows[i];
        crack += row.name;
        // While the next class has the same limit, only the name and a "、" are written; the value
        // follows the last name of the run. 一 therefore closes its own run with 0.3, and 二a to 三b
        // share one 0.2.
        if (i + 1 < EnvironmentRows.size() && EnvironmentRows[i + 1].crack_limit == row.crack_limit) {
            crack += "、";
            continue;
        }
        // Chinese runs straight on after a Chinese name, a space after a Latin letter.
        crack += (static_cast<unsigned char>(row.name.back()) < 0x80 ? " 取 " : "取 ") + ShortestText(row.crack_limit) +
                 " mm";
        if (i + 1 < EnvironmentRows.size()) {
            crack += "，";
        }
    }
    const auto metres = [](double mm) { return ShortestText(mm / 1000) + " m"; };
    std::string deflection;
    for (std::size_t i = 0; i < DeflectionBands.size(); ++i) {
        const DeflectionBand& band = DeflectionBands[i];
        std::string range;
        if (i > 0) {
            const DeflectionBand& before = DeflectionBands[i - 1];
            // The lower bound is the complement of the previous band's upper bound, so a boundary
            // span belongs to one band only. The present bands read "l0 < 7 m", "7 m ≤ l0 ≤ 9 m"
            // and "l0 > 9 m"; the last carries its bound after l0 instead of before it.
            range = i + 1 < DeflectionBands.size() ? metres(before.span_limit) + (before.limit_included ? " < " : " ≤ ")
                                                   : "";
        }
        range += "l0";
        if (i + 1 < DeflectionBands.size()) {
            range += (band.limit_included ? " ≤ " : " < ") + metres(band.span_limit);
        } else if (i > 0) {
            range +=
                (DeflectionBands[i - 1].limit_included ? " > " : " ≥ ") + metres(DeflectionBands[i - 1].span_limit);
        }
        deflection += (i > 0 ? "，" : "") + range + " 取 l0/" + std::to_string(band.divisor);
    }
    return "限值依据：最大裂缝宽度限值 w_lim 按《混凝土结构设计规范》GB 50010 表 3.4.5（钢筋混凝土构件：" + crack +
           "）；挠度限值 f_lim 按同规范表 3.4.3 受弯构件（" + deflection + "）。给定限值时按给定值。";
}

double DeflectionLimitForSpan(double span_mm) noexcept
{
    return span_mm / DeflectionLimitDivisor(span_mm);
}

// The inputs are read in a fixed order and the first bad one throws, so when several are wrong
// only the earliest is reported.
CheckSettings ReadCheckSettings(const CheckTexts& texts)
{
    CheckSettings settings;
    settings.design_moment = ReadNonNegative(texts, CheckInput::DesignMoment);
    settings.design_shear = ReadNonNegative(texts, CheckInput::DesignShear);
    // An absent or empty class keeps the default One and leaves environment_given false, so an
    // assumed class can be told from a typed one.
    if (const auto& given = texts.Given(CheckInput::Environment); given && !given->empty()) {
        const auto environment = ParseEnvironment(*given);
        if (!environment) {
            throw ProblemError(CheckProblem(ProblemKind::Environment, CheckInput::Environment, *given));
        }
        settings.environment = *environment;
        settings.environment_given = true;
    }
    settings.crack_limit = ReadPositive(texts, CheckInput::CrackLimit);
    settings.deflection_limit = ReadPositive(texts, CheckInput::DeflectionLimit);
    return settings;
}

double CrackLimitUsed(const CheckSettings& settings) noexcept
{
    return settings.crack_limit.value_or(CrackWidthLimit(settings.environment));
}

// value_or evaluates its argument even when a limit was typed, which is harmless because the span
// formula only computes a number.
double DeflectionLimitUsed(const CheckSettings& settings, double span_mm) noexcept
{
    return settings.deflection_limit.value_or(DeflectionLimitForSpan(span_mm));
}

// Builds the lines first, in the order of CheckTable, and derives the verdict from them
// afterwards. Actions that were not given add no line, while a requested serviceability run adds
// both of its lines even if it produced no results.
CheckReport EvaluateChecks(const CheckSettings& settings, const CheckedBeam& beam)
{
    CheckReport report;
    report.misfit = beam.misfit;
    if (settings.design_moment) {
        report.lines.push_back(CapacityCheck(Check::Bending, *settings.design_moment, beam.outcome, Result::Bending));
    }
    if (settings.design_shear) {
        report.lines.push_back(CapacityCheck(Check::Shear, *settings.design_shear, beam.outcome, Result::Shear));
    }
    if (beam.serviceability_requested) {
        report.lines.push_back(LimitCheck(Check::Crack, beam.outcome, Result::Crack, CrackLimitUsed(settings)));
        // A typed limit wins over the span. With neither, the limit stays empty and LimitCheck
        // reports NoValue; with a stored span of 8000 mm and no typed limit it is 8000 / 250 = 32
        // mm.
        const std::optional<double> limit = settings.deflection_limit || !beam.span_mm
                                                ? settings.deflection_limit
                                                : std::optional(DeflectionLimitForSpan(*beam.span_mm));
        report.lines.push_back(LimitCheck(Check::Deflection, beam.outcome, Result::Deflection, limit));
    }

    // A section that cannot exist has no verdict, even with nothing to check.
    if (report.misfit) {
        // The values stay for the reader; no ratio compares them.
        const std::string reason = MisfitChinese(*report.misfit);
        // This overrides whatever Compare decided, including ratios already formed and reasons
        // already set, so that each line gives the misfit as its reason.
        for (CheckLine& line : report.lines) {
            line.ratio.reset();
            line.state = CheckState::NotApplicable;
            line.reason = reason;
        }
        report.verdict = Verdict::NotApplicable;
        return report;
    }

    // A check that is exceeded decides the verdict even when another has no
    // value: the beam fails either way.
    bool exceeded = false;
    bool no_value = false;
    for (const CheckLine& line : report.lines) {
        exceeded = exceeded || line.state == CheckState::Exceeded;
        no_value = no_value || line.state == CheckState::NoValue;
    }
    if (exceeded) {
        report.verdict = Verdict::NotSatisfied;
    } else if (no_value) {
        // With no lines at all neither flag is set and the verdict keeps its initial
        // NothingToCheck.
        report.verdict = Verdict::CannotCheck;
    } else if (!report.lines.empty()) {
        report.verdict = Verdict::Satisfied;
    }
    return report;
}

std::string CheckReport::VerdictLine() const
{
    switch (verdict) {
        case Verdict::Satisfied:
            return "满足";
        case Verdict::NothingToCheck:
            return "无验算项";
        case Verdict::NotApplicable:
            // misfit is dereferenced without a test: EvaluateChecks sets this verdict only when
            // misfit holds a value, and code that fills a report by hand must do the same.
            return "不适用 " + MisfitEnglish(*misfit);
        case Verdict::NotSatisfied:
        case Verdict::CannotCheck:
            break;
    }
    // Both lists can appear, since an exceeded check does not hide one without a value: "不满足
    // bending; 无法验算 deflection".
    std::string line;
    if (const std::string failing = Names(*this, CheckState::Exceeded, false); !failing.empty()) {
        line = "不满足" + failing;
    }
    if (const std::string unchecked = Names(*this, CheckState::NoValue, false); !unchecked.empty()) {
        line += line.empty() ? "" : "; ";
        line += "无法验算" + unchecked;
    }
    return line;
}

// Unlike the conclusion, this form leaves out the reasons and lists captions only, for example
// "不满足：受弯承载力；无法验算：挠度".
std::string CheckReport::VerdictText() const
{
    switch (verdict) {
        case Verdict::Satisfied:
            return "满足";
        case Verdict::NothingToCheck:
            return "无验算项";
        case Verdict::NotApplicable:
            return "不适用：" + MisfitChinese(*misfit);
        case Verdict::NotSatisfied:
        case Verdict::CannotCheck:
            break;
    }
    std::string text;
    if (const std::string failing = Captions(*this, CheckState::Exceeded); !failing.empty()) {
        text = "不满足：" + failing;
    }
    if (const std::string unchecked = Captions(*this, CheckState::NoValue); !unchecked.empty()) {
        text += text.empty() ? "" : "；";
        text += "无法验算：" + unchecked;
    }
    return text;
}

std::string CheckReport::Conclusion() const
{
    switch (verdict) {
        case Verdict::Satisfied:
            return "结论：各项验算均满足要求。";
        case Verdict::NothingToCheck:
            return "结论：未给出设计内力，也未进行正常使用验算，无验算项。";
        case Verdict::NotApplicable:
            return "结论：" + MisfitChinese(*misfit) + "，截面不能成立，各项验算均不适用。";
        case Verdict::NotSatisfied:
        case Verdict::CannotCheck:
            break;
    }
    std::string text = "结论：";
    if (const std::string failing = Names(*this, CheckState::Exceeded, true); !failing.empty()) {
        text += failing + "不满足要求";
    }
    if (const std::string unchecked = Names(*this, CheckState::NoValue, true); !unchecked.empty()) {
        // The text already holds its opening words, so its length, not emptiness, shows whether
        // failing checks were written and a "；" is needed.
        text += text.size() > std::string_view("结论：").size() ? "；" : "";
        text += unchecked + "无法验算";
    }
    return text + "。";
}

// Rounding affects the text only; the state was decided on the full ratio, so a ratio slightly
// above 1 can print as 1.000 and still be exceeded.
std::string FormatRatio(double ratio)
{
    std::string text = FixedDecimalText(ratio, 3);
    if (const auto point = text.find('.'); point != std::string::npos) {
        // The separator may take several bytes, hence a string replacement of the point and not a
        // character assignment. With a comma, "0.750" becomes "0,750".
        text.replace(point, 1, DecimalSeparator());
    }
    return text;
}

}  // namespace srcbeam
