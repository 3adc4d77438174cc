#pragma once
// The cross-section drawing: concrete section, steel I-section and bar rows
// with the symbols of every input, in the style of a CAD sheet. It paints on
// any QPainter, so the main window's picture, the calculation sheet (vector)
// and a picture made at build time all come from this one drawing.

#include <QColor>
#include <QRectF>
#include <QSize>
#include <QString>

class QPainter;

namespace srcbeam::drawing {

// The drawing's own coordinates: one unit is one pixel of the window picture.
inline constexpr QSize SectionDrawingSize(191, 237);

struct SectionColours {
    QColor background;
    QColor section;  // outlines and letters
    QColor bars;
    QColor dimensions;  // dimension lines and their ticks
};

// Black background, white section and letters, red bars, green dimensions.
[[nodiscard]] SectionColours screenColours();
// The same on white paper: black section and letters, dark green dimensions.
[[nodiscard]] SectionColours paperColours();

// Paints the drawing in its own coordinates, background excluded.
void paintSection(QPainter& painter, const SectionColours& colours);

// The drawing on a calculation sheet: each bar row with as many bars as it
// has (none when 0), and the flange width's symbol and value left of the
// section on a leader, where no line crosses them.
struct PaperBars {
    int top = 0;
    int bottom = 0;
};
void paintSection(QPainter& painter, const SectionColours& colours, const PaperBars& bars);

// The typed values written beside the symbols; an empty text is left out.
struct SectionValues {
    QString depth;             // h
    QString width;             // b
    QString steelDepth;        // hs
    QString flangeWidth;       // bs
    QString flangeThickness;   // tf
    QString webThickness;      // tw
    QString tensionCover;      // as
    QString compressionCover;  // as'
    QString topBars;           // As', as count and diameter
    QString bottomBars;        // As
};

// Paints the values beside their symbols, partly outside the drawing; on
// paper the flange width's value goes with its symbol on the leader.
void paintSectionValues(QPainter& painter, const SectionValues& values, const QColor& colour, bool paper = false);
// The drawing together with the margins the values take.
[[nodiscard]] QRectF sectionWithValuesBounds();

}  // namespace srcbeam::drawing
