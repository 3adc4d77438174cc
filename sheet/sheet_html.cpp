#include "sheet/sheet_html.h"

namespace srcbeam::sheet {
namespace {

struct HtmlWriter {
    std::string out;
    std::string_view drawing;

    void Text(std::string_view text) { out += EscapeHtml(text); }

    void Element(std::string_view tag, std::string_view text, std::string_view attributes = "")
    {
        out += "<" + std::string(tag) + std::string(attributes) + ">";
        Text(text);
        out += "</" + std::string(tag) + ">\n";
    }

    void Row(const std::vector<std::string>& cells, std::string_view tag)
    {
        out += "<tr>";
        for (const std::string& cell : cells) {
            Element(tag, cell);
        }
        out += "</tr>\n";
    }

    void operator()(const Paragraph& paragraph)
    {
        Element("p", paragraph.text, paragraph.strong ? " class=\"conclusion\" style=\"font-weight:bold\"" : "");
    }

    void operator()(const Table& table)
    {
        out += "<table class=\"grid\" border=\"1\" cellspacing=\"0\" cellpadding=\"3\">\n";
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

    void operator()(const Steps& steps)
    {
        out += "<table class=\"steps\" cellspacing=\"0\" cellpadding=\"2\">\n";
        for (const Step& step : steps.steps) {
            out += "<tr><td class=\"caption\" colspan=\"2\" style=\"color:#404040\">";
            Text(step.caption);
            out += "</td></tr>\n<tr><td class=\"symbol\" width=\"48\"><b>";
            Text(step.symbol);
            out += "</b></td><td class=\"formula\">= ";
            Text(step.formula);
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
        out += "</table>\n";
    }

    void operator()(const Stop& stop) { Element("p", stop.text, " class=\"stop\" style=\"color:#b00000\""); }

    void operator()(const Drawing&)
    {
        out += "<p class=\"drawing\" align=\"center\">";
        out += drawing;
        out += "</p>\n";
    }
};

}  // namespace

std::string EscapeHtml(std::string_view text)
{
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '&':
                escaped += "&amp;";
                break;
            case '<':
                escaped += "&lt;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            case '"':
                escaped += "&quot;";
                break;
            case '\'':
                escaped += "&#39;";
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
}

std::string RenderHtml(const SheetDocument& document, std::string_view drawingMarkup)
{
    HtmlWriter w{{}, drawingMarkup};
    w.out += "<!DOCTYPE html>\n<html lang=\"zh-CN\">\n<head>\n<meta charset=\"utf-8\">\n<title>";
    w.Text(document.title);
    w.out +=
        "</title>\n<style>\n"
        "body { font-family: 'DejaVu Sans', 'Noto Sans CJK SC', 'Noto Sans SC', 'Microsoft YaHei', sans-serif; "
        "font-size: 9.5pt; }\n"
        "h1 { font-size: 16pt; text-align: center; }\n"
        "h2 { font-size: 12pt; margin-top: 14pt; }\n"
        "table.grid { border-collapse: collapse; }\n"
        "td.caption { padding-top: 6pt; color: #404040; }\n"
        "td.symbol { font-weight: bold; vertical-align: top; padding-right: 8pt; }\n"
        "</style>\n</head>\n<body>\n";
    w.Element("h1", document.title);
    w.out += "<table class=\"grid titleblock\" border=\"1\" cellspacing=\"0\" cellpadding=\"3\" width=\"100%\">\n";
    for (const auto& row : document.titleBlock.rows) {
        w.Row(row, "td");
    }
    w.out += "</table>\n";
    for (const Section& section : document.sections) {
        w.Element("h2", section.heading);
        for (const Block& block : section.blocks) {
            std::visit(w, block);
        }
    }
    w.out += "</body>\n</html>\n";
    return std::move(w.out);
}

}  // namespace srcbeam::sheet
