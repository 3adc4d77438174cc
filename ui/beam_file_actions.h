#pragma once
// Beam files in the windows: 打开… (Ctrl+O), 保存 (Ctrl+S), 另存为…
// (Ctrl+Shift+S) and the recent files in the context menu of both windows, a
// file dropped on either window, and a file named on the command line.
// Opening fills every field of both windows and the session's check and
// title texts, and calculates nothing; saving writes what the session holds.
// Before 打开, a recent file or a drop replaces inputs that differ from their
// file, the user is asked whether to save them first; closing the program
// asks nothing. The context menu names the current file and whether the
// inputs changed since it was saved, and a save is confirmed briefly.

#include <QObject>
#include <QStringList>
#include <memory>

#include "beamfile/beam_file.h"

class QAction;
class QMenu;
class QWidget;

namespace srcbeam::ui {

class Session;
class WindowShell;

class BeamFileActions : public QObject {
    Q_OBJECT

public:
    BeamFileActions(WindowShell& shell, Session& session);
    ~BeamFileActions() override;

    // Fills both windows from the file. A file that cannot be used leaves
    // the windows as they were and is explained in a message box.
    bool openFile(const QString& path);
    // Writes the windows' texts to the file; a failure is explained in a
    // message box and the old file stays as it was.
    bool saveFile(const QString& path);
    // Opens the file after asking, when the inputs differ from their file,
    // whether to save them first (保存, 不保存, 取消).
    bool replaceWithFile(const QString& path);
    // Asks whether to save inputs that differ from their file; false when
    // the user cancels or the save fails.
    bool mayReplaceInputs();
    // The file named on the program's command line, once the event loop
    // runs; more than one is explained and only the first opened.
    void openCommandLineFiles(const QStringList& paths);

    // The file last opened or saved, which 保存 writes; empty before.
    [[nodiscard]] QString currentFile() const;
    [[nodiscard]] QStringList recentFiles() const;

    void open();
    void save();
    void saveAs();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void remember(const QString& path);
    void rebuildRecentMenu();
    void describeCurrentFile();
    void confirmSaved(const QString& path);
    [[nodiscard]] bool isOurWindow(QObject* object) const;

    Session& session_;
    std::unique_ptr<QMenu> recentMenu_;
    QAction* currentFileAction_ = nullptr;
};

// Adds the beam-file commands to the windows and opens the file that the
// program's command line names, once the event loop runs.
void installBeamFileActions(WindowShell& shell, Session& session);

}  // namespace srcbeam::ui
