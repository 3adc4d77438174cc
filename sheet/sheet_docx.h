#pragma once
// The calculation sheet as a Word document (WordprocessingML): styles with
// East-Asian fonts, the title block and the tables as Word tables with their
// header rows repeated, each calculation step kept on one page, the drawing
// as a picture, the project in the page header and the page numbers in the
// footer. Plain C++; the drawing comes in as PNG bytes.

#include <string>
#include <vector>

#include "sheet/sheet_model.h"
#include "sheet/zip_archive.h"

namespace srcbeam::sheet {

struct DocxPicture {
    std::string png;  // empty when the sheet has no drawing
    double widthMm = 0;
    double heightMm = 0;
};

// The parts of the package, in the order they go into the archive.
[[nodiscard]] std::vector<ZipEntry> DocxParts(const SheetDocument& document, const DocxPicture& picture);

}  // namespace srcbeam::sheet
