#include "ui/program_windows.h"

#include "ui/about_box.h"
#include "ui/beam_file_actions.h"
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
    // sections, what the program is.
    installBeamFileActions(shell_, session_);
    shell_.addMenuGroup({sheetExport_.action()});
    installStudyWindow(shell_, &mainWindow_, crackWindow);
    installSectionDialog(shell_, &mainWindow_);
    installAboutBox(shell_, &mainWindow_);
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
