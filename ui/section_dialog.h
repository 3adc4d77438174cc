#pragma once

#include <QDialog>

#include "sections/steel_sections.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace srcbeam::ui {

class WindowShell;

// "选择型钢截面…": the hot-rolled H sections of GB/T 11263-2017, narrowed by
// series and by what is typed ("HN4", "400×200"). Choosing one puts its h, b,
// tw and tf into hs, bs, tw and tf of the main window, written with the
// current decimal separator; the fields stay free to edit.
class SectionDialog : public QDialog {
    Q_OBJECT

public:
    explicit SectionDialog(QWidget* mainWindow);

    // The section of the current row, if a row is shown and current.
    [[nodiscard]] const sections::SteelSection* currentSection() const;

private:
    void applyFilter();
    void choose();

    QWidget* mainWindow_;
    QComboBox* seriesBox_;
    QLineEdit* filterEdit_;
    QTableWidget* table_;
    QPushButton* chooseButton_;
};

// Adds the command to the context menu of every window, with Ctrl+H.
void installSectionDialog(WindowShell& shell, QWidget* mainWindow);

}  // namespace srcbeam::ui
