#pragma once
// Charts as files: SVG through QSvgGenerator (vector, for the calculation
// sheet), PNG at twice the chart size (sharp when printed at A4 width).

#include <QSize>
#include <QString>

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

// Writes the chart in the format its suffix names (.svg or .png). Returns an
// empty text on success, otherwise why the file could not be written.
[[nodiscard]] QString saveChart(QChart& chart, const QString& path, QSize size);

}  // namespace srcbeam::charts
