/*
 * Turns a SheetDocument into painted pages in three passes. Pieces cuts the document into laid-out
 * blocks of known height, Paginate assigns them to pages and BalanceLastPage evens out the end,
 * then PaintPages draws each page with its header and footer. All measures are layout pixels at
 * 300 dpi; only the painter's scale knows the device's resolution. Placed entries point at the
 * pieces, and drawing pieces point into the document, so both must stay alive and unmoved until
 * painting ends.
 */
#include "sheet/sheet_pages.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFontDatabase>
#include <QPainter>
#include <QPdfWriter>
#include <QTextDocument>
#include <memory>
#include <vector>

#include "sheet/sheet_drawing.h"
#include "sheet/sheet_html.h"

namespace srcbeam::sheet {
namespace {

constexpr int LayoutDpi = 300;
constexpr qreal HeaderMm = 9;
constexpr qreal FooterMm = 9;
constexpr qreal DrawingGapMm = 3;

// Millimetres to layout pixels: 9 mm gives 9 / 25.4 * 300 ≈ 106.3.
qreal Pixels(qreal mm)
{
    return mm / 25.4 * LayoutDpi;
}

void RegisterSheetFont()
{
    // A function-local static is initialised on the first call only, so the font is added once
    // however often this runs.
    static const bool registered =
        QFontDatabase::addApplicationFont(QStringLiteral(":/srcbeam/srcbeam-sheet-font.otf")) != -1;
    (void)registered;
}

// Holds either a laid-out text or a pointer to a drawing owned by the SheetDocument, which must
// outlive the piece. The height is in layout pixels.
struct Piece {
    std::unique_ptr<QTextDocument> text;  // none for the drawing
    const Drawing* drawing = nullptr;
    qreal height = 0;
    bool keepWithNext = false;
};

class PieceMaker {
public:
    PieceMaker(QPaintDevice& measure, qreal width) : measure_(measure), width_(width) {}

    // The layout measures against measure_, so point sizes resolve at its 300 dpi and not at the
    // screen's. The document keeps using that device when it is drawn later, so the device must
    // outlive the piece.
    Piece Text(const std::string& html, bool keepWithNext = false)
    {
        auto text = std::make_unique<QTextDocument>();
        text->setDefaultFont(PageFont(9.5));
        text->setDocumentMargin(0);
        text->documentLayout()->setPaintDevice(&measure_);
        text->setTextWidth(width_);
        text->setHtml(QString::fromStdString(html));
        const qreal height = text->documentLayout()->documentSize().height();
        return {std::move(text), nullptr, height, keepWithNext};
    }

    [[nodiscard]] qreal Width() const { return width_; }

private:
    QPaintDevice& measure_;
    qreal width_;
};

// A table too tall for one page in parts, each with the header row.
void AddTable(std::vector<Piece>& pieces, PieceMaker& maker, const Table& table, qreal pageHeight)
{
    Piece whole = maker.Text(BlockHtml(table));
    if (whole.height <= pageHeight) {
        pieces.push_back(std::move(whole));
        return;
    }
    // Rows are added one at a time and the part is laid out again after each, because wrapping
    // makes a row's height unknown beforehand. The last layout that fitted is kept in fitting.
    Table part{table.header, {}};
    Piece fitting;
    for (const auto& row : table.rows) {
        part.rows.push_back(row);
        Piece grown = maker.Text(BlockHtml(part));
        // The row that overflows closes the part before it and opens the next one. The size test
        // lets a single row taller than the page stand as a part of its own; without it the first
        // row would push the still empty fitting.
        if (grown.height > pageHeight && part.rows.size() > 1) {
            pieces.push_back(std::move(fitting));
            part.rows = {row};
            grown = maker.Text(BlockHtml(part));
        }
        fitting = std::move(grown);
    }
    pieces.push_back(std::move(fitting));
}

// A paragraph that introduces what follows it ("材料：") stays with it.
bool Introduces(const Block& block)
{
    const auto* paragraph = std::get_if<Paragraph>(&block);
    return paragraph != nullptr && paragraph->text.ends_with("：");
}

// Each calculation step becomes its own piece, so a page break can fall between steps but not
// inside one. Headings and introducing paragraphs are the only pieces marked to keep with the
// next.
std::vector<Piece> Pieces(const SheetDocument& document, PieceMaker& maker, qreal pageHeight)
{
    std::vector<Piece> pieces;
    pieces.push_back(maker.Text(TitleHtml(document)));
    for (const Section& section : document.sections) {
        pieces.push_back(maker.Text(HeadingHtml(section.heading), true));
        for (const Block& block : section.blocks) {
            if (const auto* steps = std::get_if<Steps>(&block)) {
                for (const Step& step : steps->steps) {
                    pieces.push_back(maker.Text(StepHtml(step)));
                }
            } else if (const auto* drawing = std::get_if<Drawing>(&block)) {
                // The height includes a 3 mm gap above and below the drawing; PaintPages must
                // offset the drawing by the same gap.
                pieces.push_back(
                    {nullptr, drawing, DrawingSize(*drawing, LayoutDpi).height() + 2 * Pixels(DrawingGapMm), false});
            } else if (const auto* table = std::get_if<Table>(&block)) {
                AddTable(pieces, maker, *table, pageHeight);
            } else {
                pieces.push_back(maker.Text(BlockHtml(block), Introduces(block)));
            }
        }
    }
    return pieces;
}

// The top is measured from the start of the page body, below the header.
struct Placed {
    const Piece* piece;
    qreal top;
};

using Page = std::vector<const Piece*>;

qreal Height(const Page& page)
{
    qreal height = 0;
    for (const Piece* piece : page) {
        height += piece->height;
    }
    return height;
}

// A last page holding a line or two is near empty: pieces from the foot of
// the page before move over to it, a heading or caption together with what
// it keeps with, while the page before stays at least half full.
void BalanceLastPage(std::vector<Page>& pages, qreal pageHeight)
{
    constexpr qreal NearEmpty = 0.25;
    if (pages.size() < 2) {
        return;
    }
    // These references stay valid through the loop because only the inner vectors change, never
    // pages itself.
    Page& before = pages[pages.size() - 2];
    Page& last = pages.back();
    // With a page height of 1000, a last page of 100 and a foot piece of 200 on a page filled to
    // 900, the piece moves: the last page grows to 300, above the 250 limit, and the page before
    // keeps 700.
    while (Height(last) < NearEmpty * pageHeight && before.size() > 1) {
        // The piece at the foot, with the pieces before it that keep with it.
        std::size_t first = before.size() - 1;
        // Stopping at 1 means the first piece of the page before is never moved, so that page
        // cannot become empty.
        while (first > 1 && before[first - 1]->keepWithNext) {
            --first;
        }
        qreal moved = 0;
        for (std::size_t i = first; i < before.size(); ++i) {
            moved += before[i]->height;
        }
        if (first == 0 || Height(last) + moved > pageHeight || Height(before) - moved < pageHeight / 2) {
            return;
        }
        // Inserting at the front keeps the document's order, and the copy must come before the
        // erase that removes its source.
        last.insert(last.begin(), before.begin() + static_cast<std::ptrdiff_t>(first), before.end());
        before.erase(before.begin() + static_cast<std::ptrdiff_t>(first), before.end());
    }
}

// Fills the pages in order. A piece that would keep with the next one
// starts a new page when the two do not fit together, so no heading or
// caption ends a page alone.
std::vector<std::vector<Placed>> Paginate(const std::vector<Piece>& pieces, qreal pageHeight)
{
    std::vector<Page> pages(1);
    qreal used = 0;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        qreal needed = pieces[i].height;
        // Follows the whole chain of kept pieces. With 800 of 1000 used, a heading of 50, a
        // caption of 40 and a table of 200 need 290 together, so the heading already starts a new
        // page.
        for (std::size_t next = i; pieces[next].keepWithNext && next + 1 < pieces.size(); ++next) {
            needed += pieces[next + 1].height;
        }
        // The test for used > 0 puts a piece taller than the page on the current empty page
        // instead of leaving that page blank.
        if (used > 0 && used + needed > pageHeight) {
            pages.emplace_back();
            used = 0;
        }
        pages.back().push_back(&pieces[i]);
        used += pieces[i].height;
    }
    BalanceLastPage(pages, pageHeight);
    std::vector<std::vector<Placed>> placed;
    for (const Page& page : pages) {
        qreal top = 0;
        placed.emplace_back();
        for (const Piece* piece : page) {
            placed.back().push_back({piece, top});
            top += piece->height;
        }
    }
    return placed;
}

// Draws in page coordinates, so the caller must have undone any translation for a piece. The index
// counts from zero and is printed plus one.
void PaintFurniture(QPainter& painter, const SheetDocument& document, const QRectF& page, int index, int count)
{
    QFont font = PageFont(8);
    // Set in pixels, 8 * 300 / 72 rounded to 33, because the painter is already scaled; a point
    // size would be resolved against the device's resolution and then scaled again.
    font.setPixelSize(qRound(8.0 * LayoutDpi / 72));
    painter.setFont(font);
    painter.setPen(QPen(Qt::black, LayoutDpi / 254.0));
    const QRectF head(0, 0, page.width(), Pixels(HeaderMm) * 0.7);
    painter.drawText(head, Qt::AlignLeft | Qt::AlignVCenter, QString::fromStdString(document.header));
    painter.drawLine(QPointF(0, head.bottom()), QPointF(page.width(), head.bottom()));
    const QRectF foot(0, page.height() - Pixels(FooterMm) * 0.7, page.width(), Pixels(FooterMm) * 0.7);
    painter.drawLine(QPointF(0, foot.top()), QPointF(page.width(), foot.top()));
    painter.drawText(foot, Qt::AlignLeft | Qt::AlignVCenter, QString::fromStdString(document.program));
    painter.drawText(foot, Qt::AlignRight | Qt::AlignVCenter,
                     QStringLiteral("第 %1 页 / 共 %2 页").arg(index + 1).arg(count));
}

}  // namespace

// Registers the font itself, so callers need no set-up step. Qt tries the families in the order
// given for each character.
QFont PageFont(qreal points)
{
    RegisterSheetFont();
    QFont font;
    font.setFamilies(
        {QStringLiteral("DejaVu Sans"), QStringLiteral("Srcbeam Sheet"), QStringLiteral("Noto Sans CJK SC")});
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    return font;
}

void PaintPages(const SheetDocument& document, QPagedPaintDevice& device)
{
    RegisterSheetFont();
    // The pieces' measure: a PDF writer that never paints, on the device's
    // page layout.
    QBuffer unused;
    unused.open(QIODevice::WriteOnly);
    QPdfWriter measure(&unused);
    measure.setResolution(LayoutDpi);
    measure.setPageLayout(device.pageLayout());
    // Only the width and height are used, since painting starts at the corner of the printable
    // area. With 172 mm between the margins the width is about 2031 pixels.
    const QRectF page = measure.pageLayout().paintRectPixels(LayoutDpi);
    const qreal bodyTop = Pixels(HeaderMm);
    const qreal bodyHeight = page.height() - bodyTop - Pixels(FooterMm);

    PieceMaker maker(measure, page.width());
    const std::vector<Piece> pieces = Pieces(document, maker, bodyHeight);
    const std::vector<std::vector<Placed>> pages = Paginate(pieces, bodyHeight);

    QPainter painter(&device);
    // A device at 1200 dpi gives a scale of 4 and one at 300 dpi gives 1; line breaks and page
    // breaks are already fixed and do not change with it.
    const qreal scale = static_cast<qreal>(device.logicalDpiX()) / LayoutDpi;
    painter.scale(scale, scale);
    for (std::size_t index = 0; index < pages.size(); ++index) {
        // The painter opens on the first page, so a new page is asked for only from the second on;
        // otherwise the output would begin with a blank one.
        if (index > 0) {
            device.newPage();
        }
        for (const Placed& placed : pages[index]) {
            painter.save();
            painter.translate(0, bodyTop + placed.top);
            if (placed.piece->drawing != nullptr) {
                const QSizeF drawingSize = DrawingSize(*placed.piece->drawing, LayoutDpi);
                const QRectF target((page.width() - drawingSize.width()) / 2, Pixels(DrawingGapMm), drawingSize.width(),
                                    drawingSize.height());
                PaintDrawing(painter, target, *placed.piece->drawing);
            } else {
                placed.piece->text->drawContents(&painter);
            }
            painter.restore();
        }
        PaintFurniture(painter, document, page, static_cast<int>(index), static_cast<int>(pages.size()));
    }
}

}  // namespace srcbeam::sheet
