#include "sheet/sheet_drawing.h"

#include "drawing/section_drawing.h"

namespace srcbeam::sheet {
namespace {

constexpr qreal DrawingWidthMm = 90;

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

}  // namespace

QSizeF DrawingSize(qreal dotsPerInch)
{
    const QRectF bounds = drawing::sectionWithValuesBounds();
    const qreal width = DrawingWidthMm / 25.4 * dotsPerInch;
    return {width, width * bounds.height() / bounds.width()};
}

void PaintDrawing(QPainter& painter, const QRectF& target, const Drawing& d)
{
    const QRectF bounds = drawing::sectionWithValuesBounds();
    const drawing::SectionColours colours = drawing::paperColours();
    const drawing::SectionValues values{
        Q(d.depth),        Q(d.width),        Q(d.steelDepth),       Q(d.flangeWidth), Q(d.flangeThickness),
        Q(d.webThickness), Q(d.tensionCover), Q(d.compressionCover), Q(d.topBars),     Q(d.bottomBars)};
    painter.save();
    painter.translate(target.topLeft());
    painter.scale(target.width() / bounds.width(), target.height() / bounds.height());
    painter.translate(-bounds.topLeft());
    painter.setRenderHint(QPainter::Antialiasing, true);
    drawing::paintSection(painter, colours, {d.topCount, d.bottomCount});
    drawing::paintSectionValues(painter, values, colours.section, true);
    painter.restore();
}

}  // namespace srcbeam::sheet
