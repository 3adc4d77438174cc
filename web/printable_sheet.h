#pragma once
// The calculation sheet's HTML page made ready for the browser's printing:
// A4 pages with the sheet's margins, headings kept with what follows them,
// no table, step or drawing split over two pages, and on screen the sheet
// as a sheet of paper with a print button that does not print.

#include <string>

namespace srcbeam::web {

[[nodiscard]] std::string PrintableSheet(std::string html);

}  // namespace srcbeam::web
