#include "drawing/program_icon.h"

#include <QPainter>

namespace srcbeam::drawing {

QImage programIcon()
{
    QImage icon(32, 32, QImage::Format_RGB32);
    icon.fill(Qt::white);
    QPainter p(&icon);
    p.setPen(QColor(0, 255, 255));
    p.drawRect(0, 0, 31, 31);
    p.setPen(Qt::black);
    p.drawRect(7, 4, 16, 23);    // concrete section, columns 7–23, rows 4–27
    p.drawLine(11, 8, 20, 8);    // top flange
    p.drawLine(11, 24, 20, 24);  // bottom flange
    p.drawLine(15, 9, 15, 23);   // web
    return icon;
}

}  // namespace srcbeam::drawing
