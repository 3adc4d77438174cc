#include "web/printable_sheet.h"

#include <array>
#include <cstdio>
#include <string_view>

#include "sheet/sheet_html.h"

namespace srcbeam::web {
namespace {

constexpr std::string_view PrintStyle =
    "<style>\n"
    "@page { size: A4; margin: 18mm 16mm 18mm 20mm; }\n"
    "@media screen {\n"
    "  html { background: #d8d6cf; }\n"
    "  body { background: #fff; box-sizing: border-box; width: 210mm; margin: 12px auto; "
    "padding: 18mm 16mm 18mm 20mm; box-shadow: 0 1px 4px rgba(0, 0, 0, 0.35); }\n"
    "  .sheet-toolbar { position: fixed; top: 8px; right: 8px; }\n"
    "}\n"
    "@media print {\n"
    "  .sheet-toolbar { display: none; }\n"
    "  body { margin: 0; }\n"
    "  h1, h2 { break-after: avoid; }\n"
    "  table, tr, svg, p { break-inside: avoid; }\n"
    "}\n";

// A text as a CSS string: quotes, backslashes and line ends escaped, and "<"
// too, so that no text can close the style element.
std::string CssString(std::string_view text)
{
    std::string out = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\' || c == '<' || byte < 0x20 || byte == 0x7F) {
            std::array<char, 8> escaped{};
            static_cast<void>(std::snprintf(escaped.data(), escaped.size(), "\\%X ", byte));
            out += escaped.data();
        } else {
            out += c;
        }
    }
    return out + "\"";
}

constexpr std::string_view Toolbar =
    "<div class=\"sheet-toolbar\"><button type=\"button\" onclick=\"print()\">打印…</button></div>\n";

void InsertAfter(std::string& html, std::string_view mark, std::string_view text)
{
    if (const auto at = html.find(mark); at != std::string::npos) {
        html.insert(at + mark.size(), text);
    }
}

void InsertBefore(std::string& html, std::string_view mark, std::string_view text)
{
    if (const auto at = html.find(mark); at != std::string::npos) {
        html.insert(at, text);
    }
}

// The furniture of each printed page, in its margins: the program and the page
// number at the foot, the header at the head of every page after the first,
// which has it at the top of the sheet itself.
std::string PageFurniture(const sheet::SheetDocument& document)
{
    constexpr std::string_view rule = "0.25mm solid #000";
    return "@page {\n"
           "  @top-left { content: " +
           CssString(document.header) +
           "; font-size: 8pt; color: #606060; vertical-align: bottom; border-bottom: " + std::string(rule) +
           "; }\n"
           "  @bottom-left { content: " +
           CssString(document.program) + "; font-size: 8pt; vertical-align: top; border-top: " + std::string(rule) +
           "; }\n"
           "  @bottom-right { content: \"第 \" counter(page) \" 页 / 共 \" counter(pages) \" 页\"; font-size: 8pt;"
           " vertical-align: top; border-top: " +
           std::string(rule) +
           "; }\n"
           "}\n"
           "@page :first { @top-left { content: none; border: none; } }\n";
}

}  // namespace

std::string PrintableSheet(const sheet::SheetDocument& document)
{
    std::string html = sheet::RenderHtml(document);
    // After the sheet's own style, so that the page's rules win on screen.
    InsertBefore(html, "</head>", std::string(PrintStyle) + PageFurniture(document) + "</style>\n");
    InsertAfter(html, "<body>\n", Toolbar);
    return html;
}

}  // namespace srcbeam::web
