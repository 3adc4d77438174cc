#include "drawing/section_drawing.h"

#include <QFont>
#include <QPainter>
#include <QPen>
#include <algorithm>

namespace srcbeam::drawing {

namespace {

// Outline of the rectangle with both corners on the outline.
void outline(QPainter& p, int left, int top, int right, int bottom)
{
    p.drawRect(left, top, right - left, bottom - top);
}

// The thick oblique stroke that ends a dimension line: rising to the right on
// horizontal lines, falling to the right on vertical ones.
void tick(QPainter& p, const QColor& dimensions, int x, int y, bool horizontalLine)
{
    const QPen saved = p.pen();
    p.setPen(QPen(dimensions, 3, Qt::SolidLine, Qt::FlatCap));
    if (horizontalLine) {
        p.drawLine(x - 5, y + 5, x + 5, y - 5);
    } else {
        p.drawLine(x - 5, y - 5, x + 5, y + 5);
    }
    p.setPen(saved);
}

void bar(QPainter& p, const QColor& colour, qreal x, qreal y, qreal radius = 3)
{
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(QPointF(x, y), radius, radius);
    p.setBrush(Qt::NoBrush);
}

// A row of n bars spread over the width of the window's four, each with its
// leader to the row's label.
void barRow(QPainter& p, const SectionColours& c, int count, qreal y, QPointF leaderEnd)
{
    constexpr qreal First = 75;
    constexpr qreal Last = 118;
    const qreal spacing = count > 1 ? (Last - First) / (count - 1) : 0;
    const qreal radius = count > 1 ? std::min<qreal>(3, spacing / 2 - 0.4) : 3;
    for (int i = 0; i < count; ++i) {
        const qreal x = count > 1 ? First + i * spacing : (First + Last) / 2;
        p.setPen(c.section);
        p.drawLine(QPointF(x, y), leaderEnd);
        bar(p, c.bars, x, y, radius);
    }
}

// Letters in a box, upright or turned to read upwards.
void letters(QPainter& p, const QColor& colour, const QRect& box, const QString& text, bool readUpwards = false)
{
    p.setPen(colour);
    if (!readUpwards) {
        p.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, text);
        return;
    }
    p.save();
    p.translate(box.center());
    p.rotate(-90);
    p.drawText(QRect(-box.height() / 2, -box.width() / 2, box.height(), box.width()), Qt::AlignCenter, text);
    p.restore();
}

void drawConcreteAndSteel(QPainter& p, const SectionColours& c)
{
    p.setPen(c.section);
    outline(p, 66, 41, 128, 184);
    outline(p, 81, 61, 113, 65);
    p.drawLine(96, 65, 96, 159);
    p.drawLine(98, 65, 98, 159);
    outline(p, 81, 159, 113, 163);
}

void drawSection(QPainter& p, const SectionColours& c)
{
    drawConcreteAndSteel(p, c);

    const int barColumns[] = {75, 89, 104, 118};
    p.setPen(c.section);
    for (const int x : barColumns) {
        p.drawLine(x, 52, 103, 22);
        p.drawLine(x, 175, 128, 198);
    }
    p.drawLine(103, 22, 135, 22);
    p.drawLine(128, 198, 159, 198);
    for (const int x : barColumns) {
        bar(p, c.bars, x, 52);
        bar(p, c.bars, x, 175);
    }
}

void drawDimensions(QPainter& p, const SectionColours& c)
{
    p.setPen(c.dimensions);
    // Flange width bs.
    p.drawLine(79, 91, 115, 91);
    p.drawLine(81, 78, 81, 104);
    p.drawLine(113, 78, 113, 104);
    tick(p, c.dimensions, 81, 91, true);
    tick(p, c.dimensions, 113, 91, true);

    // Left chain: as', hs, as.
    p.setPen(c.dimensions);
    p.drawLine(29, 36, 29, 189);
    for (const int y : {41, 61, 163, 184}) {
        p.drawLine(16, y, 54, y);
        tick(p, c.dimensions, 29, y, false);
    }

    // Depth h.
    p.drawLine(169, 38, 169, 185);
    for (const int y : {41, 184}) {
        p.drawLine(140, y, 182, y);
        tick(p, c.dimensions, 169, y, false);
    }

    // Width b.
    p.drawLine(65, 218, 129, 218);
    for (const int x : {66, 128}) {
        p.drawLine(x, 196, x, 231);
        tick(p, c.dimensions, x, 218, true);
    }
}

void letterFont(QPainter& p)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    font.setStyleStrategy(QFont::NoAntialias);
    p.setFont(font);
}

// The letters both drawings share: all but the flange width's.
void drawCommonLetters(QPainter& p, const SectionColours& c)
{
    letters(p, c.section, QRect(112, 5, 24, 14), QStringLiteral("As'"));
    letters(p, c.section, QRect(136, 181, 20, 13), QStringLiteral("As"));
    letters(p, c.section, QRect(115, 57, 14, 13), QStringLiteral("tf"));
    letters(p, c.section, QRect(115, 153, 14, 13), QStringLiteral("tf"));
    letters(p, c.section, QRect(100, 117, 16, 13), QStringLiteral("tw"));
    letters(p, c.section, QRect(7, 41, 18, 20), QStringLiteral("as'"), true);
    letters(p, c.section, QRect(7, 100, 18, 24), QStringLiteral("hs"), true);
    letters(p, c.section, QRect(7, 163, 18, 21), QStringLiteral("as"), true);
    letters(p, c.section, QRect(150, 104, 15, 16), QStringLiteral("h"), true);
    letters(p, c.section, QRect(92, 199, 10, 15), QStringLiteral("b"));
}

// The paper's flange width: a leader from the dimension line out to the
// left of the section, the symbol above it.
constexpr QRectF PaperFlangeLabel(31, 78, 31, 12);
constexpr QRectF PaperFlangeValue(31, 92, 31, 12);

void drawLetters(QPainter& p, const SectionColours& c)
{
    letterFont(p);
    drawCommonLetters(p, c);
    letters(p, c.section, QRect(83, 70, 13, 17), QStringLiteral("b"));
    letters(p, c.section, QRect(98, 70, 9, 17), QStringLiteral("s"));
}

// A value's box and the side it keeps to; the boxes lie beside the symbols
// and clear of the lines, several of them in the margins around the drawing.
void value(QPainter& p, const QRectF& box, Qt::Alignment alignment, const QString& text)
{
    if (!text.isEmpty()) {
        p.drawText(box, alignment | Qt::AlignVCenter | Qt::TextDontClip, text);
    }
}

constexpr qreal LeftMargin = 44;
constexpr qreal RightMargin = 16;

}  // namespace

SectionColours screenColours()
{
    return {Qt::black, Qt::white, Qt::red, QColor(0, 255, 0)};
}

SectionColours paperColours()
{
    return {Qt::white, Qt::black, Qt::red, QColor(0, 128, 0)};
}

void paintSection(QPainter& painter, const SectionColours& colours)
{
    drawSection(painter, colours);
    drawDimensions(painter, colours);
    drawLetters(painter, colours);
}

void paintSection(QPainter& painter, const SectionColours& colours, const PaperBars& bars)
{
    drawConcreteAndSteel(painter, colours);
    barRow(painter, colours, bars.top, 52, QPointF(103, 22));
    barRow(painter, colours, bars.bottom, 175, QPointF(128, 198));
    painter.setPen(colours.section);
    painter.drawLine(103, 22, 135, 22);
    painter.drawLine(128, 198, 159, 198);
    drawDimensions(painter, colours);
    painter.setPen(colours.dimensions);
    painter.drawLine(QPointF(PaperFlangeLabel.left(), 91), QPointF(79, 91));
    letterFont(painter);
    drawCommonLetters(painter, colours);
    painter.setPen(colours.section);
    painter.drawText(PaperFlangeLabel, Qt::AlignRight | Qt::AlignBottom, QStringLiteral("bs"));
}

void paintSectionValues(QPainter& painter, const SectionValues& values, const QColor& colour, bool paper)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(9);
    painter.save();
    painter.setFont(font);
    painter.setPen(colour);
    // Left chain, beside the turned symbols as', hs and as.
    value(painter, QRectF(-LeftMargin, 41, LeftMargin + 5, 20), Qt::AlignRight, values.compressionCover);
    value(painter, QRectF(-LeftMargin, 102, LeftMargin + 5, 20), Qt::AlignRight, values.steelDepth);
    value(painter, QRectF(-LeftMargin, 163, LeftMargin + 5, 21), Qt::AlignRight, values.tensionCover);
    value(painter, QRectF(173, 120, 30, 12), Qt::AlignLeft, values.depth);
    value(painter, QRectF(104, 199, 24, 15), Qt::AlignLeft, values.width);
    if (paper) {
        value(painter, PaperFlangeValue, Qt::AlignRight, values.flangeWidth);
    } else {
        value(painter, QRectF(60, 93, 35, 11), Qt::AlignRight, values.flangeWidth);
    }
    value(painter, QRectF(131, 57, 30, 13), Qt::AlignLeft, values.flangeThickness);
    value(painter, QRectF(131, 153, 30, 13), Qt::AlignLeft, values.flangeThickness);
    value(painter, QRectF(100, 130, 25, 12), Qt::AlignLeft, values.webThickness);
    value(painter, QRectF(137, 5, 60, 14), Qt::AlignLeft, values.topBars);
    value(painter, QRectF(134, 200, 50, 12), Qt::AlignLeft, values.bottomBars);
    painter.restore();
}

QRectF sectionWithValuesBounds()
{
    return {-LeftMargin, 0, SectionDrawingSize.width() + LeftMargin + RightMargin,
            static_cast<qreal>(SectionDrawingSize.height())};
}

}  // namespace srcbeam::drawing
