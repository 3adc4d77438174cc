#pragma once
// CSV rows as beam cases: the header names a field of the case in each
// column, and each data row fills a case that starts from the command's
// check and title texts. The CSV batch and the JSON batch read their rows
// here, so they accept the same columns.

#include <optional>
#include <variant>
#include <vector>

#include "calc/beam_case.h"
#include "cli/csv_reader.h"

namespace srcbeam::cli {

// The column of a standard section, which sets hs, bs, tw and tf.
struct SectionColumn {
    bool operator==(const SectionColumn& /*other*/) const = default;
};

// A header column: a field of the case or the section.
using CaseColumn = std::variant<CaseField, SectionColumn>;

// The fields of the header's columns, each cell a key in any letter case
// with blanks around it or not. Raises ProblemError for a column that
// names no field or names one a second time, a usage CommandError for a
// section column beside a column of hs, bs, tw or tf.
[[nodiscard]] std::vector<CaseColumn> ReadHeader(const std::vector<std::string_view>& cells);

// A data row: fills the case, left empty by the caller, with the defaults
// and the row's texts set, and returns the problem that keeps it from
// running, if one does. The case is filled where the caller holds it, a
// record's, so that it is never moved. An empty load cell is a load not
// given; an empty check or title cell leaves the default; an empty section
// cell gives no section. A malformed row, or one with another number of
// fields than the header, is a problem with the case left empty; a section
// cell that names no section is one with the case as read.
[[nodiscard]] std::optional<Problem> ReadRow(const std::vector<CaseColumn>& columns, const CsvRecord& record,
                                             const BeamCase& defaults, BeamCase& beam);

}  // namespace srcbeam::cli
