#pragma once
// The calculation sheet on paper and in files: PDF (A4, page numbers, the
// Chinese font embedded), HTML with the drawing as inline SVG, and a Word
// document (.docx) for editing in Word or WPS. Needs a QGuiApplication.

#include <QPageLayout>
#include <QString>
#include <optional>

#include "sheet/sheet_model.h"

class QPagedPaintDevice;

namespace srcbeam::sheet {

enum class SheetFormat { Pdf, Html, Docx };

// By the file name's extension, case-insensitive; none for any other.
[[nodiscard]] std::optional<SheetFormat> FormatOfPath(const QString& path);

// A4 portrait with the sheet's margins; a printer is set to it before the
// sheet is painted on it.
[[nodiscard]] QPageLayout SheetPageLayout();

// Paints the sheet on a paged device (a PDF writer or a printer) page by
// page, with the program and the page number at the foot of each page. The
// pages are laid out at 300 dots per inch on the device's page layout and
// scaled to the device, so a printer, its preview and a PDF file show the
// same pages whatever resolution and fonts the device reports.
void PaintSheet(const SheetDocument& document, QPagedPaintDevice& device);

// Why a sheet could not be written: the system's or the library's words and,
// where the system gave one, its error number, so that a message in another
// language can say the same.
struct SheetWriteFailure {
    QString reason;
    int code = 0;
};

// Writes the sheet; why not when the file cannot be written.
[[nodiscard]] std::optional<SheetWriteFailure> TryWriteSheet(const SheetDocument& document, const QString& path,
                                                             SheetFormat format);

// The same with the reason alone.
[[nodiscard]] std::optional<QString> WriteSheet(const SheetDocument& document, const QString& path, SheetFormat format);

}  // namespace srcbeam::sheet
