#pragma once
// The cross-section drawing of the sheet, painted at a fixed width on paper:
// the same drawing as the main window's, with the typed values beside the
// symbols and the bar rows as counted.

#include <QPainter>
#include <QRectF>
#include <QSizeF>

#include "sheet/sheet_model.h"

namespace srcbeam::sheet {

// Its size on a device of the given resolution.
[[nodiscard]] QSizeF DrawingSize(qreal dotsPerInch);

// Paints it scaled to fill the target rectangle.
void PaintDrawing(QPainter& painter, const QRectF& target, const Drawing& drawing);

}  // namespace srcbeam::sheet
