#pragma once
// The table of a design search: the candidates kept, best first, in the
// columns of the batch with its check columns (a "section" column in place
// of hs, bs, tw and tf when sections are searched), then the cost and the
// steel mass per metre. Each row is the batch row of that beam, so it can
// be fed back to the batch or to a single run. The command prints it and
// the design window exports it.

#include <vector>

#include "study/design_search.h"
#include "table/row_writer.h"

namespace srcbeam::table {

void WriteDesignTable(const study::DesignSpace& space, const std::vector<study::DesignRow>& rows, RowWriter& writer);

// The input columns of the table, after the section's when it is searched.
[[nodiscard]] std::vector<Input> DesignInputColumns(const study::DesignSpace& space);

}  // namespace srcbeam::table
