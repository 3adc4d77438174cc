#include "ui/program_windows.h"

#include <QAction>

#include "ui/about_dialog.h"
#include "ui/beam_file_actions.h"
#include "ui/design_window.h"
#include "ui/section_dialog.h"
#include "ui/serviceability_window.h"
#include "ui/session.h"
#include "ui/study_window.h"

namespace srcbeam::ui {

ProgramWindows::ProgramWindows(Session& session)
    : session_(session), mainWindow_(session.beamState), shell_(&mainWindow_, {}), sheetExport_(session, &mainWindow_)
{
    session_.attachWindows(&mainWindow_, [this] { return buildCrackWindow(); });
    const auto crackWindow = [&session] { return session.crackWindow(); };
    mainWindow_.setCrackAndDeflectionWindow(crackWindow);
    mainWindow_.recordRunsIn(&session_.runs);
    // The context menu: beam files, the calculation sheet, the study, the
    // design search, the sections, and last the licence and notices.
    installBeamFileActions(shell_, session_);
    shell_.addMenuGroup({sheetExport_.action()});
    installStudyWindow(shell_, &mainWindow_, crackWindow);
    // The study opens on the design actions and limits the session holds,
    // from the sheet dialog or a beam file.
    if (const auto* study = mainWindow_.findChild<QAction*>(QStringLiteral("studyAction"))) {
        QObject::connect(study, &QAction::triggered, &mainWindow_, [this] {
            if (StudyWindow* window = findStudyWindow(shell_)) {
                window->takeChecks(session_.checks);
            }
        });
    }
    installDesignWindow(shell_, session_, sheetExport_.action());
    installSectionDialog(shell_, &mainWindow_);
    installAboutDialog(shell_, &mainWindow_);
}

ProgramWindows::~ProgramWindows()
{
    // Nothing builds the crack window while the windows go.
    session_.attachWindows(nullptr, static_cast<QWidget*>(nullptr));
}

QWidget* ProgramWindows::buildCrackWindow()
{
    crackWindow_ = std::make_unique<TForm2>(session_.beamState);
    crackWindow_->recordRunsIn(&session_.runs);
    shell_.addSecondaryWindow(crackWindow_.get());
    return crackWindow_.get();
}

}  // namespace srcbeam::ui
