#pragma once
// The cross-section of the sheet as plain geometry on paper, in millimetres
// with y pointing down: the concrete outline, the steel I-section and the
// bars of both rows as counted, drawn to a drafting scale (1:10, 1:20, ...),
// with dimension lines and labels set beside them where no line crosses a
// label. The PDF painter and the SVG writer both draw this one geometry.
// Plain C++.

#include <string>
#include <vector>

#include "sheet/sheet_model.h"

namespace srcbeam::sheet {

struct PaperPoint {
    double x = 0;
    double y = 0;
};

struct PaperRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};

struct PaperLine {
    PaperPoint from;
    PaperPoint to;
};

struct PaperCircle {
    PaperPoint centre;
    double radius = 0;
};

enum class LabelAlign { Left, Centre, Right };

// A label's text (symbols typeset by the renderer) written from its anchor
// on the baseline; turned labels read upwards, their baseline vertical.
struct PaperLabel {
    std::string text;
    PaperPoint anchor;
    LabelAlign align = LabelAlign::Left;
    bool upward = false;
    PaperRect box;  // the room the text takes, a little generous
};

struct SectionGeometry {
    PaperRect concrete;
    std::vector<PaperPoint> steel;  // the I-section's outline, closed
    std::vector<PaperCircle> bars;
    std::vector<PaperLine> dimensions;  // dimension and extension lines
    std::vector<PaperLine> ticks;       // the oblique strokes that end them
    std::vector<PaperLine> leaders;     // from a bar row or the steel to its label
    std::vector<PaperLabel> labels;
    PaperRect bounds;        // everything above, labels included
    double textHeight = 0;   // the labels' font size
    int scale = 0;           // drawn at 1 : scale; 0 when it cannot be drawn to scale
    std::string notToScale;  // why not, in the sheet's words
};

// The drawing of the section: to scale when every dimension was read and
// they make a section (the steel inside the concrete, as' + hs + as = h,
// the bars of each row side by side within the width); otherwise a sketch
// of a typical section with the typed values and the bars as counted.
[[nodiscard]] SectionGeometry LayOutSection(const Drawing& drawing);

// The width of a label's text in font heights, subscripts at their smaller
// size; a little more than DejaVu Sans takes, so a box never clips its text.
[[nodiscard]] double LabelWidth(std::string_view text);

}  // namespace srcbeam::sheet
