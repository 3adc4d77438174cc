#pragma once
// srcbeam-calc --csv FILE --xlsx BOOK.xlsx: the batch's results as an Excel
// workbook in place of the CSV on standard output.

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

}  // namespace srcbeam::cli
