#pragma once
// Design checks of a calculated beam against the design actions and the
// serviceability limits: M/Mu, V/Vu, w/w_lim and f/f_lim, and one verdict.
// Plain double arithmetic: these ratios are a reading aid for the engineer,
// not part of the calculation whose digits the windows show.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/beam_run.h"
#include "calc/section_fit.h"

namespace srcbeam {

// The inputs of the checks, beside the inputs of the calculation.
enum class CheckInput { DesignMoment, DesignShear, Environment, CrackLimit, DeflectionLimit };

struct CheckInputInfo {
    CheckInput input;
    std::string_view key;          // command key, CSV column
    std::string_view symbol;       // as on the calculation sheet
    std::string_view unit;         // as typed; empty for the environment class
    std::string_view defaultText;  // used when absent; empty means "not given"
    std::string_view description;  // English, for --help and the manual page
    std::string_view caption;      // Chinese, for the calculation sheet and dialogs
};

inline constexpr std::array CheckInputTable{
    CheckInputInfo{CheckInput::DesignMoment, "design-moment", "M", "kN.m", "",
                   "design bending moment; checks M/Mu when given", "弯矩设计值"},
    CheckInputInfo{CheckInput::DesignShear, "design-shear", "V", "kN", "", "design shear force; checks V/Vu when given",
                   "剪力设计值"},
    CheckInputInfo{CheckInput::Environment, "environment", "", "", "一",
                   "environment class 一, 二a, 二b, 三a, 三b (or 1, 2a, 2b, 3a, 3b): gives w_lim", "环境类别"},
    CheckInputInfo{CheckInput::CrackLimit, "crack-limit", "w_lim", "mm", "",
                   "crack width limit, in place of the environment class's", "裂缝宽度限值"},
    CheckInputInfo{CheckInput::DeflectionLimit, "deflection-limit", "f_lim", "mm", "",
                   "deflection limit, in place of l0/200, l0/250 or l0/300 by span", "挠度限值"},
};

inline constexpr std::size_t CheckInputCount = CheckInputTable.size();
static_assert(CheckInputCount == static_cast<std::size_t>(CheckInput::DeflectionLimit) + 1, "one row per input");

[[nodiscard]] constexpr const CheckInputInfo& Describe(CheckInput input) noexcept
{
    return CheckInputTable[static_cast<std::size_t>(input)];
}

[[nodiscard]] constexpr std::size_t Index(CheckInput input) noexcept
{
    return static_cast<std::size_t>(input);
}

[[nodiscard]] constexpr std::optional<CheckInput> FindCheckInput(std::string_view key) noexcept
{
    return FindRowByKey(CheckInputTable, &CheckInputInfo::input, key);
}

// Environment classes for the crack width limit.
enum class Environment { One, TwoA, TwoB, ThreeA, ThreeB };

// 一, 二a, 二b, 三a, 三b, or 1, 2a, 2b, 3a, 3b; nothing else.
[[nodiscard]] std::optional<Environment> ParseEnvironment(std::string_view text) noexcept;
// The Chinese name: 一, 二a, ...
[[nodiscard]] std::string_view EnvironmentName(Environment environment) noexcept;

// w_lim in mm: 0.3 in class 一, 0.2 in the others.
[[nodiscard]] double CrackWidthLimit(Environment environment) noexcept;

// f_lim for a floor or roof member of span l0 is l0 / divisor, the divisor
// by span band: spans below the band's limit, or up to and including it,
// take its divisor; the last band has no limit.
struct DeflectionBand {
    double span_limit;  // mm
    bool limit_included;
    int divisor;
};
inline constexpr std::array DeflectionBands{
    DeflectionBand{7000, false, 200},
    DeflectionBand{9000, true, 250},
    DeflectionBand{0, false, 300},
};

// f_lim in mm for a span l0 in mm: l0/200 below 7 m, l0/250 from 7 m to 9 m
// inclusive, l0/300 above 9 m.
[[nodiscard]] double DeflectionLimitForSpan(double span_mm) noexcept;
// The divisor the span takes: 200, 250 or 300.
[[nodiscard]] int DeflectionLimitDivisor(double span_mm) noexcept;

// Where the limits come from and the values each class and span band takes,
// in one sentence for the sheet's basis.
[[nodiscard]] std::string LimitBasisText();

// The check inputs as texts, as typed or read from a command line or a CSV row.
class CheckTexts {
public:
    [[nodiscard]] bool Has(CheckInput input) const { return texts_[Index(input)].has_value(); }
    [[nodiscard]] const std::optional<std::string>& Given(CheckInput input) const { return texts_[Index(input)]; }
    void Set(CheckInput input, std::string text) { texts_[Index(input)] = std::move(text); }
    void Clear(CheckInput input) { texts_[Index(input)].reset(); }

private:
    std::array<std::optional<std::string>, CheckInputCount> texts_;
};

// The check inputs as numbers. A limit not given comes from the environment
// class or the span.
struct CheckSettings {
    std::optional<double> design_moment;  // kN·m
    std::optional<double> design_shear;   // kN
    Environment environment = Environment::One;
    bool environment_given = false;          // false: class 一 assumed
    std::optional<double> crack_limit;       // mm
    std::optional<double> deflection_limit;  // mm
};

// Numbers are read by the numeric-field rules with the current decimal
// separator; an empty or absent text means "not given". Design actions must
// not be negative and typed limits must be positive. Raises ProblemError
// (calc/problem.h) naming the check input and its text.
[[nodiscard]] CheckSettings ReadCheckSettings(const CheckTexts& texts);

enum class Check { Bending, Shear, Crack, Deflection };

struct CheckInfo {
    Check check;
    std::string_view key;      // the ratio's output name and CSV column
    std::string_view name;     // names the check in the verdict line
    std::string_view caption;  // Chinese, for the calculation sheet
    std::string_view demand_symbol;
    std::string_view capacity_symbol;
    std::string_view unit;
};

inline constexpr std::array CheckTable{
    CheckInfo{Check::Bending, "bending-ratio", "bending", "受弯承载力", "M", "Mu", "kN.m"},
    CheckInfo{Check::Shear, "shear-ratio", "shear", "受剪承载力", "V", "Vu", "kN"},
    CheckInfo{Check::Crack, "crack-ratio", "crack", "裂缝宽度", "wmax", "w_lim", "mm"},
    CheckInfo{Check::Deflection, "deflection-ratio", "deflection", "挠度", "f", "f_lim", "mm"},
};

[[nodiscard]] constexpr const CheckInfo& Describe(Check check) noexcept
{
    return CheckTable[static_cast<std::size_t>(check)];
}

[[nodiscard]] constexpr std::optional<Check> FindCheck(std::string_view key) noexcept
{
    return FindRowByKey(CheckTable, &CheckInfo::check, key);
}

// NotApplicable: the section cannot exist, so no check of it means anything.
enum class CheckState { Satisfied, Exceeded, NoValue, NotApplicable };

// One check that applies: the demand against the capacity or limit.
struct CheckLine {
    Check check;
    std::optional<double> demand;    // M, V (given) or wmax, f (calculated)
    std::optional<double> capacity;  // Mu, Vu (calculated) or w_lim, f_lim
    std::optional<double> ratio;     // demand / capacity, when both have a value
    CheckState state = CheckState::NoValue;
    // Why a check has no value, in Chinese: the neutral-axis message, a
    // calculation error, a value that is not a finite positive number, or the
    // condition a section that cannot exist fails.
    std::string reason;
};

// NotApplicable is an answer like NotSatisfied, not a failure: the section
// given cannot exist, and the checks say nothing about it.
enum class Verdict { Satisfied, NotSatisfied, CannotCheck, NothingToCheck, NotApplicable };

struct CheckReport {
    std::vector<CheckLine> lines;  // in the order of CheckTable, only those that apply
    Verdict verdict = Verdict::NothingToCheck;
    // The condition the section fails, when it cannot exist.
    std::optional<SectionMisfit> misfit;

    // For the command and the batch: 满足, 不满足 NAME..., 无法验算 NAME...;
    // both lists when there are failures and checks without a value;
    // 不适用 and the condition in English when the section cannot exist.
    [[nodiscard]] std::string VerdictLine() const;
    // For the windows and the page: 满足, 不满足：CAPTIONS, 无法验算：CAPTIONS
    // (both, after "；", when there are both); 不适用： and the condition in
    // Chinese when the section cannot exist.
    [[nodiscard]] std::string VerdictText() const;
    // One Chinese sentence for the conclusion of the calculation sheet.
    [[nodiscard]] std::string Conclusion() const;
};

// Which calculations the checks look at. The serviceability checks apply
// whenever the serviceability run was asked for, so a run that stopped on the
// way leaves them without a value rather than dropping them.
struct CheckedBeam {
    const BeamOutcome& outcome;
    bool serviceability_requested = false;
    std::optional<double> span_mm;  // l0 as the serviceability run stored it, if it did
    // The condition the section fails (SectionMisfitOf): every check is then
    // not applicable, whatever the results.
    std::optional<SectionMisfit> misfit;
};

[[nodiscard]] CheckReport EvaluateChecks(const CheckSettings& settings, const CheckedBeam& beam);

// The limit the checks use: typed, or from the environment class or the span.
[[nodiscard]] double CrackLimitUsed(const CheckSettings& settings) noexcept;
[[nodiscard]] double DeflectionLimitUsed(const CheckSettings& settings, double span_mm) noexcept;

// A ratio with three decimals and the current decimal separator.
[[nodiscard]] std::string FormatRatio(double ratio);

}  // namespace srcbeam
