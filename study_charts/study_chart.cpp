/*
 * Builds the chart of one result of a study. One pass over the points sorts them into curve
 * segments, gaps grouped by reason and a design or limit line, and gathers the span of the values.
 * From that span come the scale and the vertical axis, which the gap markers and the passing-value
 * line then read for their ends. Whatever is drawn from a result's number must be multiplied by
 * the same scale, or it will not match the axis. The axes are attached last, when all series are
 * in the chart.
 */
#include "study_charts/study_chart.h"

#include <QCategoryAxis>
#include <QChart>
#include <QFont>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QMap>
#include <QPen>
#include <QScatterSeries>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

#include "study/value_range.h"

namespace srcbeam::charts {
namespace {

// The length is passed along because a string_view need not end in a zero byte.
QString fromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// "×10¹⁴": the factor of a scaled unit.
QString powerOfTen(int exponent)
{
    // Each superscript sits at the index of its digit, so 14 picks "¹" and "⁴". The sign is added
    // separately, since the digits come from the absolute value.
    static const QString Digits = QStringLiteral("⁰¹²³⁴⁵⁶⁷⁸⁹");
    QString power;
    for (const QChar digit : QString::number(std::abs(exponent))) {
        power += Digits.at(digit.digitValue());
    }
    return QStringLiteral("×10") + (exponent < 0 ? QStringLiteral("⁻") : QString()) + power;
}

// With exponent 14 and unit "mm" the brackets hold "×10¹⁴ mm"; without a unit they hold the factor
// alone, and with neither they are left out. An empty symbol is skipped together with its space.
QString titleOf(std::string_view caption, std::string_view symbol, std::string_view unit, int exponent = 0)
{
    QString title = fromUtf8(caption);
    if (!symbol.empty()) {
        title += QLatin1Char(' ') + fromUtf8(symbol);
    }
    QString scaledUnit = fromUtf8(unit);
    if (exponent != 0) {
        scaledUnit = powerOfTen(exponent) + (scaledUnit.isEmpty() ? QString() : QLatin1Char(' ') + scaledUnit);
    }
    if (!scaledUnit.isEmpty()) {
        title += QStringLiteral(" (") + scaledUnit + QLatin1Char(')');
    }
    return title;
}

// A point beyond the curve's few hundred points would hide the line under
// its markers.
constexpr qsizetype MaxMarkedPoints = 60;

const QColor CurveColor(0x1f, 0x5f, 0xa8);
const QColor CheckColor(0xc0, 0x30, 0x30);
const QColor GapColor(0x80, 0x80, 0x80);
const QColor SatisfiedColor(0x1a, 0x8a, 0x3a);

// The axis is returned without an owner; the chart takes it over in addAxis.
QAbstractAxis* horizontalAxis(const study::Study& study)
{
    const study::Sweep& sweep = study.Values();
    // Sections are drawn at their mass per metre, lightest to the left.
    const QString title = sweep.sections ? QStringLiteral("型钢每米质量 (kg/m)") : axisTitle(sweep.input);
    if (sweep.categorical) {
        auto* axis = new QCategoryAxis;
        axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
        for (const study::SweepValue& value : sweep.values) {
            axis->append(fromUtf8(value.text), value.x);
        }
        // Leaves half a category free at both ends: three values give -0.5 to 2.5. This suits
        // values placed at 0, 1, 2 and so on.
        axis->setRange(-0.5, static_cast<double>(sweep.values.size()) - 0.5);
        axis->setTitleText(title);
        return axis;
    }
    study::ValueRange range;
    for (const study::SweepValue& value : sweep.values) {
        range.Include(value.x);
    }
    auto* axis = new QValueAxis;
    axis->setTitleText(title);
    // A single value would give an axis of no width. It is padded by a tenth of its size, so 200
    // gives 180 to 220, and zero gives -1 to 1.
    if (range.low == range.high) {
        const double pad = range.low == 0.0 ? 1.0 : std::fabs(range.low) * 0.1;
        axis->setRange(range.low - pad, range.high + pad);
    } else {
        axis->setRange(range.low, range.high);
    }
    axis->setLabelFormat(QStringLiteral("%.6g"));
    axis->applyNiceNumbers();
    return axis;
}

// Each unbroken stretch of the curve is a series of its own, since one line series would join the
// points across a gap. All share a name and pen, and only the first keeps its legend entry, so the
// curve is listed once.
void addCurveSegment(QChart& chart, const QList<QPointF>& points, bool first, const QString& name)
{
    auto* series = new QLineSeries;
    series->setPen(QPen(CurveColor, 2.0));
    series->replace(points);
    // A lone point has no line to draw and can be seen only by its marker. The limit counts the
    // points of this segment, not of the whole curve.
    series->setPointsVisible(points.size() <= MaxMarkedPoints || points.size() == 1);
    series->setName(name);
    chart.addSeries(series);
    if (!first) {
        // The legend has a marker for the series only once it has been added to the chart.
        chart.legend()->markers(series).constFirst()->setVisible(false);
    }
}

// The first value passing every check, on every chart: a vertical line that
// names the value and the check governing it, and on that check's own chart
// a star where its curve is at that value. A star on every curve would look
// like a crossing of the design line where there is none.
void addPassingValue(QChart& chart, const study::Study& study, Result result, const QValueAxis& yAxis, double scale)
{
    const auto first = study.FirstSatisfied();
    if (!first) {
        return;
    }
    const study::StudyPoint& point = study.Points()[*first];
    const std::optional<Check> governing = study::GoverningCheck(study);
    auto* line = new QLineSeries;
    line->setPen(QPen(SatisfiedColor, 1.5, Qt::DashDotLine));
    const QString prefix = study.Values().sections ? QStringLiteral("最轻的满足截面 ") : QStringLiteral("最小满足值 ");
    QString name = prefix + fromUtf8(study::PassingValueText(study));
    if (governing) {
        name += QStringLiteral("（") + fromUtf8(Describe(*governing).caption) + QStringLiteral("控制）");
    }
    line->setName(name);
    // The line spans the axis range as it is now, so the vertical axis must have its final range
    // before this function is called.
    line->append(point.value.x, yAxis.min());
    line->append(point.value.x, yAxis.max());
    chart.addSeries(line);

    const auto number = study::ReadResult(point, result).number;
    // The star is drawn only when this result's check is the governing one and the point has a
    // number. The vertical line is already in the chart by then and stays.
    if (!governing || study::CheckOf(result) != governing || !number) {
        return;
    }
    auto* star = new QScatterSeries;
    star->setMarkerShape(QScatterSeries::MarkerShapeStar);
    star->setMarkerSize(16.0);
    star->setColor(SatisfiedColor);
    star->setBorderColor(SatisfiedColor);
    // The number is read afresh from the point, so it needs the same scale as the curve to lie on
    // it.
    star->append(point.value.x, *number * scale);
    star->setPointLabelsVisible(true);
    star->setPointLabelsFormat(QStringLiteral("控制验算"));
    star->setPointLabelsColor(SatisfiedColor);
    chart.addSeries(star);
    chart.legend()->markers(star).constFirst()->setVisible(false);
}

}  // namespace

QString axisTitle(Input input)
{
    const InputInfo& info = Describe(input);
    return titleOf(info.caption, info.symbol, info.unit);
}

QString axisTitle(Result result)
{
    const ResultInfo& info = Describe(result);
    return titleOf(info.caption, info.symbol, info.unit);
}

// The caller owns the chart, and the chart owns the series and axes added to it. The study is only
// read, and no series keeps a reference to it.
std::unique_ptr<QChart> createStudyChart(const study::Study& study, Result result)
{
    auto chart = std::make_unique<QChart>();
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setTitle(fromUtf8(Describe(result).caption) + QStringLiteral(" — ") +
                    fromUtf8(study::VariedCaption(study.Values())));
    chart->legend()->setAlignment(Qt::AlignBottom);
    QFont titleFont = chart->titleFont();
    titleFont.setPointSizeF(13.0);
    titleFont.setBold(true);
    chart->setTitleFont(titleFont);

    // The curve, broken wherever a point has no number.
    study::ValueRange values;
    // Starts with one empty segment so that back() is valid from the first point on.
    QList<QList<QPointF>> segments{{}};
    QMap<QString, QList<double>> gaps;  // reason, x of the points
    QList<QPointF> checkLine;
    for (const study::StudyPoint& point : study.Points()) {
        const study::Reading reading = study::ReadResult(point, result);
        if (reading.number && std::isfinite(*reading.number)) {
            segments.back().append({point.value.x, *reading.number});
            values.Include(*reading.number);
        } else {
            // Several gaps in a row open just one new segment: numbers at 1 and 2, gaps at 3 and 4
            // and a number at 5 give the segments {1, 2} and {5}. A gap at the end leaves an empty
            // segment, which is skipped when drawing.
            if (!segments.back().isEmpty()) {
                segments.append(QList<QPointF>());
            }
            gaps[fromUtf8(reading.gap)].append(point.value.x);
        }
        // The check line is not broken: a point without a check value is left out and its
        // neighbours are joined. Its values widen the span too, so the line stays within the axis.
        if (const auto check = study::CheckValue(point, result); check && std::isfinite(*check)) {
            checkLine.append({point.value.x, *check});
            values.Include(*check);
        }
    }

    // Values such as a stiffness of 2·10¹⁴ are drawn in a unit scaled by a
    // power of ten that the axis title names, so the labels stay short.
    const int exponent = study::AxisScaleExponent(values);
    // With exponent 14, a value of 2e14 is drawn as 2; with exponent 0 the scale is 1 and nothing
    // changes.
    const double scale = std::pow(10.0, -exponent);
    const auto scaled = [scale](QList<QPointF> points) {
        for (QPointF& p : points) {
            p.setY(p.y() * scale);
        }
        return points;
    };
    // With no number at all the axis still needs a finite range, on which the gap markers can be
    // placed.
    if (values.Empty()) {
        values.Include(0.0);
        values.Include(1.0);
    } else {
        values = {values.low * scale, values.high * scale};
    }
    // A span of 0 to 200 gets 10 on either side. A flat curve gets a tenth of its value but at
    // least 1, so 50 gets 5 and 0 gets 1.
    const double pad =
        values.low == values.high ? std::max(std::fabs(values.low) * 0.1, 1.0) : (values.high - values.low) * 0.05;
    auto* yAxis = new QValueAxis;
    const ResultInfo& info = Describe(result);
    yAxis->setTitleText(titleOf(info.caption, info.symbol, info.unit, exponent));
    yAxis->setRange(values.low - pad, values.high + pad);
    yAxis->setLabelFormat(QStringLiteral("%.6g"));
    // This may move the ends of the range to round numbers, so min() and max() must be read only
    // after it.
    yAxis->applyNiceNumbers();

    const QString curveName = fromUtf8(info.symbol);
    bool firstSegment = true;
    for (const QList<QPointF>& segment : segments) {
        if (!segment.isEmpty()) {
            addCurveSegment(*chart, scaled(segment), firstSegment, curveName);
            firstSegment = false;
        }
    }

    if (!checkLine.isEmpty()) {
        auto* series = new QLineSeries;
        QPen pen(CheckColor, 1.5, Qt::DashLine);
        series->setPen(pen);
        series->replace(scaled(checkLine));
        // CheckOf is dereferenced untested, which relies on it naming a check for every result
        // that CheckValue gives a number for.
        const CheckInfo& check = Describe(*study::CheckOf(result));
        const bool action = check.check == Check::Bending || check.check == Check::Shear;
        QString name = action ? QStringLiteral("设计值 ") + fromUtf8(check.demand_symbol)
                              : QStringLiteral("限值 ") + fromUtf8(check.capacity_symbol);
        // Compares the unscaled values exactly. The legend can therefore state a constant in the
        // check's own unit, even when the axis is drawn by a power of ten.
        const bool constant = std::all_of(checkLine.begin(), checkLine.end(),
                                          [&](const QPointF& p) { return p.y() == checkLine.first().y(); });
        if (constant) {
            name += QStringLiteral(" = ") + QString::number(checkLine.first().y(), 'g', 6) + QLatin1Char(' ') +
                    fromUtf8(check.unit);
        }
        series->setName(name);
        chart->addSeries(series);
    }

    // Each reason becomes one series and so one legend entry, in the map's sorted order. An empty
    // reason is shown as not calculated.
    for (auto gap = gaps.cbegin(); gap != gaps.cend(); ++gap) {
        auto* series = new QScatterSeries;
        series->setMarkerShape(QScatterSeries::MarkerShapeRectangle);
        series->setMarkerSize(7.0);
        series->setColor(GapColor);
        series->setBorderColor(GapColor);
        series->setName(QStringLiteral("无值：") + (gap.key().isEmpty() ? QStringLiteral("未计算") : gap.key()));
        QList<QPointF> points;
        points.reserve(gap.value().size());
        for (const double x : gap.value()) {
            // A gap has no height of its own, so its marker sits on the bottom edge of the axis.
            points.append({x, yAxis->min()});
        }
        series->replace(points);
        chart->addSeries(series);
    }

    addPassingValue(*chart, study, result, *yAxis, scale);

    QAbstractAxis* xAxis = horizontalAxis(study);
    chart->addAxis(xAxis, Qt::AlignBottom);
    chart->addAxis(yAxis, Qt::AlignLeft);
    // A series can be attached only to axes the chart already has, so this follows both addAxis
    // calls and covers every series added above.
    for (QAbstractSeries* series : chart->series()) {
        series->attachAxis(xAxis);
        series->attachAxis(yAxis);
    }
    return chart;
}

}  // namespace srcbeam::charts
