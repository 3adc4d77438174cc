// Build-time tool: writes the cross-section picture of the main window, drawn
// at the given scale so that it stays sharp on high-density screens (scale 2
// gives the 200 % image, 382 × 474 pixels). An OUTPUT ending in ".rgb32" gets
// the pixels themselves, row after row, four bytes a pixel in QImage's
// Format_RGB32 (0xffRRGGBB in native byte order), which the program shows
// without decoding anything; any other name gets a PNG.
#include <QGuiApplication>
#include <QImage>
#include <QSaveFile>
#include <QString>
#include <cstdio>
#include <cstdlib>

#include "drawing/section_picture.h"

namespace {

bool writePixels(const QImage& picture, const QString& path)
{
    const QImage pixels = picture.convertToFormat(QImage::Format_RGB32);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    const auto rowBytes = static_cast<qint64>(pixels.width()) * 4;
    for (int y = 0; y < pixels.height(); ++y) {
        if (file.write(reinterpret_cast<const char*>(pixels.constScanLine(y)), rowBytes) != rowBytes) {
            return false;
        }
    }
    return file.commit();
}

}  // namespace

int main(int argc, char* argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: render_section_picture OUTPUT.png|OUTPUT.rgb32 SCALE\n");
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
    const QString output = QString::fromLocal8Bit(argv[1]);
    const bool written =
        output.endsWith(QStringLiteral(".rgb32")) ? writePixels(picture, output) : picture.save(output, "PNG");
    return written ? 0 : 1;
}
