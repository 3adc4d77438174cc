#pragma once
// The section drawing of the sheet painted with Qt: the geometry the HTML
// page draws as SVG, at its true size on paper, so a drawing at 1:10 prints
// at 1:10.

#include <QPainter>
#include <QRectF>
#include <QSizeF>

#include "sheet/sheet_model.h"

namespace srcbeam::sheet {

// Its size on a device of the given resolution.
[[nodiscard]] QSizeF DrawingSize(const Drawing& drawing, qreal dotsPerInch);

// Paints it scaled to fill the target rectangle.
void PaintDrawing(QPainter& painter, const QRectF& target, const Drawing& drawing);

}  // namespace srcbeam::sheet
