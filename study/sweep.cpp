/*
 * Turns a request for varied values into a Sweep, whose texts go to the calculation and whose
 * numbers place the points on the chart. ParseSweep splits a written spec and hands it to
 * MakeSectionList, MakeList or MakeRange, which can also be called directly; MakeRange passes
 * concrete grades on to ConcreteRange. A refusal is thrown as a SweepError carrying the facts of
 * the problem, so the caller gets a whole Sweep or none. The current decimal separator decides
 * which character parts the values of a list.
 */
#include "study/sweep.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "calc/decimal_separator.h"
#include "calc/errors.h"
#include "calc/extended.h"
#include "calc/materials.h"
#include "calc/numeric_field.h"
#include "calc/portable_std.h"
#include "sections/designation.h"
#include "sections/section_inputs.h"

namespace srcbeam::study {
namespace {

// For problems told by their kind, input and offending text alone; those with more facts fill a
// SweepProblem themselves. Being noreturn, it can end a function that must return a value, as in
// RequireGradePosition.
[[noreturn]] void Refuse(SweepProblemKind kind, std::optional<Input> input, std::string_view found = {})
{
    SweepProblem problem;
    problem.kind = kind;
    problem.input = input;
    problem.found = found;
    throw SweepError(std::move(problem));
}

// The number as the calculation reads it, before it is stored as a double;
// none for a text that is not a number or too large to store.
std::optional<Ext> NumberOf(std::string_view text)
{
    try {
        const Ext value = ReadNumericField(text);
        if (!std::isfinite(value.ToDouble())) {
            return std::nullopt;
        }
        return value;
    } catch (const EConvertError&) {
        return std::nullopt;
    }
}

// The part records whether FROM, TO, STEP or a list value was unreadable, which the input alone
// would not tell.
Ext RequireNumber(Input input, std::string_view text, RangePart part)
{
    if (const auto number = NumberOf(text)) {
        return *number;
    }
    SweepProblem problem;
    problem.kind = SweepProblemKind::NotANumber;
    problem.input = input;
    problem.part = part;
    problem.found = text;
    throw SweepError(std::move(problem));
}

// Takes a double so that a count too large for an integer type can still be compared. The caller
// must keep it within unsigned long long, as the cast below needs; exactly MaxPoints values are
// accepted.
void RequireCount(Input input, double count)
{
    if (count > MaxPoints) {
        SweepProblem problem;
        problem.kind = SweepProblemKind::TooManyValues;
        problem.input = input;
        problem.count = static_cast<unsigned long long>(count);
        throw SweepError(std::move(problem));
    }
}

[[noreturn]] void RefuseDirection(Input input, std::string_view from, std::string_view to, std::string_view step)
{
    SweepProblem problem;
    problem.kind = SweepProblemKind::WrongDirection;
    problem.input = input;
    problem.from = from;
    problem.to = to;
    problem.step = step;
    throw SweepError(std::move(problem));
}

// The bounds test here is what lets ConcreteRange index ConcreteGrades without checking again.
std::int32_t RequireGradePosition(std::string_view text)
{
    if (const auto position = ConcreteGradePositionOf(text)) {
        if (*position >= 0 && static_cast<std::size_t>(*position) < ConcreteGrades.size()) {
            return *position;
        }
    }
    Refuse(SweepProblemKind::NotAGrade, Input::ConcreteGrade, text);
}

Sweep ConcreteRange(std::string_view from, std::string_view to, std::string_view step)
{
    const std::int32_t first = RequireGradePosition(from);
    const std::int32_t last = RequireGradePosition(to);
    // With no step given the direction follows the ends, so a range from a later grade to an
    // earlier one runs downwards.
    std::int32_t stride = last >= first ? 1 : -1;
    if (!step.empty()) {
        const auto read = NumberOf(step);
        const double number = read ? read->ToDouble() : std::nan("");
        // An unreadable step arrives as NaN, which equals nothing, so this one negated test
        // refuses it together with fractions such as 1.5. The limit of 100 keeps the cast to an
        // integer in range.
        if (!(number == std::trunc(number) && std::fabs(number) <= 100.0)) {
            Refuse(SweepProblemKind::GradeStepNotWhole, Input::ConcreteGrade, step);
        }
        stride = static_cast<std::int32_t>(number);
    }
    // Must come before the direction test, which a zero stride would pass; the loop below would
    // then not advance.
    if (stride == 0) {
        Refuse(SweepProblemKind::ZeroStep, Input::ConcreteGrade);
    }
    // The product is negative when the stride leads away from TO: positions 4 to 1 with stride 1
    // give -3. Equal ends give 0 and a sweep of one grade.
    if ((last - first) * stride < 0) {
        RefuseDirection(Input::ConcreteGrade, from, to, step);
    }
    Sweep sweep{Input::ConcreteGrade, true, {}, false};
    // TO is included only when the stride lands on it: positions 0 to 5 by 2 give 0, 2 and 4.
    for (std::int32_t position = first; stride > 0 ? position <= last : position >= last; position += stride) {
        // The place among the chosen grades, not in the whole grade table, so the points are
        // evenly spaced whatever the stride.
        const double x = static_cast<double>(sweep.values.size());
        sweep.values.push_back({std::string(ConcreteGrades[static_cast<std::size_t>(position)].name), x});
    }
    return sweep;
}

// Empty pieces are kept: an empty text gives one empty part, and a doubled separator gives an
// empty part between its neighbours. The separator must not be empty, or the search would never
// move on.
std::vector<std::string> Split(std::string_view text, std::string_view separator)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        parts.emplace_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) {
            return parts;
        }
        start = end + separator.size();
    }
}

}  // namespace

// Matches the refusal at the top of MakeRange; the two must change together.
bool CanVaryAsRange(Input input) noexcept
{
    return Describe(input).kind != InputKind::SteelGrade;
}

std::string_view ListSeparator()
{
    return DecimalSeparator() == "," ? ";" : ",";
}

Sweep MakeRange(Input input, std::string_view from, std::string_view to, std::string_view step)
{
    const InputInfo& info = Describe(input);
    if (info.kind == InputKind::SteelGrade) {
        SweepProblem problem;
        problem.kind = SweepProblemKind::NoRange;
        problem.input = input;
        problem.listSeparator = ListSeparator();
        throw SweepError(std::move(problem));
    }
    if (info.kind == InputKind::ConcreteGrade) {
        return ConcreteRange(from, to, step);
    }
    const Ext first = RequireNumber(input, from, RangePart::From);
    const Ext last = RequireNumber(input, to, RangePart::To);
    const Ext stride = RequireNumber(input, step, RangePart::Step);
    // Refused before the division below.
    if (stride == Ext(0)) {
        Refuse(SweepProblemKind::ZeroStep, input);
    }
    // Steps from FROM to TO, with a little slack so that a TO reached only
    // up to rounding (0.1:1:0.1) still counts.
    const double steps = ((last - first) / stride).ToDouble();
    // 10:1:1 gives -9 and is refused. The slack lets through a FROM and TO that differ only by
    // rounding.
    if (steps < -1e-9) {
        RefuseDirection(input, from, to, step);
    }
    // The added 1 counts FROM itself: 0:10:3 gives 3.33 steps, so 4 values, 0, 3, 6 and 9. The max
    // turns a tiny negative into a single value.
    const double exactCount = std::floor(std::max(steps, 0.0) + 1e-9) + 1;
    // Checked before it becomes an integer: 1:1E300:1 has no count that fits.
    RequireCount(input, std::min(exactCount, 1e18));
    const auto count = static_cast<std::size_t>(exactCount);

    Sweep sweep{input, false, {}, false};
    sweep.values.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        // Each value from FROM and its own multiple of STEP, at extended
        // precision and rounded once: 0.1:1:0.1 gives 0.3, not the
        // 0.30000000000000004 of repeated double additions.
        Ext value = first + Ext::OfUnsigned(i) * stride;
        // Snaps the last value to TO only when it is there up to rounding. In 0:10:3 the last
        // value stays 9.
        if (i + 1 == count && std::fabs((value - last).ToDouble()) <= 1e-9 * std::fabs(stride.ToDouble())) {
            value = last;
        }
        const double rounded = value.ToDouble();
        if (!std::isfinite(rounded)) {
            Refuse(SweepProblemKind::LeavesNumbers, input);
        }
        // Text and position come from the same rounded double, so the point is drawn at the value
        // that is calculated.
        sweep.values.push_back({ShortestText(rounded), rounded});
    }
    return sweep;
}

Sweep MakeList(Input input, const std::vector<std::string>& texts)
{
    if (texts.empty()) {
        Refuse(SweepProblemKind::NoValues, input);
    }
    RequireCount(input, static_cast<double>(texts.size()));
    const InputKind kind = Describe(input).kind;
    Sweep sweep{input, kind != InputKind::Number, {}, false};
    for (const std::string& text : texts) {
        // Grades keep this running index 0, 1, 2… as their position; a number replaces it with its
        // own value.
        double x = static_cast<double>(sweep.values.size());
        if (kind == InputKind::Number) {
            x = RequireNumber(input, text, RangePart::Value).ToDouble();
        } else if (kind == InputKind::ConcreteGrade) {
            // Called only for its refusal; the position in the grade table is not used.
            RequireGradePosition(text);
        } else {
            bool known = false;
            for (std::string_view grade : SteelGrades) {
                known = known || grade == text;
            }
            if (!known) {
                Refuse(SweepProblemKind::NotASteelGrade, input, text);
            }
        }
        // The text is passed on as given, not rewritten from the number read, and repeated values
        // stay repeated.
        sweep.values.push_back({text, x});
    }
    return sweep;
}

std::string_view VariedKey(const Sweep& sweep) noexcept
{
    return sweep.sections ? sections::SectionKey : Describe(sweep.input).key;
}

std::string_view VariedCaption(const Sweep& sweep) noexcept
{
    return sweep.sections ? "型钢截面" : Describe(sweep.input).caption;
}

Sweep MakeSectionList(const std::vector<std::string>& texts)
{
    const auto table = sections::SectionTable();
    // One flag for each table row, so a section named twice, or both by itself and through its
    // series, appears once.
    std::vector<bool> chosen(table.size(), false);
    for (const std::string& text : texts) {
        if (const auto series = sections::FindSeries(text)) {
            for (std::size_t i = 0; i < table.size(); ++i) {
                chosen[i] = chosen[i] || table[i].series == *series;
            }
            continue;
        }
        try {
            // The row index comes from pointer distance, which holds only while FindSection
            // returns a reference into this same table.
            chosen[static_cast<std::size_t>(&sections::FindSection(text) - table.data())] = true;
        } catch (const sections::SectionError& error) {
            SweepProblem problem;
            problem.kind = SweepProblemKind::Section;
            problem.found = text;
            problem.reason = error.what();
            problem.chineseReason = error.Chinese();
            throw SweepError(std::move(problem));
        }
    }
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (chosen[i]) {
            order.push_back(i);
        }
    }
    if (order.empty()) {
        Refuse(SweepProblemKind::NoValues, std::nullopt);
    }
    // The indices were gathered in rising order, so a stable sort is enough to keep equally heavy
    // sections in table order.
    std::stable_sort(order.begin(), order.end(),
                     [&table](std::size_t left, std::size_t right) { return table[left].mass < table[right].mass; });
    // The mass is a true number on the axis, so the sweep is not categorical even though its texts
    // are names.
    Sweep sweep{Input::SteelDepth, false, {}, true};
    for (const std::size_t i : order) {
        sweep.values.push_back({std::string(table[i].designation), table[i].mass});
    }
    return sweep;
}

Sweep ParseSweep(std::string_view spec)
{
    const auto equals = spec.find('=');
    if (equals == std::string_view::npos) {
        SweepProblem problem;
        problem.kind = SweepProblemKind::NotKeyValues;
        problem.listSeparator = ListSeparator();
        throw SweepError(std::move(problem));
    }
    const std::string_view key = spec.substr(0, equals);
    // Tested before FindInput, because a section stands for several inputs at once and takes only
    // a list.
    if (key == sections::SectionKey) {
        const std::string_view values = spec.substr(equals + 1);
        if (values.find(':') != std::string_view::npos) {
            Refuse(SweepProblemKind::SectionRange, std::nullopt, values);
        }
        return MakeSectionList(Split(values, ListSeparator()));
    }
    const auto input = FindInput(key);
    if (!input) {
        Refuse(SweepProblemKind::UnknownKey, std::nullopt, key);
    }
    const std::string_view values = spec.substr(equals + 1);
    // A colon anywhere in the values makes them a range; without one they are a list, even of a
    // single value.
    if (values.find(':') == std::string_view::npos) {
        return MakeList(*input, Split(values, ListSeparator()));
    }
    const std::vector<std::string> parts = Split(values, ":");
    // The concrete grade and the bar counts step one at a time unless told
    // otherwise (concrete=C20:C35, bottom-count=2:8).
    const bool counts = *input == Input::TopBarCount || *input == Input::BottomBarCount;
    const bool stepOptional = Describe(*input).kind == InputKind::ConcreteGrade || counts;
    // Two parts pass for concrete=C20:C35 but not for an input whose step is required; four or
    // more never pass.
    if (parts.size() > 3 || (parts.size() < 3 && !(stepOptional && parts.size() == 2))) {
        Refuse(SweepProblemKind::RangeForm, input, values);
    }
    // An empty step lets ConcreteRange choose the direction, while the counts get a fixed 1:
    // bottom-count=8:2 is refused as the wrong direction unless a negative step is given.
    const std::string_view defaultStep = counts ? "1" : "";
    return MakeRange(*input, parts[0], parts[1], parts.size() == 3 ? std::string_view(parts[2]) : defaultStep);
}

}  // namespace srcbeam::study
