#include "ui/section_pixmap.h"

#include <QImage>
#include <QResource>

#include "drawing/section_drawing.h"

namespace srcbeam::ui {

QPixmap sectionPixmap()
{
    // The build stores the pixels themselves, uncompressed (tools/
    // render_section_picture.cpp), so the resource's bytes are the image.
    const QResource resource(QStringLiteral(":/srcbeam/section-picture.rgb32"));
    const QByteArray pixels = resource.uncompressedData();
    const QSize size = drawing::SectionDrawingSize;
    if (pixels.size() != qsizetype{size.width()} * size.height() * 4) {
        return {};
    }
    const QImage image(reinterpret_cast<const uchar*>(pixels.constData()), size.width(), size.height(),
                       QImage::Format_RGB32);
    return QPixmap::fromImage(image);
}

}  // namespace srcbeam::ui
