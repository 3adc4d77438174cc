#include "ui/application_main.h"

#include "ui/app.h"
#include "ui/font_configuration_warm_up.h"
#include "ui/program_windows.h"
#include "ui/session.h"
#include "ui/window_font.h"

namespace srcbeam::ui {

int runSrcbeam(int argc, char* argv[], const std::function<void(QWidget&)>& afterCreate)
{
    FontConfigurationWarmUp fontConfiguration;
    SrcbeamApplication app(argc, argv);
    fontConfiguration.wait();
    // The beam the windows work on, before the windows.
    Session session;
    // Each line edit lays out its empty text in the application's font before
    // it takes its window's, which would load the system's default font and
    // its fallback list only to drop them. The windows are built with their
    // own font as the application's; every control then still resolves to it
    // once the system's font is back, and the dialogs and menus get the system's.
    const QFont systemFont = QApplication::font();
    QApplication::setFont(windowFont());
    ProgramWindows windows(session);
    QApplication::setFont(systemFont);
    if (afterCreate) {
        afterCreate(windows.mainWindow());
    }

    windows.mainWindow().show();
    return SrcbeamApplication::exec();
}

}  // namespace srcbeam::ui
