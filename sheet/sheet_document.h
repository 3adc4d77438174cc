#pragma once
// The calculation sheet of one beam as a single HTML page, the section drawn
// as inline SVG: the sheet wherever no Qt runs (the browser build among
// them). Plain C++.

#include <string>

#include "calc/beam_record.h"

namespace srcbeam::sheet {

// The whole page, from the record's title texts, check settings, state and
// runs; empty for a record whose case never ran (its problem is the report).
[[nodiscard]] std::string SheetHtml(const BeamRecord& record);

}  // namespace srcbeam::sheet
