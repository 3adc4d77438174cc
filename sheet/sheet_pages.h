#pragma once
// The printed pages of the sheet. The document is cut into pieces that are
// never split across pages (the title block, a heading, a paragraph, a
// table, one calculation step, the drawing); each is laid out once and the
// pieces are placed page by page, a heading or a caption kept with what
// follows it, and a table taller than a page continued with its header
// repeated. Every page carries the project and member at its head and the
// program and page number at its foot. Needs a QGuiApplication.

#include <QPagedPaintDevice>

#include "sheet/sheet_model.h"

namespace srcbeam::sheet {

// Paints the pages on a PDF writer or a printer set to the sheet's page
// layout. The pieces are laid out at 300 dots per inch and scaled to the
// device, so a printer, its preview and a PDF file show the same pages.
void PaintPages(const SheetDocument& document, QPagedPaintDevice& device);

// The font of the printed pages: Latin letters and digits from DejaVu Sans,
// Chinese from the sheet's own cut of Noto Sans CJK SC.
[[nodiscard]] QFont PageFont(qreal points);

}  // namespace srcbeam::sheet
