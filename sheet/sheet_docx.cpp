/*
 * Turns a sheet document into the named parts of a Word file, ready to be zipped. DocxParts
 * assembles them; DocumentXml walks the sections and hands each block to a visitor that appends to
 * one body string. Blocks become paragraphs, and paragraphs are made of runs, where the sheet's
 * text is escaped; the functions above that level take finished markup. The parts find each other
 * by plain strings, so style ids, relationship ids and part paths must agree wherever they are
 * written.
 */
#include "sheet/sheet_docx.h"

#include <algorithm>
#include <cmath>

#include "sheet/markup_text.h"
#include "sheet/sheet_symbols.h"

namespace srcbeam::sheet {
namespace {

// Must be the first bytes of a part: an XML declaration with anything before it is not well
// formed.
constexpr std::string_view XmlHead = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
// Goes on the root elements of the document, styles, header and footer, so that the prefixes in
// the snippets below resolve; the leading space parts it from the tag name.
constexpr std::string_view Namespaces =
    " xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\""
    " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\""
    " xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\""
    " xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\""
    " xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"";
// An inch is 914400 EMU, so a millimetre is 914400 / 25.4 = 36000.
constexpr long EmuPerMm = 36000;
// A4 less the margins below, in twentieths of a point.
constexpr long TextWidth = 11906 - 1134 - 1020;

// Without xml:space, Word drops blanks at the ends of a run, such as the one after the equals sign
// in a step.
constexpr std::string_view TextStart = "<w:t xml:space=\"preserve\">";

// A run of text; a manual line break in it stays one, as Word's own.
std::string Run(std::string_view text, std::string_view properties = "")
{
    std::string run = "<w:r>";
    // The properties have to stand before the text inside a run.
    if (!properties.empty()) {
        run += "<w:rPr>" + std::string(properties) + "</w:rPr>";
    }
    // Closes the text element, breaks the line and opens a new text element within the same run,
    // so both halves keep the run's properties.
    const std::string lineBreak = "</w:t><w:br/>" + std::string(TextStart);
    return run + std::string(TextStart) + EscapeMarkup(text, lineBreak) + "</w:t></w:r>";
}

// The sheet's own texts: symbols as real subscripts.
std::string SymbolRuns(std::string_view text, std::string_view properties = "")
{
    std::string runs;
    for (const TextRun& part : TypesetRuns(text)) {
        // The caller's properties, such as bold, go before vertAlign because the schema fixes the
        // order of a run's properties.
        runs += Run(part.text, std::string(properties) + (part.subscript ? "<w:vertAlign w:val=\"subscript\"/>" : ""));
    }
    return runs;
}

// Both runs and extra are finished markup and are not escaped here. The style comes first because
// the schema wants it ahead of the other paragraph properties.
std::string Paragraph(std::string_view style, const std::string& runs, std::string_view extra = "")
{
    return "<w:p><w:pPr><w:pStyle w:val=\"" + std::string(style) + "\"/>" + std::string(extra) + "</w:pPr>" + runs +
           "</w:p>";
}

// How wide a text prints, in units of a Latin letter: a CJK character (three
// UTF-8 bytes) counts two.
std::size_t PrintWidth(std::string_view text)
{
    // Counts in half letters: an ASCII byte or a lead byte adds 2, a continuation byte 1. A CJK
    // character makes 2 + 1 + 1 = 4 halves, two letters; "mm²" makes 2 + 2 + 3 = 7, rounded up to
    // 4 letters.
    std::size_t width = 0;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        width += byte < 0x80 ? 2 : (byte & 0xC0) == 0xC0 ? 2 : 1;
    }
    return (width + 1) / 2;
}

// Column widths in twentieths of a point, by the widest text of each column,
// the table no wider than the text area.
std::vector<long> ColumnWidths(const Table& table)
{
    std::vector<std::size_t> widest;
    const auto measure = [&](const std::vector<std::string>& cells) {
        // Rows may differ in length: the list grows to the longest one, new columns start at 4
        // letters, and columns already measured keep their width.
        widest.resize(std::max(widest.size(), cells.size()), 4);
        for (std::size_t i = 0; i < cells.size(); ++i) {
            // Two letters are added to the text as room for the cell's padding.
            widest[i] = std::max(widest[i], PrintWidth(cells[i]) + 2);
        }
    };
    measure(table.header);
    for (const auto& row : table.rows) {
        measure(row);
    }
    std::size_t total = 0;
    for (const std::size_t w : widest) {
        total += w;
    }
    // A letter gets 110 units (5.5 pt) until the table would outgrow the text area, then less.
    // With 40 letters in all the table is 4400 wide; with 100 each letter shrinks to 97.52 and the
    // table fills 9752. The floor of 1 avoids dividing by zero for a table without cells.
    const double perLetter =
        std::min(110.0, static_cast<double>(TextWidth) / static_cast<double>(std::max<std::size_t>(total, 1)));
    std::vector<long> widths;
    widths.reserve(widest.size());
    for (const std::size_t w : widest) {
        widths.push_back(std::lround(static_cast<double>(w) * perLetter));
    }
    return widths;
}

// A table kept on one page where it fits (each row keeps with the next),
// its header row repeated where it does not.
std::string TableXml(const Table& table, bool symbols, bool fullWidth = false)
{
    std::vector<long> widths = ColumnWidths(table);
    // Equal columns in place of measured ones. The division drops the remainder, so three columns
    // get 3250 each and the table is 9750 wide.
    if (fullWidth) {
        widths.assign(widths.size(), TextWidth / static_cast<long>(std::max<std::size_t>(widths.size(), 1)));
    }
    // Summed from the final widths, so the table width agrees with its grid after rounding.
    long total = 0;
    std::string grid;
    for (const long w : widths) {
        total += w;
        grid += "<w:gridCol w:w=\"" + std::to_string(w) + "\"/>";
    }
    // With fixed layout Word takes the grid widths as given instead of fitting the columns to
    // their content.
    std::string xml = "<w:tbl><w:tblPr><w:tblStyle w:val=\"SheetGrid\"/><w:tblW w:w=\"" + std::to_string(total) +
                      "\" w:type=\"dxa\"/><w:tblLayout w:type=\"fixed\"/></w:tblPr><w:tblGrid>" + grid + "</w:tblGrid>";
    // Indexing widths by cell relies on ColumnWidths having measured the header and every row.
    // Rows before the last carry keepNext, which holds the table together; the last leaves it off,
    // or the table would also be tied to what follows it.
    const auto row = [&](const std::vector<std::string>& cells, bool header, bool last) {
        xml += "<w:tr><w:trPr><w:cantSplit/>" + std::string(header ? "<w:tblHeader/>" : "") + "</w:trPr>";
        for (std::size_t i = 0; i < cells.size(); ++i) {
            const std::string bold = header ? "<w:b/>" : "";
            xml += "<w:tc><w:tcPr><w:tcW w:w=\"" + std::to_string(widths[i]) + "\" w:type=\"dxa\"/></w:tcPr>" +
                   Paragraph("TableText", symbols ? SymbolRuns(cells[i], bold) : Run(cells[i], bold),
                             last ? "" : "<w:keepNext/>") +
                   "</w:tc>";
        }
        xml += "</w:tr>";
    };
    if (!table.header.empty()) {
        // With no data rows the header is itself the last row.
        row(table.header, true, table.rows.empty());
    }
    for (std::size_t i = 0; i < table.rows.size(); ++i) {
        row(table.rows[i], false, i + 1 == table.rows.size());
    }
    // The empty paragraph is needed: Word joins two tables that follow each other with nothing
    // between them. Its style makes it a gap of 6 pt.
    return xml + "</w:tbl>" + Paragraph("TableAfter", "");
}

// A step as up to four lines, kept together on one page.
std::string StepXml(const Step& step)
{
    // Each line but the result is tied to the next one. The result line only keeps its own lines
    // together, so a page may break between two steps.
    constexpr std::string_view Together = "<w:keepNext/><w:keepLines/>";
    std::string xml = Paragraph("StepCaption", SymbolRuns(step.caption), Together);
    // The tab before the equals sign runs to the stop at 851 in the Step style, which lines up the
    // equals signs of all lines of a step.
    xml += Paragraph("Step", SymbolRuns(step.symbol, "<w:b/>") + Run("\t= ") + SymbolRuns(step.formula), Together);
    if (!step.substituted.empty()) {
        // The substituted line, like the result, goes out as plain text without subscript setting.
        xml += Paragraph("Step", Run("\t= " + step.substituted), Together);
    }
    std::string result = Run("\t= ") + Run(step.result, "<w:b/>");
    if (!step.unit.empty()) {
        result += Run(" " + step.unit);
    }
    // A converted value follows on the same line, after the result and its unit.
    if (!step.converted.empty()) {
        result += Run(" = ") + Run(step.converted, "<w:b/>");
    }
    return xml + Paragraph("Step", result, "<w:keepLines/>");
}

std::string PictureXml(const DocxPicture& picture)
{
    // A width of 60 mm becomes 2160000 EMU. The same extent is written for the inline frame and
    // for the picture's shape, which must agree.
    const long cx = std::lround(picture.widthMm * EmuPerMm);
    const long cy = std::lround(picture.heightMm * EmuPerMm);
    const std::string extent = "cx=\"" + std::to_string(cx) + "\" cy=\"" + std::to_string(cy) + "\"";
    // The embed id has to match the relationship DocxParts adds for the picture.
    return "<w:p><w:pPr><w:pStyle w:val=\"Picture\"/></w:pPr><w:r><w:drawing><wp:inline><wp:extent " + extent +
           "/><wp:docPr id=\"1\" name=\"截面示意图\"/><a:graphic><a:graphicData "
           "uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"><pic:pic><pic:nvPicPr><pic:cNvPr "
           "id=\"1\" name=\"section.png\"/><pic:cNvPicPr/></pic:nvPicPr><pic:blipFill><a:blip "
           "r:embed=\"rIdPicture\"/><a:stretch><a:fillRect/></a:stretch></pic:blipFill><pic:spPr><a:xfrm><a:off "
           "x=\"0\" y=\"0\"/><a:ext " +
           extent +
           "/></a:xfrm><a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></pic:spPr></pic:pic></a:graphicData>"
           "</a:graphic></wp:inline></w:drawing></w:r></w:p>";
}

// Holds references, so it must not outlive the body string and picture it is given. std::visit
// needs an overload for each kind of block: a new kind fails to compile until it is handled here.
struct BodyWriter {
    std::string& xml;
    const DocxPicture& picture;

    // The type needs its qualifier because the bare name Paragraph finds the function above.
    void operator()(const sheet::Paragraph& paragraph)
    {
        // A text ending in a full-width colon introduces the next block and is kept on its page;
        // an ASCII colon does not count.
        const bool introduces = paragraph.text.ends_with("：");
        xml += Paragraph(paragraph.strong ? "Conclusion" : "Normal", SymbolRuns(paragraph.text),
                         introduces ? "<w:keepNext/>" : "");
    }
    void operator()(const Table& table) { xml += TableXml(table, true); }
    void operator()(const Steps& steps)
    {
        for (const Step& step : steps.steps) {
            xml += StepXml(step);
        }
    }
    void operator()(const Stop& stop) { xml += Paragraph("Stop", Run(stop.text)); }
    // The drawing's data is not used; the caller's rendered picture stands in its place. With no
    // PNG nothing is written, just as DocxParts then adds neither the image nor its relationship.
    void operator()(const Drawing&)
    {
        if (!picture.png.empty()) {
            xml += PictureXml(picture);
        }
    }
};

std::string DocumentXml(const SheetDocument& document, const DocxPicture& picture)
{
    std::string body = Paragraph("Title", Run(document.title));
    // The title and its block are set without symbols, so letters in them that look like a symbol
    // are not turned into subscripts.
    body += TableXml(document.titleBlock, false, true);
    // Writes into the same body string the loop appends headings to, so blocks land under their
    // heading in document order.
    BodyWriter writer{body, picture};
    for (const Section& section : document.sections) {
        body += Paragraph("Heading1", SymbolRuns(section.heading));
        for (const Block& block : section.blocks) {
            std::visit(writer, block);
        }
    }
    // A4 portrait; margins as on the printed sheet.
    body +=
        "<w:sectPr><w:headerReference w:type=\"default\" r:id=\"rIdHeader\"/><w:footerReference w:type=\"default\" "
        "r:id=\"rIdFooter\"/><w:pgSz w:w=\"11906\" w:h=\"16838\"/><w:pgMar w:top=\"1020\" w:right=\"1020\" "
        "w:bottom=\"1020\" w:left=\"1134\" w:header=\"567\" w:footer=\"454\" w:gutter=\"0\"/></w:sectPr>";
    // The section properties added last have to remain the final child of the body, so new content
    // goes in before them.
    return std::string(XmlHead) + "<w:document" + std::string(Namespaces) + "><w:body>" + body +
           "</w:body></w:document>";
}

// The id is what paragraphs refer to, the name what Word shows. Since the result is based on
// Normal, Normal itself cannot be made here.
std::string StyleXml(std::string_view type, std::string_view id, std::string_view name, std::string_view paragraph,
                     std::string_view run)
{
    return "<w:style w:type=\"" + std::string(type) + "\" w:styleId=\"" + std::string(id) + "\"><w:name w:val=\"" +
           std::string(name) + "\"/><w:basedOn w:val=\"Normal\"/><w:qFormat/><w:pPr>" + std::string(paragraph) +
           "</w:pPr><w:rPr>" + std::string(run) + "</w:rPr></w:style>";
}

// Sizes in half points; Latin text in Arial, Chinese in SimSun (宋体), the
// fonts a Chinese design office's Word or WPS has.
std::string StylesXml()
{
    std::string xml = std::string(XmlHead) + "<w:styles" + std::string(Namespaces) + ">";
    // A size of 19 half points is 9.5 pt, a line of 264 is 1.1 times single spacing (240), and 40
    // twentieths after a paragraph are 2 pt.
    xml +=
        "<w:docDefaults><w:rPrDefault><w:rPr><w:rFonts w:ascii=\"Arial\" w:hAnsi=\"Arial\" w:eastAsia=\"SimSun\" "
        "w:cs=\"Arial\"/><w:sz w:val=\"19\"/><w:szCs w:val=\"19\"/><w:lang w:val=\"en-US\" w:eastAsia=\"zh-CN\"/>"
        "</w:rPr></w:rPrDefault><w:pPrDefault><w:pPr><w:spacing w:after=\"40\" w:line=\"264\" "
        "w:lineRule=\"auto\"/></w:pPr></w:pPrDefault></w:docDefaults>";
    xml +=
        "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:name w:val=\"Normal\"/><w:qFormat/>"
        "</w:style>";
    xml += StyleXml("paragraph", "Title", "Title", "<w:jc w:val=\"center\"/><w:spacing w:after=\"160\"/>",
                    "<w:b/><w:bCs/><w:sz w:val=\"32\"/><w:szCs w:val=\"32\"/>");
    // The lower-case name is that of Word's built-in heading, and outline level 0 makes it a
    // top-level entry in the navigation pane.
    xml += StyleXml("paragraph", "Heading1", "heading 1",
                    "<w:keepNext/><w:spacing w:before=\"240\" w:after=\"80\"/><w:outlineLvl w:val=\"0\"/>",
                    "<w:b/><w:bCs/><w:sz w:val=\"24\"/><w:szCs w:val=\"24\"/>");
    xml += StyleXml("paragraph", "StepCaption", "Step Caption", "<w:spacing w:before=\"100\" w:after=\"0\"/>",
                    "<w:color w:val=\"404040\"/>");
    // The tab stop and the hanging indent are both 851, so a wrapped formula continues under its
    // own start, right of the symbol column.
    xml += StyleXml("paragraph", "Step", "Step",
                    "<w:tabs><w:tab w:val=\"left\" w:pos=\"851\"/></w:tabs><w:spacing w:after=\"0\"/>"
                    "<w:ind w:left=\"851\" w:hanging=\"851\"/>",
                    "");
    xml += StyleXml("paragraph", "TableText", "Table Text", "<w:spacing w:after=\"0\"/>", "");
    xml += StyleXml("paragraph", "TableAfter", "Table After",
                    "<w:spacing w:after=\"0\" w:line=\"120\" "
                    "w:lineRule=\"exact\"/>",
                    "");
    xml += StyleXml("paragraph", "Stop", "Stop", "", "<w:color w:val=\"B00000\"/>");
    xml += StyleXml("paragraph", "Conclusion", "Conclusion", "", "<w:b/><w:bCs/>");
    xml += StyleXml("paragraph", "Picture", "Picture", "<w:keepLines/><w:jc w:val=\"center\"/>", "");
    xml += StyleXml("paragraph", "HeaderText", "header",
                    "<w:pBdr><w:bottom w:val=\"single\" w:sz=\"4\" w:space=\"1\" w:color=\"000000\"/></w:pBdr>",
                    "<w:sz w:val=\"16\"/><w:szCs w:val=\"16\"/>");
    // The right tab at 9752 equals TextWidth, 11906 - 1134 - 1020, and sets the page count against
    // the right margin. A change of margins has to reach this number, TextWidth and the page
    // settings in DocumentXml.
    xml += StyleXml("paragraph", "FooterText", "footer",
                    "<w:pBdr><w:top w:val=\"single\" w:sz=\"4\" w:space=\"1\" w:color=\"000000\"/></w:pBdr>"
                    "<w:tabs><w:tab w:val=\"right\" w:pos=\"9752\"/></w:tabs>",
                    "<w:sz w:val=\"16\"/><w:szCs w:val=\"16\"/>");
    // Written out in full because a table style needs table properties, which StyleXml has no
    // place for. The id is the one TableXml names.
    xml +=
        "<w:style w:type=\"table\" w:styleId=\"SheetGrid\"><w:name w:val=\"Sheet Grid\"/><w:tblPr><w:tblBorders>"
        "<w:top w:val=\"single\" w:sz=\"4\" w:color=\"000000\"/><w:left w:val=\"single\" w:sz=\"4\" "
        "w:color=\"000000\"/><w:bottom w:val=\"single\" w:sz=\"4\" w:color=\"000000\"/><w:right w:val=\"single\" "
        "w:sz=\"4\" w:color=\"000000\"/><w:insideH w:val=\"single\" w:sz=\"4\" w:color=\"000000\"/><w:insideV "
        "w:val=\"single\" w:sz=\"4\" w:color=\"000000\"/></w:tblBorders><w:tblCellMar><w:left w:w=\"80\" "
        "w:type=\"dxa\"/><w:right w:w=\"80\" w:type=\"dxa\"/></w:tblCellMar></w:tblPr></w:style>";
    return xml + "</w:styles>";
}

std::string HeaderXml(const SheetDocument& document)
{
    return std::string(XmlHead) + "<w:hdr" + std::string(Namespaces) + ">" +
           Paragraph("HeaderText", Run(document.header)) + "</w:hdr>";
}

std::string Field(std::string_view instruction)
{
    // The "1" is only the stored result, shown until Word computes the field.
    return "<w:fldSimple w:instr=\" " + std::string(instruction) + " \">" + Run("1") + "</w:fldSimple>";
}

std::string FooterXml(const SheetDocument& document)
{
    return std::string(XmlHead) + "<w:ftr" + std::string(Namespaces) + ">" +
           Paragraph("FooterText", Run(document.program) + Run("\t第 ") + Field("PAGE") + Run(" 页 / 共 ") +
                                       Field("NUMPAGES") + Run(" 页")) +
           "</w:ftr>";
}

// Targets are relative to the folder of the part that owns the relationships: "word/document.xml"
// from the package root, but "styles.xml" from the document.
std::string Relationship(std::string_view id, std::string_view type, std::string_view target)
{
    return "<Relationship Id=\"" + std::string(id) +
           "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/" + std::string(type) +
           "\" Target=\"" + std::string(target) + "\"/>";
}

}  // namespace

std::vector<ZipEntry> DocxParts(const SheetDocument& document, const DocxPicture& picture)
{
    const std::string relationships =
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    std::vector<ZipEntry> parts;
    parts.push_back(
        {"[Content_Types].xml",
         std::string(XmlHead) +
             "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
             "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
             "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
             "<Default Extension=\"png\" ContentType=\"image/png\"/>"
             "<Override PartName=\"/word/document.xml\" "
             "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
             "<Override PartName=\"/word/styles.xml\" "
             "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml\"/>"
             "<Override PartName=\"/word/header1.xml\" "
             "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.header+xml\"/>"
             "<Override PartName=\"/word/footer1.xml\" "
             "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.footer+xml\"/>"
             "</Types>"});
    parts.push_back({"_rels/.rels", std::string(XmlHead) + relationships +
                                        Relationship("rIdDocument", "officeDocument", "word/document.xml") +
                                        "</Relationships>"});
    std::string documentRelationships =
        std::string(XmlHead) + relationships + Relationship("rIdStyles", "styles", "styles.xml") +
        Relationship("rIdHeader", "header", "header1.xml") + Relationship("rIdFooter", "footer", "footer1.xml");
    // The picture's relationship, its part and its drawing in the body hang on the same test; if
    // one changed alone, an id or a path would point at nothing.
    if (!picture.png.empty()) {
        documentRelationships += Relationship("rIdPicture", "image", "media/section.png");
    }
    // Closed only here, after the optional picture has had its chance to be added.
    parts.push_back({"word/_rels/document.xml.rels", documentRelationships + "</Relationships>"});
    parts.push_back({"word/document.xml", DocumentXml(document, picture)});
    parts.push_back({"word/styles.xml", StylesXml()});
    parts.push_back({"word/header1.xml", HeaderXml(document)});
    parts.push_back({"word/footer1.xml", FooterXml(document)});
    if (!picture.png.empty()) {
        parts.push_back({"word/media/section.png", picture.png});
    }
    return parts;
}

}  // namespace srcbeam::sheet
