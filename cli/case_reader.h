#pragma once
// CSV rows as beam cases: the header names a field of the case in each
// column, and each data row fills a case that starts from the command's
// check and title texts. The CSV batch and the JSON batch read their rows
// here, so they accept the same columns.

#include <variant>
#include <vector>

#include "calc/beam_case.h"
#include "cli/csv_reader.h"

namespace srcbeam::cli {

// The fields of the header's columns. Raises ProblemError for a column that
// names no field or names one a second time.
[[nodiscard]] std::vector<CaseField> ReadHeader(const std::vector<std::string>& names);

// A data row as a case: the defaults with the row's texts set, its fields
// moved out of the record. An empty load cell is a load not given; an empty
// check or title cell leaves the default. A malformed row, or one with
// another number of fields than the header, is a problem.
[[nodiscard]] std::variant<BeamCase, Problem> ReadRow(const std::vector<CaseField>& columns, CsvRecord& record,
                                                      const BeamCase& defaults);

}  // namespace srcbeam::cli
