#pragma once

#include <QObject>
#include <QString>
#include <optional>

#include "sheet/sheet_model.h"
#include "ui/sheet_dialog.h"

class QAction;
class QPrinter;
class QWidget;

namespace srcbeam::ui {

class Session;

// "导出计算书…" (Ctrl+P): the calculation sheet of the last capacity run and,
// when the crack window has run on that section, of its serviceability run,
// saved as PDF, HTML or Word, previewed or printed. The sheet is built from
// the session's beam state and recorded runs; when the windows show inputs
// those runs did not read, it says so and offers to calculate first, so the
// sheet always describes what is on screen, and then goes on with what was
// chosen in the dialog. A run that failed is named, with the input that
// stopped it, before a sheet of it is made.
class SheetExport : public QObject {
    Q_OBJECT

public:
    SheetExport(Session& session, QWidget* mainWindow);

    [[nodiscard]] QAction* action() const { return action_; }

    // The sheet with the session's texts; none before a capacity run.
    [[nodiscard]] std::optional<sheet::SheetDocument> document() const;
    // The session's check and title texts, as the dialog shows them.
    [[nodiscard]] SheetSettings settings() const;
    void setSettings(const SheetSettings& settings);

    // Writes the sheet, the format by the extension; an error message in
    // Chinese, naming the file, when it cannot.
    [[nodiscard]] std::optional<QString> save(const QString& path) const;

private:
    void exportSheet();
    // Whether the last runs describe the windows, after offering to
    // calculate when they do not.
    [[nodiscard]] bool runsDescribeTheWindows(QWidget* parent);
    // Whether to make a sheet of runs that failed, after saying where.
    [[nodiscard]] bool exportDespiteFailure(QWidget* parent);
    void saveWithDialog(QWidget* parent);
    void preview(QWidget* parent);
    void print(QWidget* parent);
    void paintOn(QPrinter& printer) const;

    Session& session_;
    QWidget* mainWindow_;
    QAction* action_;
    QString lastDirectory_;
};

}  // namespace srcbeam::ui
