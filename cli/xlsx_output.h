#pragma once
// --xlsx BOOK.xlsx: the results of a batch, a sweep or a design search as an
// Excel workbook in place of the CSV on standard output.

#include <functional>
#include <memory>
#include <string>

#include "cli/batch_run.h"

namespace srcbeam::cli {

// The columns of the CSV output in one sheet: above each key its Chinese
// caption, both rows frozen; a number as a numeric cell holding the double
// that the JSON output's "number" holds (an input as typed when its text is
// the shortest form of its number), any other text as text; the ratios as
// numbers shown 0.000 and the verdict coloured. The workbook is written when
// the rows are finished, replacing path whole or not at all; an input/output
// CommandError says why it could not be, also when the library that writes
// it (libxlsxwriter) is not installed.
[[nodiscard]] std::unique_ptr<BatchOutput> XlsxBatchOutput(const std::string& path);

// Runs write, which writes the workbook at path (workbook/xlsx_book.h), and
// turns its failure into the input/output CommandError that names the file.
void WriteWorkbook(const std::string& path, const std::function<void()>& write);

}  // namespace srcbeam::cli
