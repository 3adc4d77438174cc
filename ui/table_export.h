#pragma once
// 导出表格…: a table of the study or the design search written as a CSV
// file or as an Excel workbook, the same files the command writes without
// and with --xlsx.

#include <QString>
#include <functional>

#include "table/row_writer.h"

class QWidget;

namespace srcbeam::ui {

// Writes the table's header and rows to the writer it is given.
using TableWriting = std::function<void(table::RowWriter&)>;

// Writes the table to path: a workbook when the name ends in .xlsx, CSV
// otherwise. Returns the status line's text: where it went, or why it could
// not be written, in Chinese.
[[nodiscard]] QString writeTableFile(const QString& path, const TableWriting& write);

// Asks for the file (CSV, or a workbook where this build writes them),
// named name.csv to start with, then writeTableFile; an empty text when the
// user cancels.
[[nodiscard]] QString exportTable(QWidget* parent, const QString& name, const TableWriting& write);

}  // namespace srcbeam::ui
