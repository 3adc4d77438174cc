#pragma once
// The one beam the windows work on. Created before the windows, it owns the
// beam state they calculate on, the records of their last runs, the check
// and title texts (which have no fields in the windows), the file the beam
// was last opened from or saved to, and what that file holds, so that it can
// tell whether the windows differ from it and whether the last runs still
// describe what is on screen.

#include <QString>
#include <vector>

#include "beamfile/beam_file.h"
#include "calc/beam_state.h"
#include "calc/recorded_run.h"

class QWidget;

namespace srcbeam::ui {

class Session {
public:
    TBeamState beamState;
    BeamRuns runs;
    CheckTexts checks;
    TitleBlock title;

    // The windows whose fields hold the inputs.
    void attachWindows(QWidget* mainWindow, QWidget* crackWindow);
    [[nodiscard]] QWidget* mainWindow() const { return mainWindow_; }
    [[nodiscard]] QWidget* crackWindow() const { return crackWindow_; }

    // The beam as a file would hold it: every field's text, the check and
    // title texts, the current decimal separator.
    [[nodiscard]] beamfile::BeamFile contents() const;
    // Fills both windows and the texts from a file read from path; the
    // result fields are cleared, since they belong to the beam before.
    void load(const beamfile::BeamFile& file, const QString& path);
    // The contents were written to path.
    void saved(const QString& path);

    // The file last opened or saved, which 保存 writes; empty before.
    [[nodiscard]] const QString& currentFile() const { return currentFile_; }
    // Whether the windows or the texts differ from that file.
    [[nodiscard]] bool differsFromFile() const;
    // The inputs whose window text differs from the one the last runs read,
    // in table order; empty when the runs describe what is on screen.
    [[nodiscard]] std::vector<Input> changedSinceRuns() const;

private:
    [[nodiscard]] QWidget* windowOf(Input input) const;

    QWidget* mainWindow_ = nullptr;
    QWidget* crackWindow_ = nullptr;
    QString currentFile_;
    std::optional<beamfile::BeamFile> fileContents_;
};

}  // namespace srcbeam::ui
