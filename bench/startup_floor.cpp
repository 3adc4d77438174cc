// The floor of the start-up benchmark: a minimal Qt Widgets program showing
// one label, ending after its first paint.
#include <QApplication>
#include <QLabel>

#include "bench/quit_after_first_paint.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QLabel label(QStringLiteral("srcbeam"));
    quitAfterFirstPaint(label);
    label.show();
    return QApplication::exec();
}
