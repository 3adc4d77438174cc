/*
 * Writes a table, supplied as a callback that fills a RowWriter, to a file the user picks.
 * exportTable asks for the path and settles its suffix; writeTableFile then chooses the format
 * from that suffix alone, so a name typed with .xlsx gives a workbook whichever filter was
 * selected. Write and workbook errors come back as Chinese status text instead of leaving as
 * exceptions.
 */
#include "ui/table_export.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <string>

#include "beamfile/beam_file_problem.h"
#include "filewrite/atomic_write.h"
#include "table/csv_writer.h"
#include "ui/window_fields.h"
#include "workbook/table_book.h"
#include "workbook/xlsx_book.h"

namespace srcbeam::ui {
namespace {

const QString CsvFilter = QStringLiteral("CSV 文件 (*.csv)");
const QString WorkbookFilter = QStringLiteral("Excel 工作簿 (*.xlsx)");

bool isWorkbookName(const QString& path)
{
    return QFileInfo(path).suffix().compare(QStringLiteral("xlsx"), Qt::CaseInsensitive) == 0;
}

// Worded as a beam file that cannot be saved.
QString writeErrorText(const filewrite::WriteError& error, const std::string& file)
{
    beamfile::BeamFileProblem problem;
    // Only a read-only file has a kind of its own; every other refusal becomes CannotWrite, with
    // the reason and code carried along.
    problem.kind = error.Why() == filewrite::Refusal::ReadOnlyFile ? beamfile::FileProblemKind::ReadOnlyFile
                                                                   : beamfile::FileProblemKind::CannotWrite;
    problem.file = file;
    problem.reason = error.what();
    problem.error = error.Code();
    problem.saving = true;
    return toQString(ChineseText(problem));
}

}  // namespace

QString writeTableFile(const QString& path, const TableWriting& write)
{
    const QString shown = QDir::toNativeSeparators(path);
    const std::string file = shown.toStdString();
    try {
        if (isWorkbookName(path)) {
            workbook::TableBook book;
            write(book);
            book.Write(file);
        } else {
            // The whole CSV is gathered in memory first, so a callback that throws does so before
            // the file is touched. Finish has to come before csv is handed on.
            std::string csv;
            table::CsvWriter writer([&csv](std::string_view bytes) { csv += bytes; });
            write(writer);
            writer.Finish();
            filewrite::WriteFileAtomically(file, csv);
        }
    } catch (const filewrite::WriteError& error) {
        return writeErrorText(error, file);
    } catch (const workbook::WorkbookError& error) {
        return toQString(workbook::ChineseText(error));
    }
    return QStringLiteral("已导出 ") + shown;
}

QString exportTable(QWidget* parent, const QString& name, const TableWriting& write)
{
    const QString filters = workbook::WorkbooksBuilt() ? CsvFilter + QStringLiteral(";;") + WorkbookFilter : CsvFilter;
    QString chosen;
    QString path = QFileDialog::getSaveFileName(parent, QStringLiteral("导出表格"), name + QStringLiteral(".csv"),
                                                filters, &chosen);
    if (path.isEmpty()) {
        return {};
    }
    // A name typed without either suffix gets the one of the chosen type.
    if (const QString suffix = QFileInfo(path).suffix().toLower();
        suffix != QStringLiteral("csv") && suffix != QStringLiteral("xlsx")) {
        // Any other suffix is kept as part of the name: "beam.v2" becomes "beam.v2.csv", or
        // "beam.v2.xlsx" under the workbook filter.
        path += chosen == WorkbookFilter ? QStringLiteral(".xlsx") : QStringLiteral(".csv");
    }
    return writeTableFile(path, write);
}

}  // namespace srcbeam::ui
