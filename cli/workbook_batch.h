#pragma once
// The batch with workbooks on either side: an .xlsx input read as the CSV of
// its first sheet, and the results written to a workbook with --xlsx.

#include <optional>
#include <ostream>
#include <string>

#include "cli/batch_run.h"

namespace srcbeam::cli {

// RunBatch on the file at path ("-" for standard input), an .xlsx read as its
// first sheet; the results to out, or with xlsx_path to that workbook.
ExitStatus RunBatchFile(const std::string& path, const std::optional<std::string>& xlsx_path, std::ostream& out,
                        const BatchOptions& options);

}  // namespace srcbeam::cli
