#include "ui/section_picture.h"

#include <QPainter>

#include "drawing/section_drawing.h"

namespace srcbeam::ui {

QImage sectionPicture(int scale)
{
    const drawing::SectionColours colours = drawing::screenColours();
    // The painter draws in the drawing's own units and the device pixel ratio
    // enlarges every stroke and letter, so a larger scale is sharper, not
    // just bigger.
    QImage image(drawing::SectionDrawingSize * scale, QImage::Format_RGB888);
    image.setDevicePixelRatio(scale);
    image.fill(colours.background);
    QPainter p(&image);
    // Hard pixel edges, as the picture of a CAD screen shot.
    p.setRenderHint(QPainter::Antialiasing, false);
    drawing::paintSection(p, colours);
    return image;
}

}  // namespace srcbeam::ui
