/*
 * Paints the cross-section from fixed coordinates in three passes, each over the last: section
 * with leaders and bars, dimension lines, letters. The same edge positions recur as plain numbers
 * in all three, so an edge moves only together with its dimension lines and letter boxes. The
 * helpers share the painter's pen: outline uses whichever is set, bar leaves none and tick
 * restores the one it found.
 */
#include "drawing/section_drawing.h"

#include <QFont>
#include <QPainter>
#include <QPen>

namespace srcbeam::drawing {

namespace {

// Outline of the rectangle with both corners on the outline.
void outline(QPainter& p, int left, int top, int right, int bottom)
{
    // drawRect puts the far edges at left + width and top + height, so 66 to 128 gives width 62
    // and an edge on 128 itself.
    p.drawRect(left, top, right - left, bottom - top);
}

// The thick oblique stroke that ends a dimension line: rising to the right on
// horizontal lines, falling to the right on vertical ones.
void tick(QPainter& p, const QColor& dimensions, int x, int y, bool horizontalLine)
{
    // Callers go on drawing thin lines after a tick; without the restore the next extension line
    // would be 3 units thick.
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
    // The origin is now the box's centre, and width and height change places because the text runs
    // along the height: an 18 × 24 box gives a rectangle from (-12, -9), 24 wide and 18 high.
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
    // Leaders come before the bars, so that the dots cover their ends and because bar() leaves no
    // pen to draw them with.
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
    // Concrete and steel edges from the top down: 41 to 61 is as', 61 to 163 hs, 163 to 184 as.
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
    // The painter's Antialiasing hint does not govern text, so smoothing is turned off in the
    // font.
    font.setStyleStrategy(QFont::NoAntialias);
    p.setFont(font);
}

// The symbols of the inputs, all but the flange width's.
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

void drawLetters(QPainter& p, const SectionColours& c)
{
    letterFont(p);
    drawCommonLetters(p, c);
    // The flange width's label is split so that one letter stands on each side of the web.
    letters(p, c.section, QRect(83, 70, 13, 17), QStringLiteral("b"));
    letters(p, c.section, QRect(98, 70, 9, 17), QStringLiteral("s"));
}

}  // namespace

SectionColours screenColours()
{
    // Follows the order of the struct's fields; all are QColor, so a swap would still compile.
    return {Qt::black, Qt::white, Qt::red, QColor(0, 255, 0)};
}

void paintSection(QPainter& painter, const SectionColours& colours)
{
    drawSection(painter, colours);
    drawDimensions(painter, colours);
    drawLetters(painter, colours);
}

}  // namespace srcbeam::drawing
