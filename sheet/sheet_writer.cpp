#include "sheet/sheet_writer.h"

#include <QBuffer>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QSvgGenerator>
#include <QTemporaryFile>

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
    const QSizeF size = DrawingSize(300);
    QImage image(size.toSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    PaintDrawing(painter, QRectF(QPointF(0, 0), size), drawing);
    return image;
}

QString DrawingSvg(const Drawing& drawing)
{
    const QSizeF size = DrawingSize(96);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(size.toSize());
    generator.setViewBox(QRectF(QPointF(0, 0), size));
    {
        QPainter painter(&generator);
        PaintDrawing(painter, QRectF(QPointF(0, 0), size), drawing);
    }
    QString svg = QString::fromUtf8(buffer.data());
    // Inline in HTML: the element only, without the XML declaration.
    return svg.mid(svg.indexOf(QStringLiteral("<svg")));
}

std::optional<QString> WriteHtml(const SheetDocument& document, const QString& path)
{
    const Drawing* drawing = FindDrawing(document);
    const QString markup = drawing != nullptr ? DrawingSvg(*drawing) : QString();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return file.errorString();
    }
    file.write(QByteArray::fromStdString(RenderHtml(document, markup.toStdString())));
    if (!file.commit()) {
        return file.errorString();
    }
    return std::nullopt;
}

std::optional<QString> WriteDocx(const SheetDocument& document, const QString& path)
{
    DocxPicture picture;
    if (const Drawing* drawing = FindDrawing(document)) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        DrawingImage(*drawing).save(&buffer, "PNG");
        const QSizeF size = DrawingSize(25.4);
        picture = {png.toStdString(), size.width(), size.height()};
    }
    // The archive is made in a scratch file and then written over the target
    // in one step, so a failure never leaves a broken document behind.
    QTemporaryFile scratch;
    if (!scratch.open()) {
        return scratch.errorString();
    }
    scratch.close();
    if (const auto error = WriteZip(scratch.fileName().toStdString(), DocxParts(document, picture))) {
        return QString::fromStdString(*error);
    }
    if (!scratch.open()) {
        return scratch.errorString();
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(scratch.readAll()) < 0) {
        return file.errorString();
    }
    if (!file.commit()) {
        return file.errorString();
    }
    return std::nullopt;
}

std::optional<QString> WritePdf(const SheetDocument& document, const QString& path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return file.errorString();
    }
    {
        QPdfWriter pdf(&file);
        pdf.setTitle(Q(document.title));
        pdf.setCreator(Q(document.program));
        pdf.setResolution(300);
        pdf.setPageLayout(SheetPageLayout());
        PaintSheet(document, pdf);
    }
    if (!file.commit()) {
        return file.errorString();
    }
    return std::nullopt;
}

}  // namespace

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
    return {QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(20, 18, 18, 12), QPageLayout::Millimeter};
}

void PaintSheet(const SheetDocument& document, QPagedPaintDevice& device)
{
    PaintPages(document, device);
}

std::optional<QString> WriteSheet(const SheetDocument& document, const QString& path, SheetFormat format)
{
    switch (format) {
        case SheetFormat::Pdf:
            return WritePdf(document, path);
        case SheetFormat::Html:
            return WriteHtml(document, path);
        case SheetFormat::Docx:
            return WriteDocx(document, path);
    }
    return QStringLiteral("unknown format");
}

}  // namespace srcbeam::sheet
