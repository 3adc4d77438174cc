#pragma once

#include <QDialog>

namespace srcbeam::ui {

class WindowShell;

// "关于 srcbeam…": the version, the licence and the third-party parts with
// their licence texts (NOTICE and LICENSE, built into the program), which
// must travel with the embedded font and may be read without the package's
// documentation folder.
class AboutDialog : public QDialog {
    Q_OBJECT

public:
    explicit AboutDialog(QWidget* parent);
};

// Adds the command to the context menu of every window, last.
void installAboutDialog(WindowShell& shell, QWidget* mainWindow);

}  // namespace srcbeam::ui
