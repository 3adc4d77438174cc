#pragma once
// Charts as files: SVG through QSvgGenerator (vector, for the calculation
// sheet), PNG at twice the chart size (sharp when printed at A4 width).

#include <QByteArray>
#include <QSize>
#include <QString>
#include <variant>

#include "calc/results.h"

class QChart;
class QPainter;

namespace srcbeam::charts {

// Lays the chart out at the size given and paints it at the painter's
// origin: into a file, an image or a page of the calculation sheet.
void paintChart(QChart& chart, QPainter& painter, QSize size);

// FILE-RESULT.svg beside FILE.svg: "beam.svg" and bending give
// "beam-bending.svg".
[[nodiscard]] QString chartFileName(const QString& path, Result result);

// The chart as the bytes of the file the suffix names (.svg or .png), or why
// it cannot be drawn so.
[[nodiscard]] std::variant<QByteArray, QString> chartBytes(QChart& chart, const QString& path, QSize size);

// Writes the bytes to the file in one checked, atomic step. Returns an empty
// text on success, otherwise why the file could not be written.
[[nodiscard]] QString writeChartFile(const QByteArray& bytes, const QString& path);

// Both: the chart drawn and written.
[[nodiscard]] QString saveChart(QChart& chart, const QString& path, QSize size);

}  // namespace srcbeam::charts
