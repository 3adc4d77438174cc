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
#include <limits>

namespace srcbeam::charts {
namespace {

QString fromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString titleOf(std::string_view caption, std::string_view symbol, std::string_view unit)
{
    QString title = fromUtf8(caption);
    if (!symbol.empty()) {
        title += QLatin1Char(' ') + fromUtf8(symbol);
    }
    if (!unit.empty()) {
        title += QStringLiteral(" (") + fromUtf8(unit) + QLatin1Char(')');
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

struct Range {
    double low = std::numeric_limits<double>::infinity();
    double high = -std::numeric_limits<double>::infinity();
    void include(double value)
    {
        low = std::min(low, value);
        high = std::max(high, value);
    }
    [[nodiscard]] bool empty() const { return low > high; }
};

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
        axis->setRange(-0.5, static_cast<double>(sweep.values.size()) - 0.5);
        axis->setTitleText(title);
        return axis;
    }
    Range range;
    for (const study::SweepValue& value : sweep.values) {
        range.include(value.x);
    }
    auto* axis = new QValueAxis;
    axis->setTitleText(title);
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

void addCurveSegment(QChart& chart, const QList<QPointF>& points, bool first, const QString& name)
{
    auto* series = new QLineSeries;
    series->setPen(QPen(CurveColor, 2.0));
    series->replace(points);
    series->setPointsVisible(points.size() <= MaxMarkedPoints || points.size() == 1);
    series->setName(name);
    chart.addSeries(series);
    if (!first) {
        chart.legend()->markers(series).constFirst()->setVisible(false);
    }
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

    Range values;
    // The curve, broken wherever a point has no number.
    QList<QPointF> segment;
    bool firstSegment = true;
    const QString curveName = fromUtf8(Describe(result).symbol);
    const auto flush = [&] {
        if (!segment.isEmpty()) {
            addCurveSegment(*chart, segment, firstSegment, curveName);
            firstSegment = false;
            segment.clear();
        }
    };
    QMap<QString, QList<double>> gaps;  // reason, x of the points
    QList<QPointF> checkLine;
    for (const study::StudyPoint& point : study.Points()) {
        const study::Reading reading = study::ReadResult(point, result);
        if (reading.number && std::isfinite(*reading.number)) {
            segment.append({point.value.x, *reading.number});
            values.include(*reading.number);
        } else {
            flush();
            gaps[fromUtf8(reading.gap)].append(point.value.x);
        }
        if (const auto check = study::CheckValue(point, result); check && std::isfinite(*check)) {
            checkLine.append({point.value.x, *check});
            values.include(*check);
        }
    }
    flush();

    if (values.empty()) {
        values.include(0.0);
        values.include(1.0);
    }
    const double pad =
        values.low == values.high ? std::max(std::fabs(values.low) * 0.1, 1.0) : (values.high - values.low) * 0.05;
    auto* yAxis = new QValueAxis;
    yAxis->setTitleText(axisTitle(result));
    yAxis->setRange(values.low - pad, values.high + pad);
    yAxis->setLabelFormat(QStringLiteral("%.6g"));
    yAxis->applyNiceNumbers();

    if (!checkLine.isEmpty()) {
        auto* series = new QLineSeries;
        QPen pen(CheckColor, 1.5, Qt::DashLine);
        series->setPen(pen);
        series->replace(checkLine);
        const CheckInfo& check = Describe(*study::CheckOf(result));
        const bool action = check.check == Check::Bending || check.check == Check::Shear;
        QString name = action ? QStringLiteral("设计值 ") + fromUtf8(check.demand_symbol)
                              : QStringLiteral("限值 ") + fromUtf8(check.capacity_symbol);
        const bool constant = std::all_of(checkLine.begin(), checkLine.end(),
                                          [&](const QPointF& p) { return p.y() == checkLine.first().y(); });
        if (constant) {
            name += QStringLiteral(" = ") + QString::number(checkLine.first().y(), 'g', 6) + QLatin1Char(' ') +
                    fromUtf8(check.unit);
        }
        series->setName(name);
        chart->addSeries(series);
    }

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
            points.append({x, yAxis->min()});
        }
        series->replace(points);
        chart->addSeries(series);
    }

    if (const auto first = study.FirstSatisfied()) {
        const study::StudyPoint& point = study.Points()[*first];
        if (const auto number = study::ReadResult(point, result).number) {
            auto* series = new QScatterSeries;
            series->setMarkerShape(QScatterSeries::MarkerShapeStar);
            series->setMarkerSize(16.0);
            series->setColor(SatisfiedColor);
            series->setBorderColor(SatisfiedColor);
            const InputInfo& varied = Describe(study.Values().input);
            const bool sections = study.Values().sections;
            QString name = sections ? QStringLiteral("最轻的满足截面 ") : QStringLiteral("最小满足值 ");
            if (sections) {
                name += fromUtf8(point.value.text);
            } else if (!varied.symbol.empty()) {
                name += fromUtf8(varied.symbol) + QStringLiteral(" = ");
            }
            if (!sections) {
                name += fromUtf8(point.value.text);
                if (!varied.unit.empty()) {
                    name += QLatin1Char(' ') + fromUtf8(varied.unit);
                }
            }
            series->setName(name);
            series->append(point.value.x, *number);
            series->setPointLabelsVisible(true);
            series->setPointLabelsFormat(sections ? QStringLiteral("最轻") : QStringLiteral("最小满足值"));
            series->setPointLabelsColor(SatisfiedColor);
            chart->addSeries(series);
        }
    }

    QAbstractAxis* xAxis = horizontalAxis(study);
    chart->addAxis(xAxis, Qt::AlignBottom);
    chart->addAxis(yAxis, Qt::AlignLeft);
    for (QAbstractSeries* series : chart->series()) {
        series->attachAxis(xAxis);
        series->attachAxis(yAxis);
    }
    return chart;
}

}  // namespace srcbeam::charts
