#pragma once
// Beam files in the windows: 打开… (Ctrl+O), 保存 (Ctrl+S), 另存为…
// (Ctrl+Shift+S) and the recent files in the context menu of both windows, a
// file dropped on either window, and a file named on the command line.
// Opening fills every field of both windows and the session's check and
// title texts, and calculates nothing; saving writes what the session holds.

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
    [[nodiscard]] bool isOurWindow(QObject* object) const;

    Session& session_;
    std::unique_ptr<QMenu> recentMenu_;
};

// Adds the beam-file commands to the windows and opens the file that the
// program's command line names, once the event loop runs.
void installBeamFileActions(WindowShell& shell, Session& session);

}  // namespace srcbeam::ui
