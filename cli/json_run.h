#pragma once
// --json: the single run and the batch with JSON output.

#include <iosfwd>
#include <memory>

#include "cli/batch_run.h"
#include "cli/command_line.h"
#include "cli/exit_status.h"

namespace srcbeam::cli {

// One beam as one JSON object on one line; the error text also goes to err.
ExitStatus RunSingleJson(const Invocation& invocation, std::ostream& out, std::ostream& err);

// One JSON object per CSV data row (JSON Lines), each with the "line" the
// row begins on.
[[nodiscard]] std::unique_ptr<BatchOutput> JsonBatchOutput(std::ostream& out, bool withState);

}  // namespace srcbeam::cli
