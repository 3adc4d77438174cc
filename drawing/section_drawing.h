#pragma once
// The cross-section drawing of the main window: concrete section, steel
// I-section and bar rows with the symbols of every input, in the style of a
// CAD sheet. It paints on any QPainter, so the window's picture and a picture
// made at build time come from this one drawing.

#include <QColor>
#include <QSize>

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

// Paints the drawing in its own coordinates, background excluded.
void paintSection(QPainter& painter, const SectionColours& colours);

}  // namespace srcbeam::drawing
