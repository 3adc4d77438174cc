#pragma once
// The calculation sheet on paper and in files: PDF (A4, page numbers, the
// Chinese font embedded), HTML with the drawing as inline SVG, and ODT for
// editing in a word processor. Needs a QGuiApplication.

#include <QString>
#include <memory>
#include <optional>

#include "sheet/sheet_model.h"

class QPagedPaintDevice;
class QTextDocument;

namespace srcbeam::sheet {

enum class SheetFormat { Pdf, Html, Odt };

// By the file name's extension, case-insensitive; none for any other.
[[nodiscard]] std::optional<SheetFormat> FormatOfPath(const QString& path);

// The sheet as a text document laid out for the device's pages, with the
// drawing as vector graphics. The document's page size is set for the device.
[[nodiscard]] std::unique_ptr<QTextDocument> LayOutSheet(const SheetDocument& document, QPagedPaintDevice& device);

// Paints a laid-out sheet page by page, with the page number at the foot of
// each page. The device must be the one the sheet was laid out for.
void PaintSheet(QTextDocument& document, QPagedPaintDevice& device, const QString& footer);

// Writes the sheet; an error message when the file cannot be written.
[[nodiscard]] std::optional<QString> WriteSheet(const SheetDocument& document, const QString& path, SheetFormat format);

}  // namespace srcbeam::sheet
