#include "ui/section_pixmap.h"

namespace srcbeam::ui {

QPixmap sectionPixmap()
{
    // Loading the 1x name picks the @2x image on a screen of ratio 2 or more.
    return QPixmap(QStringLiteral(":/srcbeam/section-picture.png"));
}

}  // namespace srcbeam::ui
