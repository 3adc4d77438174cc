#pragma once

#include <QString>

#include "study/study.h"

namespace srcbeam::ui {

// The study's table as a spreadsheet takes it from the clipboard: the
// columns of the CSV, fields split by tabs and rows by line breaks. A tab or
// line break inside a text (an error message) becomes a blank, so that every
// field stays in its cell.
[[nodiscard]] QString tabSeparatedStudyTable(const study::Study& study);

}  // namespace srcbeam::ui
