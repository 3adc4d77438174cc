/*
 * Appends the laid-out section to one string in painting order, concrete first and labels last, so
 * each later shape covers the ones before it. Positions come ready from the geometry in
 * millimetres and go out through Mm with two decimals; nothing is laid out again here. The viewBox
 * starts at the bounds' own origin, which is negative since dimensions stand left of and above the
 * concrete, so the geometry must arrive with its bounds filled in.
 */
#include "sheet/section_svg.h"

#include "calc/portable_std.h"
#include "sheet/sheet_html.h"
#include "sheet/sheet_symbols.h"

namespace srcbeam::sheet {
namespace {

// Hundredths of a millimetre are finer than any printer draws.
std::string Mm(double value)
{
    return FixedDecimalText(value, 2);
}

// The leading space lets calls be chained straight after a tag name or another attribute.
std::string Attribute(std::string_view name, double value)
{
    return " " + std::string(name) + "=\"" + Mm(value) + "\"";
}

// The style is ready attribute text set once on the group, from which the lines inherit it.
void Lines(std::string& out, const std::vector<PaperLine>& lines, std::string_view kind, std::string_view style)
{
    out += "<g class=\"" + std::string(kind) + "\" " + std::string(style) + ">\n";
    for (const PaperLine& line : lines) {
        out += "<line" + Attribute("x1", line.from.x) + Attribute("y1", line.from.y) + Attribute("x2", line.to.x) +
               Attribute("y2", line.to.y) + "/>\n";
    }
    out += "</g>\n";
}

// The label's runs, subscripts lowered by a relative shift that the next
// run takes back, which every browser draws alike.
void Label(std::string& out, const PaperLabel& label, double size)
{
    const std::string_view anchor = label.align == LabelAlign::Left     ? "start"
                                    : label.align == LabelAlign::Centre ? "middle"
                                                                        : "end";
    out += "<text" + Attribute("x", label.anchor.x) + Attribute("y", label.anchor.y) + " text-anchor=\"" +
           std::string(anchor) + "\"";
    // The turn is about the label's own anchor, so text-anchor still aligns the text, now along
    // the vertical baseline.
    if (label.upward) {
        out += " transform=\"rotate(-90 " + Mm(label.anchor.x) + " " + Mm(label.anchor.y) + ")\"";
    }
    out += ">";
    // At a size of 2.6 a subscript drops 0.78 and is set at 1.82. The factor 0.7 has to match the
    // one LabelWidth measures with, or the label boxes no longer fit their text.
    const double drop = 0.3 * size;
    bool lowered = false;
    for (const TextRun& run : TypesetRuns(label.text)) {
        if (run.subscript) {
            out += "<tspan" + Attribute("dy", drop) + Attribute("font-size", 0.7 * size) + ">";
            lowered = true;
        } else if (lowered) {
            out += "<tspan" + Attribute("dy", -drop) + ">";
            lowered = false;
        } else {
            out += "<tspan>";
        }
        out += EscapeHtml(run.text) + "</tspan>";
    }
    out += "</text>\n";
}

}  // namespace

std::string SectionSvg(const SectionGeometry& g)
{
    const PaperRect& b = g.bounds;
    std::string out = "<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"section\" width=\"" + Mm(b.width) +
                      "mm\" height=\"" + Mm(b.height) + "mm\" viewBox=\"" + Mm(b.x) + " " + Mm(b.y) + " " +
                      Mm(b.width) + " " + Mm(b.height) + "\" font-family=\"DejaVu Sans, sans-serif\" font-size=\"" +
                      Mm(g.textHeight) + "\">\n";
    out += "<rect class=\"concrete\"" + Attribute("x", g.concrete.x) + Attribute("y", g.concrete.y) +
           Attribute("width", g.concrete.width) + Attribute("height", g.concrete.height) +
           " fill=\"#f4f4f4\" stroke=\"#000000\" stroke-width=\"0.35\"/>\n";
    out += "<polygon class=\"steel\" points=\"";
    // A polygon closes itself, so the first corner is not repeated; the space after the last pair
    // is allowed in a points list.
    for (const PaperPoint& point : g.steel) {
        out += Mm(point.x) + "," + Mm(point.y) + " ";
    }
    out += "\" fill=\"#9aa5b1\" stroke=\"#000000\" stroke-width=\"0.25\"/>\n";
    out += "<g class=\"bars\" fill=\"#c00000\">\n";
    for (const PaperCircle& bar : g.bars) {
        out += "<circle" + Attribute("cx", bar.centre.x) + Attribute("cy", bar.centre.y) + Attribute("r", bar.radius) +
               "/>\n";
    }
    out += "</g>\n";
    Lines(out, g.dimensions, "dimensions", "stroke=\"#006400\" stroke-width=\"0.18\"");
    Lines(out, g.ticks, "ticks", "stroke=\"#006400\" stroke-width=\"0.5\"");
    Lines(out, g.leaders, "leaders", "stroke=\"#000000\" stroke-width=\"0.18\"");
    out += "<g class=\"labels\" fill=\"#000000\">\n";
    for (const PaperLabel& label : g.labels) {
        Label(out, label, g.textHeight);
    }
    out += "</g>\n</svg>\n";
    return out;
}

}  // namespace srcbeam::sheet
