/*
 * Starts the program in a fixed order: options that end the run are answered before the
 * application object exists; otherwise the result is the event loop's exit code.
 */
#include "ui/application_main.h"

#include "ui/app.h"
#include "ui/font_configuration_warm_up.h"
#include "ui/program_options.h"
#include "ui/program_windows.h"
#include "ui/session.h"

namespace srcbeam::ui {

int runSrcbeam(int argc, char* argv[], const std::function<void(QWidget&)>& afterCreate)
{
    if (const auto status = answerProgramOptions(argc, argv)) {
        return *status;
    }
    FontConfigurationWarmUp fontConfiguration;
    SrcbeamApplication app(argc, argv);
    fontConfiguration.wait();
    // The beam the windows work on, before the windows.
    Session session;
    // Declared last, the windows are destroyed first, while the session and the application still
    // exist.
    ProgramWindows windows(session);
    if (afterCreate) {
        afterCreate(windows.mainWindow());
    }

    windows.mainWindow().show();
    return SrcbeamApplication::exec();
}

}  // namespace srcbeam::ui
