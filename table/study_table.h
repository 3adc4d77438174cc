#pragma once
// The table of a parametric study in the columns of the batch: the inputs
// given (the varied one among them), the results, the error and its input,
// then the ratios of the checks that apply and the verdict. The command's
// --sweep prints it and the study window copies it, as CSV; the page lays
// out its cells.

#include "study/study.h"
#include "table/csv_writer.h"

namespace srcbeam::table {

// Writes the header and one row per point; returns whether any point failed.
bool WriteStudyTable(const study::Study& study, RowWriter& writer);

}  // namespace srcbeam::table
