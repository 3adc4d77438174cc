#include "web/printable_sheet.h"

#include <string_view>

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
    "}\n"
    "</style>\n";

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

}  // namespace

std::string PrintableSheet(std::string html)
{
    // After the sheet's own style, so that the page's rules win on screen.
    InsertBefore(html, "</head>", PrintStyle);
    InsertAfter(html, "<body>\n", Toolbar);
    return html;
}

}  // namespace srcbeam::web
