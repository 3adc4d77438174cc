#pragma once
// The one beam the windows work on. Created before the windows, it owns the
// beam state they calculate on, the records of their last runs, the check
// and title texts (which have no fields in the windows), the file the beam
// was last opened from or saved to, and what that file holds, so that it can
// tell whether the windows differ from it and whether the last runs still
// describe what is on screen.

#include <QString>
#include <functional>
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
    // The same with a crack window that buildCrackWindow makes the first time
    // it is needed; until then its fields hold what a new window holds.
    void attachWindows(QWidget* mainWindow, std::function<QWidget*()> buildCrackWindow);
    [[nodiscard]] QWidget* mainWindow() const { return mainWindow_; }
    // Builds the crack window when it is not there yet.
    [[nodiscard]] QWidget* crackWindow() const;
    // The crack window if it has been built; none before.
    [[nodiscard]] QWidget* builtCrackWindow() const { return crackWindow_; }
    // Runs whenBuilt on the crack window now if it is there, else as soon as
    // it is built.
    void whenCrackWindowBuilt(const std::function<void(QWidget&)>& whenBuilt);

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
    // Whether the windows or the texts differ from that file or, before
    // any file, from what the windows held when they were attached: the
    // inputs a document program would ask to save before they are replaced.
    [[nodiscard]] bool differsFromFile() const;
    // The inputs whose window text differs from the one the last runs read,
    // in table order; empty when the runs describe what is on screen.
    [[nodiscard]] std::vector<Input> changedSinceRuns() const;

private:
    [[nodiscard]] QWidget* windowOf(Input input) const;
    // The text of an input field; a crack window not built yet holds what a
    // new one holds, so reading it builds nothing.
    [[nodiscard]] QString inputText(Input input) const;
    // What the windows and the texts hold, read without building the crack
    // window: until it is built its fields hold what a new one holds.
    [[nodiscard]] beamfile::BeamFile startContents() const;

    QWidget* mainWindow_ = nullptr;
    // Built on first use, from a const accessor as much as any other.
    mutable QWidget* crackWindow_ = nullptr;
    std::function<QWidget*()> buildCrackWindow_;
    std::vector<std::function<void(QWidget&)>> crackWindowBuilt_;
    QString currentFile_;
    std::optional<beamfile::BeamFile> fileContents_;
    beamfile::BeamFile startContents_;
};

}  // namespace srcbeam::ui
