// The floors of the start-up benchmark: a minimal Qt Widgets program showing
// one label, ending after its first paint. "chinese" shows a Chinese caption
// in the windows' CJK font as the system has it, the honest floor of a
// program with Chinese captions; "latin" a Latin one in the default font,
// for reference.
#include <QApplication>
#include <QLabel>
#include <cstdio>
#include <cstring>

#include "bench/quit_after_first_paint.h"

int main(int argc, char* argv[])
{
    if (argc != 2 || (std::strcmp(argv[1], "chinese") != 0 && std::strcmp(argv[1], "latin") != 0)) {
        std::fprintf(stderr, "usage: startup_floor chinese|latin\n");
        return 2;
    }
    const bool chinese = std::strcmp(argv[1], "chinese") == 0;
    QApplication app(argc, argv);
    QLabel label(chinese ? QStringLiteral("型钢混凝土梁") : QStringLiteral("srcbeam"));
    if (chinese) {
        QFont font(QStringLiteral("Noto Sans CJK SC"));
        font.setPixelSize(11);
        label.setFont(font);
    }
    quitAfterFirstPaint(label);
    label.show();
    return QApplication::exec();
}
