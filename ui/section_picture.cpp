#include "ui/section_picture.h"

#include <QPainter>

#include "drawing/section_drawing.h"

namespace srcbeam::ui {

QImage sectionPicture()
{
    const drawing::SectionColours colours = drawing::screenColours();
    QImage image(drawing::SectionDrawingSize, QImage::Format_RGB888);
    image.fill(colours.background);
    QPainter p(&image);
    // Hard pixel edges, as the picture of a CAD screen shot.
    p.setRenderHint(QPainter::Antialiasing, false);
    drawing::paintSection(p, colours);
    return image;
}

}  // namespace srcbeam::ui
