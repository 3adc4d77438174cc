// Build-time tool: writes the program icon as a PNG of the given size, the
// 32 × 32 drawing enlarged pixel for pixel.
#include <QImage>
#include <cstdio>
#include <cstdlib>

#include "drawing/program_icon.h"

int main(int argc, char* argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: render_icon OUTPUT.png SIZE\n");
        return 2;
    }
    const int size = std::atoi(argv[2]);
    const QImage icon =
        srcbeam::drawing::programIcon().scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    return icon.save(QString::fromLocal8Bit(argv[1]), "PNG") ? 0 : 1;
}
