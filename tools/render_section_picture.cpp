// Build-time tool: writes the cross-section picture of the main window as a
// PNG, drawn at the given scale so that it stays sharp on high-density
// screens (scale 2 gives the 200 % image, 382 × 474 pixels).
#include <QGuiApplication>
#include <QImage>
#include <cstdio>
#include <cstdlib>

#include "drawing/section_picture.h"

int main(int argc, char* argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: render_section_picture OUTPUT.png SCALE\n");
        return 2;
    }
    const int scale = std::atoi(argv[2]);
    if (scale < 1) {
        std::fprintf(stderr, "render_section_picture: scale must be a whole number of at least 1\n");
        return 2;
    }
    // The letters need the font database, which needs an application; no
    // window is opened.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QImage picture = srcbeam::drawing::sectionPicture(scale);
    return picture.save(QString::fromLocal8Bit(argv[1]), "PNG") ? 0 : 1;
}
