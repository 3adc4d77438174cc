#include "ui/application_main.h"

#include "calc/beam_state.h"
#include "ui/app.h"
#include "ui/beam_file_actions.h"
#include "ui/main_window.h"
#include "ui/section_dialog.h"
#include "ui/serviceability_window.h"
#include "ui/sheet_export.h"
#include "ui/shell.h"
#include "ui/study_window.h"

namespace srcbeam::ui {

int runSrcbeam(int argc, char* argv[], const std::function<void(QWidget&)>& afterCreate)
{
    SrcbeamApplication app(argc, argv);
    TBeamState BeamState;

    TForm1 Form1(BeamState);
    // Destroyed before the main window.
    TForm2 Form2(BeamState);
    Form1.setCrackAndDeflectionWindow(&Form2);
    WindowShell shell(&Form1, {&Form2});
    BeamRuns runs;
    Form1.recordRunsIn(&runs);
    Form2.recordRunsIn(&runs);
    // The context menu: beam files, the calculation sheet, the study.
    installBeamFileActions(shell, &Form1, &Form2);
    SheetExport sheetExport(BeamState, runs, &Form1);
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
