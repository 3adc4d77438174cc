// srcbeam's own start-up, ending as soon as the main window has been shown
// and painted once.
#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include "bench/quit_after_first_paint.h"
#include "ui/application_main.h"

int main(int argc, char* argv[])
{
    return srcbeam::ui::runSrcbeam(argc, argv, [](QWidget& mainWindow) { quitAfterFirstPaint(mainWindow); });
}
