#pragma once
// The calculation sheet's HTML page made ready for the browser's printing:
// A4 pages with the sheet's margins, headings kept with what follows them,
// no table, step or drawing split over two pages, and on screen the sheet
// as a sheet of paper with a print button that does not print. Printed, every
// page carries the program and its number at its foot, and every page after
// the first the sheet's header at its head, as the program's PDF does.

#include <string>

#include "sheet/sheet_model.h"

namespace srcbeam::web {

[[nodiscard]] std::string PrintableSheet(const sheet::SheetDocument& document);

}  // namespace srcbeam::web
