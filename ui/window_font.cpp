#include "ui/window_font.h"

namespace srcbeam::ui {

QFont windowFont()
{
    QFont font(QStringLiteral("Noto Sans CJK SC"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    return font;
}

}  // namespace srcbeam::ui
