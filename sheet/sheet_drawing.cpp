/*
 * Lays out the section in paper millimetres with LayOutSection and paints the result through a
 * QPainter. PaintDrawing builds a PaperMap from the layout's bounds and the target rectangle, and
 * points, pen widths, radii and text heights pass through that map, so line weights grow with the
 * drawing. Fills are painted first, dimension and leader lines over them, and the labels last.
 * DrawingSize runs the same layout to tell a caller which target size keeps the drawing true to
 * paper.
 */
#include "sheet/sheet_drawing.h"

#include <QFontMetricsF>
#include <QPolygonF>

#include "sheet/section_geometry.h"
#include "sheet/sheet_symbols.h"

namespace srcbeam::sheet {
namespace {

constexpr qreal MmPerInch = 25.4;

// Paper millimetres of the geometry mapped onto the target rectangle.
class PaperMap {
public:
    // One factor, taken from the widths, serves both directions, so shapes keep their proportions;
    // the target's height is not used. Bounds 100 wide on a target 400 wide give a factor of 4.
    PaperMap(const PaperRect& bounds, const QRectF& target)
        : bounds_(bounds), target_(target), factor_(target.width() / bounds.width)
    {
    }

    [[nodiscard]] QPointF operator()(PaperPoint p) const
    {
        return {target_.left() + (p.x - bounds_.x) * factor_, target_.top() + (p.y - bounds_.y) * factor_};
    }
    [[nodiscard]] qreal Length(double mm) const { return mm * factor_; }

private:
    PaperRect bounds_;
    QRectF target_;
    qreal factor_;
};

QPen Pen(const QColor& colour, qreal width)
{
    return {colour, width, Qt::SolidLine, Qt::FlatCap};
}

void Lines(QPainter& painter, const PaperMap& map, const std::vector<PaperLine>& lines, const QPen& pen)
{
    painter.setPen(pen);
    for (const PaperLine& line : lines) {
        painter.drawLine(map(line.from), map(line.to));
    }
}

// The label's runs from its anchor, subscripts smaller and lowered, turned
// to read upwards where it is.
void Label(QPainter& painter, const PaperMap& map, const PaperLabel& label, double textHeight)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    // A pixel size must be above zero, so tiny scales are held at 1.
    font.setPixelSize(std::max(1, qRound(map.Length(textHeight))));
    QFont small = font;
    small.setPixelSize(std::max(1, qRound(map.Length(textHeight * 0.7))));
    const std::vector<TextRun> runs = TypesetRuns(label.text);
    qreal width = 0;
    // Each run is measured in the font it is drawn in, so centring and right alignment count
    // subscripts at their smaller width.
    for (const TextRun& run : runs) {
        width += QFontMetricsF(run.subscript ? small : font).horizontalAdvance(QString::fromStdString(run.text));
    }
    qreal x = label.align == LabelAlign::Left ? 0 : label.align == LabelAlign::Centre ? -width / 2 : -width;
    painter.save();
    painter.translate(map(label.anchor));
    // The origin already sits on the anchor, so the turn is about it, and x and drop follow the
    // text's own direction.
    if (label.upward) {
        painter.rotate(-90);
    }
    const qreal drop = map.Length(0.3 * textHeight);
    for (const TextRun& run : runs) {
        const QString text = QString::fromStdString(run.text);
        painter.setFont(run.subscript ? small : font);
        painter.drawText(QPointF(x, run.subscript ? drop : 0), text);
        x += QFontMetricsF(painter.font()).horizontalAdvance(text);
    }
    painter.restore();
}

}  // namespace

QSizeF DrawingSize(const Drawing& drawing, qreal dotsPerInch)
{
    // At 300 dots per inch a layout 127 mm wide gives 127 / 25.4 * 300 = 1500 dots.
    const PaperRect bounds = LayOutSection(drawing).bounds;
    return {bounds.width / MmPerInch * dotsPerInch, bounds.height / MmPerInch * dotsPerInch};
}

void PaintDrawing(QPainter& painter, const QRectF& target, const Drawing& drawing)
{
    const SectionGeometry g = LayOutSection(drawing);
    const PaperMap map(g.bounds, target);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);

    painter.setPen(Pen(Qt::black, map.Length(0.35)));
    painter.setBrush(QColor(0xf4, 0xf4, 0xf4));
    painter.drawRect(QRectF(map({g.concrete.x, g.concrete.y}),
                            map({g.concrete.x + g.concrete.width, g.concrete.y + g.concrete.height})));
    QPolygonF steel;
    for (const PaperPoint& point : g.steel) {
        steel << map(point);
    }
    painter.setPen(Pen(Qt::black, map.Length(0.25)));
    painter.setBrush(QColor(0x9a, 0xa5, 0xb1));
    painter.drawPolygon(steel);
    // Without an outline the bars keep their radius; a pen would add half its width.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xc0, 0, 0));
    for (const PaperCircle& bar : g.bars) {
        painter.drawEllipse(map(bar.centre), map.Length(bar.radius), map.Length(bar.radius));
    }
    painter.setBrush(Qt::NoBrush);

    const QColor dimensions(0, 0x64, 0);
    Lines(painter, map, g.dimensions, Pen(dimensions, map.Length(0.18)));
    Lines(painter, map, g.ticks, Pen(dimensions, map.Length(0.5)));
    Lines(painter, map, g.leaders, Pen(Qt::black, map.Length(0.18)));
    painter.setPen(Qt::black);
    for (const PaperLabel& label : g.labels) {
        Label(painter, map, label, g.textHeight);
    }
    painter.restore();
}

}  // namespace srcbeam::sheet
