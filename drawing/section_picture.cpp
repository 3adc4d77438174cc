#include "drawing/section_picture.h"

#include <QPainter>

#include "drawing/section_drawing.h"

namespace srcbeam::drawing {

QImage sectionPicture(int scale)
{
    const SectionColours colours = screenColours();
    // The painter draws in the drawing's own units and the device pixel ratio
    // enlarges every stroke and letter, so a larger scale is sharper, not
    // just bigger.
    QImage image(SectionDrawingSize * scale, QImage::Format_RGB888);
    image.setDevicePixelRatio(scale);
    image.fill(colours.background);
    QPainter p(&image);
    // Hard pixel edges, as the picture of a CAD screen shot.
    p.setRenderHint(QPainter::Antialiasing, false);
    paintSection(p, colours);
    return image;
}

}  // namespace srcbeam::drawing
