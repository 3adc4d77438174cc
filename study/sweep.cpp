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

std::string Quoted(std::string_view text)
{
    return "'" + std::string(text) + "'";
}

std::string KeyOf(Input input)
{
    return std::string(Describe(input).key);
}

std::string CaptionOf(Input input)
{
    return std::string(Describe(input).caption);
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

Ext RequireNumber(Input input, std::string_view text, std::string_view role, std::string_view chineseRole)
{
    if (const auto number = NumberOf(text)) {
        return *number;
    }
    throw SweepError(Quoted(text) + " is not a number (" + std::string(role) + " of " + KeyOf(input) + ")",
                     CaptionOf(input) + "的" + std::string(chineseRole) + " " + Quoted(text) + " 不是数值");
}

void RequireCount(Input input, double count)
{
    if (count > MaxPoints) {
        const std::string counted = std::to_string(static_cast<unsigned long long>(count));
        throw SweepError(KeyOf(input) + " would take " + counted + " values, more than " + std::to_string(MaxPoints),
                         "取值点数 " + counted + " 超过上限 " + std::to_string(MaxPoints));
    }
}

std::int32_t RequireGradePosition(std::string_view text)
{
    if (const auto position = ConcreteGradePositionOf(text)) {
        if (*position >= 0 && static_cast<std::size_t>(*position) < ConcreteGrades.size()) {
            return *position;
        }
    }
    throw SweepError("concrete must be one of " + ConcreteGradeNameList() + ", not " + Quoted(text),
                     "混凝土强度等级应为 " + ConcreteGradeNameList() + " 之一，而不是 " + Quoted(text));
}

Sweep ConcreteRange(std::string_view from, std::string_view to, std::string_view step)
{
    const std::int32_t first = RequireGradePosition(from);
    const std::int32_t last = RequireGradePosition(to);
    std::int32_t stride = last >= first ? 1 : -1;
    if (!step.empty()) {
        const auto read = NumberOf(step);
        const double number = read ? read->ToDouble() : std::nan("");
        if (!(number == std::trunc(number) && std::fabs(number) <= 100.0)) {
            throw SweepError("the step of concrete counts grades and must be a whole number, not " + Quoted(step),
                             "混凝土强度等级的步长是等级个数，应为整数，而不是 " + Quoted(step));
        }
        stride = static_cast<std::int32_t>(number);
    }
    if (stride == 0) {
        throw SweepError("the step of concrete must not be 0", "步长不能为 0");
    }
    if ((last - first) * stride < 0) {
        throw SweepError(
            "a step of " + std::string(step) + " never reaches " + std::string(to) + " from " + std::string(from),
            "步长的方向与从起点到终点的方向相反");
    }
    Sweep sweep{Input::ConcreteGrade, true, {}, false};
    for (std::int32_t position = first; stride > 0 ? position <= last : position >= last; position += stride) {
        const double x = static_cast<double>(sweep.values.size());
        sweep.values.push_back({std::string(ConcreteGrades[static_cast<std::size_t>(position)].name), x});
    }
    return sweep;
}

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

bool CanVaryAsRange(Input input) noexcept
{
    return Describe(input).kind != InputKind::SteelGrade;
}

std::string_view ListSeparator()
{
    return DecimalSeparator() == "," ? ";" : ",";
}

std::string ShortestText(double value)
{
    const auto withSeparator = [](std::string text) {
        if (const auto point = text.find('.'); point != std::string::npos) {
            text.replace(point, 1, DecimalSeparator());
        }
        return text;
    };
    std::string text = withSeparator(ShortestDoubleText(value));
    // The field reader rounds twice (to extended, then to double), which can
    // miss the double that the shortest correctly rounded text names; then
    // more digits are taken until it reads back.
    const auto readBack = [](const std::string& candidate) {
        const auto number = NumberOf(candidate);
        return number ? std::optional<double>(number->ToDouble()) : std::nullopt;
    };
    for (int precision = 1; readBack(text) != value && precision <= 21; ++precision) {
        text = withSeparator(GeneralDoubleText(value, precision));
    }
    return text;
}

Sweep MakeRange(Input input, std::string_view from, std::string_view to, std::string_view step)
{
    const InputInfo& info = Describe(input);
    if (info.kind == InputKind::SteelGrade) {
        throw SweepError(KeyOf(input) + " takes no range; give a list of values such as " + KeyOf(input) + "=Q235" +
                             std::string(ListSeparator()) + "Q345",
                         CaptionOf(input) + "不能按范围取值，请给出取值列表");
    }
    if (info.kind == InputKind::ConcreteGrade) {
        return ConcreteRange(from, to, step);
    }
    const Ext first = RequireNumber(input, from, "FROM", "起点");
    const Ext last = RequireNumber(input, to, "TO", "终点");
    const Ext stride = RequireNumber(input, step, "STEP", "步长");
    if (stride == Ext(0)) {
        throw SweepError("the step of " + KeyOf(input) + " must not be 0", "步长不能为 0");
    }
    // Steps from FROM to TO, with a little slack so that a TO reached only
    // up to rounding (0.1:1:0.1) still counts.
    const double steps = ((last - first) / stride).ToDouble();
    if (steps < -1e-9) {
        throw SweepError(
            "a step of " + std::string(step) + " never reaches " + std::string(to) + " from " + std::string(from),
            "步长的方向与从起点到终点的方向相反");
    }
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
        if (i + 1 == count && std::fabs((value - last).ToDouble()) <= 1e-9 * std::fabs(stride.ToDouble())) {
            value = last;
        }
        const double rounded = value.ToDouble();
        if (!std::isfinite(rounded)) {
            throw SweepError("the range of " + KeyOf(input) + " leaves the range of numbers", "取值超出数值范围");
        }
        sweep.values.push_back({ShortestText(rounded), rounded});
    }
    return sweep;
}

Sweep MakeList(Input input, const std::vector<std::string>& texts)
{
    if (texts.empty()) {
        throw SweepError("no values given for " + KeyOf(input), "没有给出取值");
    }
    RequireCount(input, static_cast<double>(texts.size()));
    const InputKind kind = Describe(input).kind;
    Sweep sweep{input, kind != InputKind::Number, {}, false};
    for (const std::string& text : texts) {
        double x = static_cast<double>(sweep.values.size());
        if (kind == InputKind::Number) {
            x = RequireNumber(input, text, "a value", "取值").ToDouble();
        } else if (kind == InputKind::ConcreteGrade) {
            RequireGradePosition(text);
        } else {
            bool known = false;
            for (std::string_view grade : SteelGrades) {
                known = known || grade == text;
            }
            if (!known) {
                throw SweepError("steel must be Q235 or Q345, not " + Quoted(text),
                                 "型钢钢号应为 Q235 或 Q345，而不是 " + Quoted(text));
            }
        }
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
    std::vector<bool> chosen(table.size(), false);
    for (const std::string& text : texts) {
        if (const auto series = sections::FindSeries(text)) {
            for (std::size_t i = 0; i < table.size(); ++i) {
                chosen[i] = chosen[i] || table[i].series == *series;
            }
            continue;
        }
        try {
            chosen[static_cast<std::size_t>(&sections::FindSection(text) - table.data())] = true;
        } catch (const sections::SectionError& error) {
            throw SweepError(error.what(), error.Chinese());
        }
    }
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (chosen[i]) {
            order.push_back(i);
        }
    }
    if (order.empty()) {
        throw SweepError("no values given for section", "没有给出取值");
    }
    std::stable_sort(order.begin(), order.end(),
                     [&table](std::size_t left, std::size_t right) { return table[left].mass < table[right].mass; });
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
        throw SweepError("--sweep needs KEY=FROM:TO:STEP or KEY=V1" + std::string(ListSeparator()) + "V2...",
                         "参数分析需要 键=起点:终点:步长");
    }
    const std::string_view key = spec.substr(0, equals);
    if (key == sections::SectionKey) {
        const std::string_view values = spec.substr(equals + 1);
        if (values.find(':') != std::string_view::npos) {
            throw SweepError("section takes a list of sections or a series such as section=HN, not a range",
                             "型钢截面不能按范围取值，请给出截面列表或系列代号（如 HN）");
        }
        return MakeSectionList(Split(values, ListSeparator()));
    }
    const auto input = FindInput(key);
    if (!input) {
        throw SweepError("unknown key " + Quoted(key), "未知的输入 " + Quoted(key));
    }
    const std::string_view values = spec.substr(equals + 1);
    if (values.find(':') == std::string_view::npos) {
        return MakeList(*input, Split(values, ListSeparator()));
    }
    const std::vector<std::string> parts = Split(values, ":");
    const bool stepOptional = Describe(*input).kind == InputKind::ConcreteGrade;
    if (parts.size() > 3 || (parts.size() < 3 && !(stepOptional && parts.size() == 2))) {
        throw SweepError("the range of " + std::string(key) + " must be FROM:TO:STEP, not " + Quoted(values),
                         "范围应写作 起点:终点:步长");
    }
    return MakeRange(*input, parts[0], parts[1], parts.size() == 3 ? parts[2] : std::string_view{});
}

}  // namespace srcbeam::study
