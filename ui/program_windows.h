#pragma once

#include <memory>

#include "ui/main_window.h"
#include "ui/sheet_export.h"
#include "ui/shell.h"

namespace srcbeam::ui {

class Session;
class TForm2;

// The windows of the program on one session, wired as srcbeam starts them:
// the main window, the context menu's commands in every window, and the crack
// and deflection window. That window stays hidden until its button is pressed
// and costs a tenth of the start-up, so it is built the first time anything
// needs it (its button, a beam file, the sheet, the study) and then joins the
// others exactly as if it had been there from the start: at its own place,
// with its focus on 计算, the same context menu, recording its runs and
// taking dropped beam files.
class ProgramWindows {
public:
    explicit ProgramWindows(Session& session);
    ~ProgramWindows();
    ProgramWindows(const ProgramWindows&) = delete;
    ProgramWindows& operator=(const ProgramWindows&) = delete;

    [[nodiscard]] TForm1& mainWindow() { return mainWindow_; }

private:
    QWidget* buildCrackWindow();

    Session& session_;
    TForm1 mainWindow_;
    // Destroyed before the main window, as the shell and the sheet export.
    std::unique_ptr<TForm2> crackWindow_;
    WindowShell shell_;
    SheetExport sheetExport_;
};

}  // namespace srcbeam::ui
