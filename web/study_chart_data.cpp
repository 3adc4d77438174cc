/*
 * Turns a study into the JSON that the page's charts are drawn from. StudyChartData sorts the
 * points by x into a list of indices, and ChartOf fills the curve, the check line, the gap markers
 * and the x array of a chart in that one order, so index i is the same point in all of them.
 * Within a chart the drawn values share one power of ten, found from the range of its finite
 * values. A missing value is carried as an empty optional and leaves as null.
 */
#include "web/study_chart_data.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>

#include "calc/portable_std.h"
#include "study/value_range.h"

namespace srcbeam::web {
namespace {

using nlohmann::json;

// "×10¹⁴": the factor of a scaled unit.
std::string PowerOfTen(int exponent)
{
    // Each superscript is several bytes in UTF-8, so the table holds strings and not characters.
    // The sign is added apart from the digits: -12 gives "×10⁻¹²".
    static constexpr std::string_view Digits[] = {"⁰", "¹", "²", "³", "⁴", "⁵", "⁶", "⁷", "⁸", "⁹"};
    std::string power;
    for (const char digit : std::to_string(std::abs(exponent))) {
        power += Digits[digit - '0'];
    }
    return "×10" + std::string(exponent < 0 ? "⁻" : "") + power;
}

std::string TitleOf(std::string_view caption, std::string_view symbol, std::string_view unit, int exponent = 0)
{
    std::string title(caption);
    if (!symbol.empty()) {
        title += ' ';
        title += symbol;
    }
    // The power goes in front of the unit inside the brackets: unit "mm" with exponent 3 gives
    // "(×10³ mm)". With neither unit nor exponent there are no brackets.
    std::string scaledUnit(unit);
    if (exponent != 0) {
        scaledUnit = PowerOfTen(exponent) + (scaledUnit.empty() ? "" : " " + scaledUnit);
    }
    if (!scaledUnit.empty()) {
        title += " (" + scaledUnit + ")";
    }
    return title;
}

json Number(std::optional<double> value)
{
    // JSON has no number for infinity or NaN, so they become null just as an absent value does.
    return value && std::isfinite(*value) ? json(*value) : json(nullptr);
}

json ChartOf(const study::Study& study, const std::vector<std::size_t>& order, Result result)
{
    // Two passes are needed: the raw values are gathered first, because the exponent that scales
    // them depends on the range of them all.
    const auto& points = study.Points();
    std::vector<std::optional<double>> curve(order.size());
    std::vector<std::optional<double>> checkLine(order.size());
    std::map<std::string, std::vector<bool>> gaps;  // reason, where
    study::ValueRange values;
    for (std::size_t i = 0; i < order.size(); ++i) {
        const study::StudyPoint& point = points[order[i]];
        const study::Reading reading = study::ReadResult(point, result);
        // A number that is not finite counts as a gap too, under whatever reason the reading
        // carries, even an empty one.
        if (reading.number && std::isfinite(*reading.number)) {
            curve[i] = reading.number;
            values.Include(*reading.number);
        } else {
            // A new reason starts with an empty vector, which the resize brings to full length; on
            // later hits the resize changes nothing.
            auto& where = gaps[reading.gap];
            where.resize(order.size(), false);
            where[i] = true;
        }
        // Read whether or not the curve has a number here, so the check line can run on across a
        // gap.
        if (const auto check = study::CheckValue(point, result); check && std::isfinite(*check)) {
            checkLine[i] = check;
            values.Include(*check);
        }
    }

    // Must be taken before values is overwritten with scaled numbers below. An exponent of 14
    // draws 2·10¹⁴ as 2.
    const int exponent = study::AxisScaleExponent(values);
    const double scale = std::pow(10.0, -exponent);
    // With no finite value at all the axis still needs a range, so it runs from 0 to 1 before
    // padding.
    if (values.Empty()) {
        values = {0.0, 1.0};
    } else {
        values = {values.low * scale, values.high * scale};
    }
    // A flat range has no height to take a share of, so it gets a tenth of its value and at least
    // 1: all at 500 gives 450 to 550, all at 0 gives -1 to 1. Otherwise 5% goes on each side: 100
    // to 300 gives 90 to 310.
    const double pad =
        values.low == values.high ? std::max(std::fabs(values.low) * 0.1, 1.0) : (values.high - values.low) * 0.05;
    const double low = values.low - pad;
    const ResultInfo& info = Describe(result);

    const auto scaled = [scale](const std::vector<std::optional<double>>& ys) {
        json out = json::array();
        for (const auto& y : ys) {
            out.push_back(Number(y ? std::optional<double>(*y * scale) : std::nullopt));
        }
        return out;
    };
    json series = json::array();
    series.push_back({{"kind", "curve"}, {"name", info.symbol}, {"y", scaled(curve)}});
    if (std::any_of(checkLine.begin(), checkLine.end(), [](const auto& y) { return y.has_value(); })) {
        // The dereference relies on CheckValue giving values only for a result that has a check.
        const CheckInfo& check = Describe(*study::CheckOf(result));
        const bool action = check.check == Check::Bending || check.check == Check::Shear;
        std::string name =
            action ? "设计值 " + std::string(check.demand_symbol) : "限值 " + std::string(check.capacity_symbol);
        const auto first =
            std::find_if(checkLine.begin(), checkLine.end(), [](const auto& y) { return y.has_value(); });
        // Gaps are passed over and the comparison is exact, so a line that differs at even one
        // point gets no value in its name.
        const bool constant =
            std::all_of(checkLine.begin(), checkLine.end(), [&](const auto& y) { return !y || *y == **first; });
        if (constant) {
            name += " = " + GeneralDoubleText(**first * scale, 6) + " " + std::string(check.unit);
        }
        series.push_back({{"kind", "check"}, {"name", name}, {"y", scaled(checkLine)}});
    }
    // Gaps sit on the bottom of the chart, one marker series per reason.
    for (const auto& [reason, where] : gaps) {
        // low is already scaled, so it does not go through scaled() again.
        json ys = json::array();
        for (const bool gap : where) {
            ys.push_back(gap ? json(low) : json(nullptr));
        }
        series.push_back(
            {{"kind", "gap"}, {"name", "无值：" + (reason.empty() ? std::string("未计算") : reason)}, {"y", ys}});
    }

    json x = json::array();
    for (const std::size_t i : order) {
        x.push_back(points[i].value.x);
    }
    // The star on the governing check's own chart, where its curve is at the
    // passing value: on every curve it would look like a crossing of the
    // design line where there is none.
    json star = nullptr;
    // The index counts in the study's own order, so it is used on points directly and not on
    // curve, which is in drawing order.
    if (const auto first = study.FirstSatisfied()) {
        const auto governing = study::GoverningCheck(study);
        const auto number = study::ReadResult(points[*first], result).number;
        // governing is tested first because two empty optionals compare equal: without it a result
        // with no check would match.
        if (governing && study::CheckOf(result) == governing && number) {
            star = Number(*number * scale);
        }
    }
    return {{"result", info.key},
            {"title", std::string(info.caption) + " — " + std::string(study::VariedCaption(study.Values()))},
            {"yTitle", TitleOf(info.caption, info.symbol, info.unit, exponent)},
            {"range", {low, values.high + pad}},
            {"x", x},
            {"series", series},
            {"star", star}};
}

}  // namespace

json StudyChartData(const study::Study& study)
{
    const study::Sweep& sweep = study.Values();
    const auto& points = study.Points();
    // Drawn from left to right, whatever order a list gave.
    std::vector<std::size_t> order(points.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Sorting indices leaves the study untouched, and equal x keep the study's order. Values 600,
    // 400, 500 give the order 1, 2, 0.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return points[a].value.x < points[b].value.x; });

    json labels = nullptr;
    if (sweep.categorical) {
        labels = json::array();
        // Taken from the sweep and not from the points, so a study stopped early still has a label
        // for each value.
        for (const study::SweepValue& value : sweep.values) {
            labels.push_back({{"x", value.x}, {"text", value.text}});
        }
    }
    json passing = nullptr;
    if (const auto first = study.FirstSatisfied()) {
        std::string name = (sweep.sections ? "最轻的满足截面 " : "最小满足值 ") + study::PassingValueText(study);
        if (const auto governing = study::GoverningCheck(study)) {
            name += "（" + std::string(Describe(*governing).caption) + "控制）";
        }
        passing = {{"x", points[*first].value.x}, {"name", name}};
    }
    json charts = json::array();
    if (!points.empty()) {
        for (const Result result : study.Results()) {
            charts.push_back(ChartOf(study, order, result));
        }
    }
    const InputInfo& varied = Describe(sweep.input);
    return {{"xTitle",
             sweep.sections ? std::string("型钢每米质量 (kg/m)") : TitleOf(varied.caption, varied.symbol, varied.unit)},
            {"labels", labels},
            {"passing", passing},
            {"charts", charts}};
}

}  // namespace srcbeam::web
