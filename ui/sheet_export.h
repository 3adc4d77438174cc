#pragma once

#include <QObject>
#include <QString>
#include <optional>

#include "calc/beam_state.h"
#include "calc/recorded_run.h"
#include "sheet/sheet_model.h"
#include "ui/sheet_dialog.h"

class QAction;
class QPrinter;
class QWidget;

namespace srcbeam::ui {

// "导出计算书…" (Ctrl+P): the calculation sheet of the last capacity run and,
// when the crack window has run on that section, of its serviceability run,
// saved as PDF, HTML or Word, previewed or printed. Nothing is calculated
// here: the sheet is built from the beam state and the recorded runs.
class SheetExport : public QObject {
    Q_OBJECT

public:
    SheetExport(const TBeamState& state, const BeamRuns& runs, QWidget* mainWindow);

    [[nodiscard]] QAction* action() const { return action_; }

    // The sheet with the session's settings; none before a capacity run.
    [[nodiscard]] std::optional<sheet::SheetDocument> document() const;
    [[nodiscard]] const SheetSettings& settings() const { return settings_; }
    void setSettings(const SheetSettings& settings) { settings_ = settings; }

    // Writes the sheet, the format by the extension; an error message when it
    // cannot.
    [[nodiscard]] std::optional<QString> save(const QString& path) const;

private:
    void exportSheet();
    void saveWithDialog(QWidget* parent);
    void preview(QWidget* parent);
    void print(QWidget* parent);
    void paintOn(QPrinter& printer) const;

    const TBeamState& state_;
    const BeamRuns& runs_;
    QWidget* mainWindow_;
    QAction* action_;
    SheetSettings settings_;
    QString lastDirectory_;
};

}  // namespace srcbeam::ui
