#pragma once
// Beam files in the windows: 打开… (Ctrl+O), 保存 (Ctrl+S), 另存为…
// (Ctrl+Shift+S) and the recent files in the context menu of both windows, a
// file dropped on either window, and a file named on the command line.
// Opening fills every field of both windows and calculates nothing.

#include <QObject>
#include <QStringList>
#include <memory>

#include "beamfile/beam_file.h"

class QAction;
class QMenu;
class QWidget;

namespace srcbeam::ui {

class WindowShell;

class BeamFileActions : public QObject {
    Q_OBJECT

public:
    BeamFileActions(WindowShell& shell, QWidget* mainWindow, QWidget* crackWindow);
    ~BeamFileActions() override;

    // Fills both windows from the file. A file that cannot be used leaves
    // the windows as they were and is explained in a message box.
    bool openFile(const QString& path);
    // Writes the windows' texts to the file; a failure is explained in a
    // message box and the old file stays as it was.
    bool saveFile(const QString& path);

    // The file last opened or saved, which 保存 writes; empty before.
    [[nodiscard]] QString currentFile() const { return currentFile_; }
    [[nodiscard]] QStringList recentFiles() const;

    void open();
    void save();
    void saveAs();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    [[nodiscard]] beamfile::BeamFile collect() const;
    void fill(const beamfile::BeamFile& file);
    void remember(const QString& path);
    void rebuildRecentMenu();
    [[nodiscard]] bool isOurWindow(QObject* object) const;

    QWidget* mainWindow_;
    QWidget* crackWindow_;
    QString currentFile_;
    // The checks and the title block have no fields in the windows; what a
    // file brought along is saved back with it.
    CheckTexts check_;
    TitleBlock title_;
    std::unique_ptr<QMenu> recentMenu_;
};

// Adds the beam-file commands to the windows and opens the file that the
// program's command line names, once the event loop runs.
void installBeamFileActions(WindowShell& shell, QWidget* mainWindow, QWidget* crackWindow);

}  // namespace srcbeam::ui
