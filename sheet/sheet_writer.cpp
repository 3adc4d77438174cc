#include "sheet/sheet_writer.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentWriter>
#include <QTextObjectInterface>
#include <memory>

#include "drawing/section_drawing.h"
#include "filewrite/atomic_write.h"
#include "sheet/sheet_html.h"

namespace srcbeam::sheet {
namespace {

const QString DrawingName = QStringLiteral("srcbeam-section:");
constexpr int SectionObjectType = QTextFormat::UserObject + 1;
constexpr qreal DrawingWidthMm = 90;
constexpr int LayoutDpi = 300;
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
            // The layout does not move a line as tall as the drawing to the
            // next page when it does not fit; the drawing's section starts a
            // page of its own instead, heading included.
            QTextCursor heading(block.previous().isValid() ? block.previous() : block);
            QTextBlockFormat format = heading.blockFormat();
            format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            heading.setBlockFormat(format);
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

QByteArray HtmlBytes(const SheetDocument& document)
{
    const Drawing* drawing = FindDrawing(document);
    const QString markup = drawing != nullptr ? DrawingSvg(*drawing) : QString();
    return QByteArray::fromStdString(RenderHtml(document, markup.toStdString()));
}

std::optional<QByteArray> OdtBytes(const SheetDocument& document)
{
    auto text = NewDocument();
    const QSizeF size = DrawingSize(96);
    text->setHtml(TextDocumentHtml(document, size));
    if (const Drawing* drawing = FindDrawing(document)) {
        text->addResource(QTextDocument::ImageResource, QUrl(DrawingName), DrawingImage(*drawing));
    }
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QTextDocumentWriter writer(&buffer, "odf");
    if (!writer.write(text.get())) {
        return std::nullopt;
    }
    return buffer.data();
}

QByteArray PdfBytes(const SheetDocument& document)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&buffer);
        pdf.setTitle(Q(document.title));
        pdf.setCreator(Q(document.program));
        pdf.setResolution(300);
        pdf.setPageLayout(SheetPageLayout());
        PaintSheet(document, pdf);
    }
    return buffer.data();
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

QPageLayout SheetPageLayout()
{
    return {QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(20, 18, 18, 12), QPageLayout::Millimeter};
}

void PaintSheet(const SheetDocument& document, QPagedPaintDevice& device)
{
    // The layout's measure: a PDF writer that never paints, on the device's
    // page layout.
    QBuffer unused;
    unused.open(QIODevice::WriteOnly);
    QPdfWriter measure(&unused);
    measure.setResolution(LayoutDpi);
    measure.setPageLayout(device.pageLayout());

    auto text = NewDocument();
    text->setHtml(TextDocumentHtml(document, DrawingSize(LayoutDpi)));
    if (const Drawing* drawing = FindDrawing(document)) {
        auto* object = new SectionObject(ValuesOf(*drawing), text.get());
        text->documentLayout()->registerHandler(SectionObjectType, object);
        InsertDrawingObject(*text);
    }
    // Laid out for the pages only now: laying out the pages first and then
    // changing the text loses lines at the page breaks.
    text->documentLayout()->setPaintDevice(&measure);
    const QRect page = measure.pageLayout().paintRectPixels(LayoutDpi);
    const qreal footerHeight = LayoutDpi * 6 / 25.4;
    // Room at the foot of each page for its number.
    text->setPageSize(QSizeF(page.width(), page.height() - LayoutDpi * 10 / 25.4));
    const QSizeF body = text->pageSize();
    const int pages = text->pageCount();
    const QString footer = Q(document.program);

    QPainter painter(&device);
    const qreal scale = static_cast<qreal>(device.logicalDpiX()) / LayoutDpi;
    painter.scale(scale, scale);
    for (int index = 0; index < pages; ++index) {
        if (index > 0) {
            device.newPage();
        }
        painter.save();
        painter.translate(0, -index * body.height());
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = QRectF(0, index * body.height(), body.width(), body.height());
        // Only this page's part of the text: a block pushed to the next page
        // must not show at the foot of this one as well.
        painter.setClipRect(context.clip);
        text->documentLayout()->draw(&painter, context);
        painter.restore();

        // In the layout's pixels; the painter's scale does the rest.
        QFont footerFont = SheetFont(8);
        footerFont.setPixelSize(qRound(8.0 * LayoutDpi / 72));
        painter.setFont(footerFont);
        const QRectF foot(0, page.height() - footerHeight, page.width(), footerHeight);
        painter.drawText(foot, Qt::AlignLeft | Qt::AlignVCenter, footer);
        painter.drawText(foot, Qt::AlignRight | Qt::AlignVCenter,
                         QStringLiteral("第 %1 页 / 共 %2 页").arg(index + 1).arg(pages));
    }
}

std::optional<QString> WriteSheet(const SheetDocument& document, const QString& path, SheetFormat format)
{
    // The whole file is made in memory and then written in one checked,
    // atomic step, as every file the program writes.
    std::optional<QByteArray> bytes;
    switch (format) {
        case SheetFormat::Pdf:
            bytes = PdfBytes(document);
            break;
        case SheetFormat::Html:
            bytes = HtmlBytes(document);
            break;
        case SheetFormat::Odt:
            bytes = OdtBytes(document);
            break;
    }
    if (!bytes) {
        return QStringLiteral("the document could not be converted to OpenDocument text");
    }
    try {
        filewrite::WriteFileAtomically(path.toStdString(),
                                       std::string_view(bytes->constData(), static_cast<std::size_t>(bytes->size())));
    } catch (const filewrite::WriteError& error) {
        return QString::fromStdString(error.Reason());
    }
    return std::nullopt;
}

}  // namespace srcbeam::sheet

#include "sheet_writer.moc"
