/*
 * Produces the sheet as PDF, HTML or Word bytes in memory and hands them to one atomic write.
 * TryWriteSheet picks the maker by format, and a failure while making the Word document returns
 * before the target path is touched. PDF output and direct painting on a printer share PaintSheet.
 */
#include "sheet/sheet_writer.h"

#include <QBuffer>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryFile>
#include <variant>

#include "filewrite/atomic_write.h"
#include "sheet/sheet_docx.h"
#include "sheet/sheet_drawing.h"
#include "sheet/sheet_html.h"
#include "sheet/sheet_pages.h"

namespace srcbeam::sheet {
namespace {

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

// Returns the first drawing in document order, or null when there is none; the pointer is into the
// document.
const Drawing* FindDrawing(const SheetDocument& document)
{
    for (const Section& section : document.sections) {
        for (const Block& block : section.blocks) {
            if (const auto* found = std::get_if<Drawing>(&block)) {
                return found;
            }
        }
    }
    return nullptr;
}

QImage DrawingImage(const Drawing& drawing)
{
    const QSizeF size = DrawingSize(drawing, 300);
    QImage image(size.toSize(), QImage::Format_RGB32);
    // A new QImage has undefined pixels, so the background must be filled before painting.
    image.fill(Qt::white);
    QPainter painter(&image);
    PaintDrawing(painter, QRectF(QPointF(0, 0), size), drawing);
    return image;
}

QByteArray HtmlBytes(const SheetDocument& document)
{
    return QByteArray::fromStdString(RenderHtml(document));
}

// The Word document's bytes, or why it could not be made. The zip library
// writes to a file, so the archive is made in a scratch file and read back.
std::variant<QByteArray, QString> DocxBytes(const SheetDocument& document)
{
    DocxPicture picture;
    if (const Drawing* drawing = FindDrawing(document)) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        DrawingImage(*drawing).save(&buffer, "PNG");
        // At 25.4 dots per inch one dot is one millimetre, so this is the drawing's size in
        // millimetres, while the PNG itself is rendered at 300 dpi. Without a drawing the picture
        // keeps its default state.
        const QSizeF size = DrawingSize(*drawing, 25.4);
        picture = {png.toStdString(), size.width(), size.height()};
    }
    QTemporaryFile scratch;
    if (!scratch.open()) {
        return scratch.errorString();
    }
    // Opening creates the file and gives it a name; closing lets WriteZip write to that name while
    // the file stays in place. It is opened again to read the archive back, and QTemporaryFile
    // deletes it when scratch goes out of scope.
    scratch.close();
    if (const auto error = WriteZip(scratch.fileName().toStdString(), DocxParts(document, picture))) {
        return QString::fromStdString(*error);
    }
    if (!scratch.open()) {
        return scratch.errorString();
    }
    return scratch.readAll();
}

QByteArray PdfBytes(const SheetDocument& document)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner scope destroys the writer before the buffer is read below.
        QPdfWriter pdf(&buffer);
        pdf.setTitle(Q(document.title));
        pdf.setCreator(Q(document.program));
        pdf.setResolution(300);
        // Must be set before painting, because PaintPages takes the page size and margins from the
        // device. The resolution of 300 equals the layout's, so the painter's scale is 1.
        pdf.setPageLayout(SheetPageLayout());
        PaintSheet(document, pdf);
    }
    return buffer.data();
}

}  // namespace

// Looks only at what follows the last dot, so "beam.v2.PDF" is a PDF and a name without a dot has
// no format.
std::optional<SheetFormat> FormatOfPath(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("pdf")) {
        return SheetFormat::Pdf;
    }
    if (suffix == QLatin1String("html") || suffix == QLatin1String("htm")) {
        return SheetFormat::Html;
    }
    if (suffix == QLatin1String("docx")) {
        return SheetFormat::Docx;
    }
    return std::nullopt;
}

QPageLayout SheetPageLayout()
{
    // The margins are left, top, right and bottom, which leaves 172 by 267 mm of the A4 page for
    // header, body and footer.
    return {QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(20, 18, 18, 12), QPageLayout::Millimeter};
}

void PaintSheet(const SheetDocument& document, QPagedPaintDevice& device)
{
    PaintPages(document, device);
}

std::optional<SheetWriteFailure> TryWriteSheet(const SheetDocument& document, const QString& path, SheetFormat format)
{
    // The whole file is made in memory and then written in one checked,
    // atomic step, as every file the program writes.
    QByteArray bytes;
    switch (format) {
        case SheetFormat::Pdf:
            bytes = PdfBytes(document);
            break;
        case SheetFormat::Html:
            bytes = HtmlBytes(document);
            break;
        case SheetFormat::Docx: {
            auto docx = DocxBytes(document);
            if (const auto* error = std::get_if<QString>(&docx)) {
                // Failures in making the Word document leave the code at 0; only a failed write
                // below carries an error number.
                return SheetWriteFailure{*error};
            }
            bytes = std::get<QByteArray>(std::move(docx));
            break;
        }
    }
    // Only WriteError becomes a returned failure; any other exception passes on to the caller.
    try {
        filewrite::WriteFileAtomically(path.toStdString(),
                                       std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    } catch (const filewrite::WriteError& error) {
        return SheetWriteFailure{QString::fromStdString(error.Reason()), error.Code()};
    }
    return std::nullopt;
}

std::optional<QString> WriteSheet(const SheetDocument& document, const QString& path, SheetFormat format)
{
    if (auto failure = TryWriteSheet(document, path, format)) {
        return std::move(failure->reason);
    }
    return std::nullopt;
}

}  // namespace srcbeam::sheet
