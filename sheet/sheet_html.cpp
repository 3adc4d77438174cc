/*
 * Writes the sheet as HTML text by appending to the one string an HtmlWriter holds. RenderHtml
 * goes through the sections and visits their blocks, and the writer's call operator for the
 * block's type adds the markup. Text passes through EscapeHtml on its way in, either plain or
 * split into runs so that subscripts get their own tags. The piece functions use the same writer
 * for a title, heading, block or step and wrap the result with Fragment, so page and pieces share
 * markup and style.
 */
#include "sheet/sheet_html.h"

#include "sheet/markup_text.h"
#include "sheet/section_geometry.h"
#include "sheet/section_svg.h"
#include "sheet/sheet_symbols.h"

namespace srcbeam::sheet {
namespace {

constexpr std::string_view Style =
    "<style>\n"
    "body { font-family: 'DejaVu Sans', 'Srcbeam Sheet', 'Noto Sans CJK SC', 'Noto Sans SC', 'Microsoft YaHei', "
    "sans-serif; font-size: 9.5pt; }\n"
    "h1 { font-size: 16pt; text-align: center; }\n"
    "h2 { font-size: 12pt; margin-top: 14pt; }\n"
    "table.grid { border-collapse: collapse; }\n"
    "td.caption { padding-top: 6pt; color: #404040; }\n"
    "td.symbol { font-weight: bold; vertical-align: top; padding-right: 8pt; }\n"
    "p.stop { color: #b00000; }\n"
    "p.conclusion { font-weight: bold; }\n"
    "</style>\n";

// Left open without the closing bracket so that a caller can add attributes: Title adds a width,
// the plain tables just close it.
constexpr std::string_view Grid = "<table class=\"grid\" border=\"1\" cellspacing=\"0\" cellpadding=\"3\"";

// Used as the visitor of a Block: a further kind of block needs a call operator here, or
// std::visit no longer compiles.
struct HtmlWriter {
    std::string out;

    void Text(std::string_view text) { out += EscapeHtml(text); }

    // The sheet's own texts: symbols with real subscripts and primes.
    void Symbols(std::string_view text)
    {
        for (const TextRun& run : TypesetRuns(text)) {
            if (run.subscript) {
                out += "<sub>" + EscapeHtml(run.text) + "</sub>";
            } else {
                Text(run.text);
            }
        }
    }

    // The tag and attributes go in unescaped, so they must be fixed markup, the attributes with
    // their leading space. With symbols false the text is escaped as it stands, without
    // subscripts.
    void Element(std::string_view tag, std::string_view text, std::string_view attributes = "", bool symbols = true)
    {
        out += "<" + std::string(tag) + std::string(attributes) + ">";
        if (symbols) {
            Symbols(text);
        } else {
            Text(text);
        }
        out += "</" + std::string(tag) + ">\n";
    }

    void Row(const std::vector<std::string>& cells, std::string_view tag, bool symbols = true)
    {
        out += "<tr>";
        for (const std::string& cell : cells) {
            Element(tag, cell, "", symbols);
        }
        out += "</tr>\n";
    }

    void operator()(const Paragraph& paragraph)
    {
        Element("p", paragraph.text, paragraph.strong ? " class=\"conclusion\" style=\"font-weight:bold\"" : "");
    }

    void operator()(const Table& table)
    {
        out += std::string(Grid) + ">\n";
        if (!table.header.empty()) {
            out += "<thead>";
            Row(table.header, "th");
            out += "</thead>\n";
        }
        for (const auto& row : table.rows) {
            Row(row, "td");
        }
        out += "</table>\n";
    }

    // Writes two rows: the caption across both columns, then the symbol beside a chain of equals
    // signs. Empty parts drop out, so a step with no substitution reads formula, then result. The
    // parameter type is qualified because this method hides the name Step inside the struct.
    void Step(const sheet::Step& step)
    {
        out += "<tr><td class=\"caption\" colspan=\"2\" style=\"color:#404040\">";
        Symbols(step.caption);
        out += "</td></tr>\n<tr><td class=\"symbol\" width=\"48\"><b>";
        Symbols(step.symbol);
        out += "</b></td><td class=\"formula\">= ";
        Symbols(step.formula);
        if (!step.substituted.empty()) {
            out += "<br>= ";
            Text(step.substituted);
        }
        out += "<br>= <b>";
        Text(step.result);
        out += "</b>";
        if (!step.unit.empty()) {
            out += " ";
            Text(step.unit);
        }
        if (!step.converted.empty()) {
            out += " = <b>";
            Text(step.converted);
            out += "</b>";
        }
        out += "</td></tr>\n";
    }

    void operator()(const Steps& steps)
    {
        out += "<table class=\"steps\" cellspacing=\"0\" cellpadding=\"2\">\n";
        for (const sheet::Step& step : steps.steps) {
            Step(step);
        }
        out += "</table>\n";
    }

    void operator()(const Stop& stop) { Element("p", stop.text, " class=\"stop\" style=\"color:#b00000\"", false); }

    void operator()(const Drawing& drawing)
    {
        out += "<p class=\"drawing\" align=\"center\">\n";
        // The SVG is markup already, so it skips the escaping.
        out += SectionSvg(LayOutSection(drawing));
        out += "</p>\n";
    }

    void Title(const SheetDocument& document)
    {
        Element("h1", document.title, "", false);
        out += std::string(Grid) + " width=\"100%\">\n";
        for (const auto& row : document.titleBlock.rows) {
            Row(row, "td", false);
        }
        out += "</table>\n";
    }
};

std::string Fragment(const std::string& body)
{
    return "<html><head>" + std::string(Style) + "</head><body>" + body + "</body></html>";
}

}  // namespace

std::string EscapeHtml(std::string_view text)
{
    // A manual line break is white space to HTML, as a line end is.
    return EscapeMarkup(text, "\n");
}

std::string RenderHtml(const SheetDocument& document)
{
    HtmlWriter w;
    w.out += "<!DOCTYPE html>\n<html lang=\"zh-CN\">\n<head>\n<meta charset=\"utf-8\">\n<title>";
    w.Text(document.title);
    w.out += "</title>\n" + std::string(Style) + "</head>\n<body>\n";
    w.Element("p", document.header, " class=\"header\" style=\"color:#606060\"", false);
    w.Title(document);
    for (const Section& section : document.sections) {
        w.Element("h2", section.heading);
        for (const Block& block : section.blocks) {
            // The writer is passed by reference, so the blocks add to one string in document
            // order.
            std::visit(w, block);
        }
    }
    w.out += "</body>\n</html>\n";
    // A member is not moved implicitly on return; without the move the whole page would be copied.
    return std::move(w.out);
}

std::string TitleHtml(const SheetDocument& document)
{
    HtmlWriter w;
    w.Title(document);
    return Fragment(w.out);
}

std::string HeadingHtml(std::string_view heading)
{
    HtmlWriter w;
    w.Element("h2", heading);
    return Fragment(w.out);
}

std::string BlockHtml(const Block& block)
{
    HtmlWriter w;
    std::visit(w, block);
    return Fragment(w.out);
}

std::string StepHtml(const Step& step)
{
    // Repeats the table tags of the Steps operator around a single step, so the two places have to
    // be changed together.
    HtmlWriter w;
    w.out += "<table class=\"steps\" cellspacing=\"0\" cellpadding=\"2\">\n";
    w.Step(step);
    w.out += "</table>\n";
    return Fragment(w.out);
}

}  // namespace srcbeam::sheet
