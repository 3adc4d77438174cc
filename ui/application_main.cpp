#include "ui/application_main.h"

#include "ui/app.h"
#include "ui/beam_file_actions.h"
#include "ui/main_window.h"
#include "ui/section_dialog.h"
#include "ui/serviceability_window.h"
#include "ui/session.h"
#include "ui/sheet_export.h"
#include "ui/shell.h"
#include "ui/study_window.h"

namespace srcbeam::ui {

int runSrcbeam(int argc, char* argv[], const std::function<void(QWidget&)>& afterCreate)
{
    SrcbeamApplication app(argc, argv);
    // The beam the windows work on, before the windows.
    Session session;

    TForm1 Form1(session.beamState);
    // Destroyed before the main window.
    TForm2 Form2(session.beamState);
    Form1.setCrackAndDeflectionWindow(&Form2);
    session.attachWindows(&Form1, &Form2);
    WindowShell shell(&Form1, {&Form2});
    Form1.recordRunsIn(&session.runs);
    Form2.recordRunsIn(&session.runs);
    // The context menu: beam files, the calculation sheet, the study.
    installBeamFileActions(shell, session);
    SheetExport sheetExport(session, &Form1);
    shell.addMenuGroup({sheetExport.action()});
    installStudyWindow(shell, &Form1, &Form2);
    installSectionDialog(shell, &Form1);
    if (afterCreate) {
        afterCreate(Form1);
    }

    Form1.show();
    return SrcbeamApplication::exec();
}

}  // namespace srcbeam::ui
