#include "ui/window_font.h"

#include <QFontDatabase>
#include <QStringList>

namespace srcbeam::ui {
namespace {

// The CJK font cut down at build time to the characters the windows show
// (tools/make_ui_font.py); registering it is far cheaper than loading the
// system's 19 MB collection. Its glyphs are the system font's own, so the
// windows look the same either way.

void registerSubsetFont()
{
    static const bool registered =
        QFontDatabase::addApplicationFont(QStringLiteral(":/srcbeam/srcbeam-ui-font.otf")) != -1;
    (void)registered;
}

}  // namespace

QFont windowFont()
{
    registerSubsetFont();
    QFont font;
    // A character missing from the subset, such as one the user types, comes
    // from the system font.
    font.setFamilies(QStringList{QStringLiteral("Srcbeam UI"), QStringLiteral("Noto Sans CJK SC")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    return font;
}

}  // namespace srcbeam::ui
