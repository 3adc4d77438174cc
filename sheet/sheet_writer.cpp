#include "sheet/sheet_writer.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QSvgGenerator>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentWriter>
#include <QTextObjectInterface>

#include "drawing/section_drawing.h"
#include "sheet/sheet_html.h"

namespace srcbeam::sheet {
namespace {

const QString DrawingName = QStringLiteral("srcbeam-section:");
constexpr int SectionObjectType = QTextFormat::UserObject + 1;
constexpr qreal DrawingWidthMm = 90;
// Latin letters and digits from DejaVu Sans, Chinese from Noto Sans CJK: the
// CJK font's own digits lose their text in some PDF readers' extraction.
const QStringList SheetFonts = {QStringLiteral("DejaVu Sans"), QStringLiteral("Noto Sans CJK SC")};

QFont SheetFont(qreal points)
{
    QFont font;
    font.setFamilies(SheetFonts);
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    return font;
}

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

drawing::SectionValues ValuesOf(const Drawing& d)
{
    return {Q(d.depth),        Q(d.width),        Q(d.steelDepth),       Q(d.flangeWidth), Q(d.flangeThickness),
            Q(d.webThickness), Q(d.tensionCover), Q(d.compressionCover), Q(d.topBars),     Q(d.bottomBars)};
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

// The drawing with its values, scaled to fill the target rectangle.
void PaintDrawing(QPainter& painter, const QRectF& target, const drawing::SectionValues& values)
{
    const QRectF bounds = drawing::sectionWithValuesBounds();
    const drawing::SectionColours colours = drawing::paperColours();
    painter.save();
    painter.translate(target.topLeft());
    painter.scale(target.width() / bounds.width(), target.height() / bounds.height());
    painter.translate(-bounds.topLeft());
    painter.setRenderHint(QPainter::Antialiasing, true);
    drawing::paintSection(painter, colours);
    drawing::paintSectionValues(painter, values, colours.section);
    painter.restore();
}

QSizeF DrawingSize(qreal dotsPerInch)
{
    const QRectF bounds = drawing::sectionWithValuesBounds();
    const qreal width = DrawingWidthMm / 25.4 * dotsPerInch;
    return {width, width * bounds.height() / bounds.width()};
}

// The drawing inside the text document: painted on the device the document
// is drawn on, so a PDF gets lines and text, not pixels.
class SectionObject : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)

public:
    explicit SectionObject(drawing::SectionValues values, QObject* parent) : QObject(parent), values_(std::move(values))
    {
    }

    QSizeF intrinsicSize(QTextDocument* document, int, const QTextFormat&) override
    {
        const QPaintDevice* device = document->documentLayout()->paintDevice();
        return DrawingSize(device != nullptr ? device->logicalDpiX() : 96);
    }

    void drawObject(QPainter* painter, const QRectF& rect, QTextDocument*, int, const QTextFormat&) override
    {
        PaintDrawing(*painter, rect, values_);
    }

private:
    drawing::SectionValues values_;
};

// The HTML for the text document; the drawing is a placeholder image.
QString TextDocumentHtml(const SheetDocument& document, QSizeF drawingSize)
{
    const std::string placeholder = "<img src=\"" + DrawingName.toStdString() + "\" width=\"" +
                                    std::to_string(qRound(drawingSize.width())) + "\" height=\"" +
                                    std::to_string(qRound(drawingSize.height())) + "\">";
    return Q(RenderHtml(document, placeholder));
}

std::unique_ptr<QTextDocument> NewDocument()
{
    auto text = std::make_unique<QTextDocument>();
    text->setDefaultFont(SheetFont(9.5));
    text->setDocumentMargin(0);
    return text;
}

// Replaces the placeholder image by the vector drawing object.
void InsertDrawingObject(QTextDocument& text)
{
    for (QTextBlock block = text.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.charFormat().isImageFormat() || fragment.charFormat().toImageFormat().name() != DrawingName) {
                continue;
            }
            QTextCursor cursor(&text);
            cursor.setPosition(fragment.position());
            cursor.setPosition(fragment.position() + 1, QTextCursor::KeepAnchor);
            QTextCharFormat object;
            object.setObjectType(SectionObjectType);
            cursor.insertText(QString(QChar::ObjectReplacementCharacter), object);
            return;
        }
    }
}

QImage DrawingImage(const Drawing& drawing)
{
    const QSizeF size = DrawingSize(300);
    QImage image(size.toSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    PaintDrawing(painter, QRectF(QPointF(0, 0), size), ValuesOf(drawing));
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
        PaintDrawing(painter, QRectF(QPointF(0, 0), size), ValuesOf(drawing));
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

std::optional<QString> WriteOdt(const SheetDocument& document, const QString& path)
{
    auto text = NewDocument();
    const QSizeF size = DrawingSize(96);
    text->setHtml(TextDocumentHtml(document, size));
    if (const Drawing* drawing = FindDrawing(document)) {
        text->addResource(QTextDocument::ImageResource, QUrl(DrawingName), DrawingImage(*drawing));
    }
    QTextDocumentWriter writer(path, "odf");
    if (!writer.write(text.get())) {
        return QStringLiteral("cannot write '%1'").arg(path);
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
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(20, 18, 18, 12),
                                      QPageLayout::Millimeter));
        auto text = LayOutSheet(document, pdf);
        PaintSheet(*text, pdf, Q(document.program));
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
    if (suffix == QLatin1String("odt")) {
        return SheetFormat::Odt;
    }
    return std::nullopt;
}

std::unique_ptr<QTextDocument> LayOutSheet(const SheetDocument& document, QPagedPaintDevice& device)
{
    auto text = NewDocument();
    text->setHtml(TextDocumentHtml(document, DrawingSize(device.logicalDpiX())));
    if (const Drawing* drawing = FindDrawing(document)) {
        auto* object = new SectionObject(ValuesOf(*drawing), text.get());
        text->documentLayout()->registerHandler(SectionObjectType, object);
        InsertDrawingObject(*text);
    }
    // Laid out afresh for the device's pages only now: laying out the pages
    // first and then changing the text loses lines at the page breaks.
    text->documentLayout()->setPaintDevice(&device);
    const QRect page = device.pageLayout().paintRectPixels(device.logicalDpiX());
    // Room at the foot of each page for its number.
    const qreal footer = device.logicalDpiX() * 10 / 25.4;
    text->setPageSize(QSizeF(page.width(), page.height() - footer));
    return text;
}

void PaintSheet(QTextDocument& document, QPagedPaintDevice& device, const QString& footer)
{
    QPainter painter(&device);
    const QRect page = device.pageLayout().paintRectPixels(device.logicalDpiX());
    const QSizeF body = document.pageSize();
    const int pages = document.pageCount();
    const QFont footerFont = SheetFont(8);
    for (int index = 0; index < pages; ++index) {
        if (index > 0) {
            device.newPage();
        }
        painter.save();
        painter.translate(0, -index * body.height());
        const QRectF visible(0, index * body.height(), body.width(), body.height());
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = visible;
        document.documentLayout()->draw(&painter, context);
        painter.restore();

        painter.setFont(footerFont);
        const QRectF foot(0, page.height() - device.logicalDpiX() * 6 / 25.4, page.width(),
                          device.logicalDpiX() * 6 / 25.4);
        painter.drawText(foot, Qt::AlignLeft | Qt::AlignVCenter, footer);
        painter.drawText(foot, Qt::AlignRight | Qt::AlignVCenter,
                         QStringLiteral("第 %1 页 / 共 %2 页").arg(index + 1).arg(pages));
    }
}

std::optional<QString> WriteSheet(const SheetDocument& document, const QString& path, SheetFormat format)
{
    switch (format) {
        case SheetFormat::Pdf:
            return WritePdf(document, path);
        case SheetFormat::Html:
            return WriteHtml(document, path);
        case SheetFormat::Odt:
            return WriteOdt(document, path);
    }
    return QStringLiteral("unknown format");
}

}  // namespace srcbeam::sheet

#include "sheet_writer.moc"
