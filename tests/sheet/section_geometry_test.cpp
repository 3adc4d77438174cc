#include "sheet/section_geometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "sheet/section_svg.h"

namespace srcbeam::sheet {
namespace {

struct SectionCase {
    std::string name;
    SectionSize size;
    int top = 0;
    int bottom = 0;
};

// Sections as people type them: the worked example, a deep and a shallow
// wide beam, a heavy one with many bars, one with a single bar per row and
// one with its covers of different depths.
std::vector<SectionCase> ToScaleCases()
{
    return {
        {"worked example", {600, 300, 400, 200, 14, 10, 100, 100, 12, 20, 2, 4, true}, 2, 4},
        {"deep", {1500, 500, 1100, 300, 24, 16, 200, 200, 20, 28, 3, 6, true}, 3, 6},
        {"shallow and wide", {400, 1200, 200, 150, 10, 8, 100, 100, 16, 20, 8, 12, true}, 8, 12},
        {"many bars", {900, 600, 600, 300, 20, 12, 150, 150, 25, 25, 6, 12, true}, 6, 12},
        {"one bar a row", {500, 250, 300, 150, 10, 8, 100, 100, 16, 25, 1, 1, true}, 1, 1},
        {"uneven covers", {800, 400, 500, 250, 20, 12, 200, 100, 20, 25, 2, 5, true}, 2, 5},
    };
}

// The attribute's number in the first element that starts with `element`.
double SvgNumber(const std::string& svg, const std::string& element, const std::string& attribute)
{
    const std::size_t at = svg.find(element);
    EXPECT_NE(at, std::string::npos) << element;
    const std::size_t end = svg.find('>', at);
    const std::size_t value = svg.find(" " + attribute + "=\"", at);
    EXPECT_LT(value, end) << element << " " << attribute;
    return std::stod(svg.substr(value + attribute.size() + 3));
}

std::size_t Occurrences(const std::string& text, const std::string& what)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
        ++count;
    }
    return count;
}

// The SVG a browser draws is the section to scale: the concrete outline's
// width and height are b and h at the scale in the heading, the flange
// width bs likewise, and each row has its bars as counted.
TEST(SectionDrawing, SvgIsDrawnToScaleWithTheActualBars)
{
    for (const SectionCase& c : ToScaleCases()) {
        Drawing drawing;
        drawing.size = c.size;
        drawing.topCount = c.top;
        drawing.bottomCount = c.bottom;
        const SectionGeometry geometry = LayOutSection(drawing);
        ASSERT_NE(geometry.scale, 0) << c.name << ": " << geometry.notToScale;
        const std::string svg = SectionSvg(geometry);
        const double width = SvgNumber(svg, "<rect class=\"concrete\"", "width");
        const double height = SvgNumber(svg, "<rect class=\"concrete\"", "height");
        EXPECT_NEAR(width / height, c.size.width / c.size.depth, 1e-3) << c.name;
        EXPECT_NEAR(width * geometry.scale, c.size.width, 0.01 * geometry.scale) << c.name;
        EXPECT_NEAR(height * geometry.scale, c.size.depth, 0.01 * geometry.scale) << c.name;
        const auto [left, right] = std::minmax_element(geometry.steel.begin(), geometry.steel.end(),
                                                       [](PaperPoint a, PaperPoint b) { return a.x < b.x; });
        EXPECT_NEAR((right->x - left->x) * geometry.scale, c.size.flangeWidth, 1e-6) << c.name;
        EXPECT_EQ(Occurrences(svg, "<circle"), static_cast<std::size_t>(c.top + c.bottom)) << c.name;
        // The page holds the drawing: no wider than the sheet's text column.
        EXPECT_LE(geometry.bounds.width, 170) << c.name;
        EXPECT_LE(geometry.bounds.height, 120) << c.name;
    }
}

bool Inside(PaperPoint p, const PaperRect& r)
{
    return p.x > r.x && p.x < r.x + r.width && p.y > r.y && p.y < r.y + r.height;
}

// Whether the segment passes through the rectangle's inside (touching its
// edge is allowed), by sampling it finely: the shapes are millimetres in
// size and the steps hundredths.
bool Crosses(const PaperLine& line, const PaperRect& r)
{
    constexpr int Samples = 2000;
    for (int i = 0; i <= Samples; ++i) {
        const double t = static_cast<double>(i) / Samples;
        if (Inside({line.from.x + (line.to.x - line.from.x) * t, line.from.y + (line.to.y - line.from.y) * t}, r)) {
            return true;
        }
    }
    return false;
}

std::vector<PaperLine> EveryLine(const SectionGeometry& g)
{
    std::vector<PaperLine> lines = g.dimensions;
    lines.insert(lines.end(), g.ticks.begin(), g.ticks.end());
    lines.insert(lines.end(), g.leaders.begin(), g.leaders.end());
    const PaperRect& c = g.concrete;
    const PaperPoint corners[] = {
        {c.x, c.y}, {c.x + c.width, c.y}, {c.x + c.width, c.y + c.height}, {c.x, c.y + c.height}};
    for (std::size_t i = 0; i < 4; ++i) {
        lines.push_back({corners[i], corners[(i + 1) % 4]});
    }
    for (std::size_t i = 0; i < g.steel.size(); ++i) {
        lines.push_back({g.steel[i], g.steel[(i + 1) % g.steel.size()]});
    }
    return lines;
}

bool Overlap(const PaperRect& a, const PaperRect& b)
{
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// No line of the drawing runs through a label and no two labels overlap, to
// scale and in a sketch alike; every label lies inside the drawing's bounds.
TEST(SectionDrawing, NoLabelIsCutByALine)
{
    std::vector<SectionCase> cases = ToScaleCases();
    cases.push_back({"sketch: not read", {}, 0, 0});
    cases.push_back({"sketch: bars do not fit", {600, 300, 400, 200, 14, 10, 100, 100, 12, 32, 2, 12, true}, 2, 12});
    for (const SectionCase& c : cases) {
        Drawing drawing;
        drawing.size = c.size;
        drawing.topCount = c.top;
        drawing.bottomCount = c.bottom;
        drawing.depth = std::to_string(static_cast<int>(c.size.depth));
        drawing.compressionCover = "100";
        drawing.topBars = "2Φ12";
        drawing.bottomBars = "12Φ32";
        const SectionGeometry g = LayOutSection(drawing);
        const std::vector<PaperLine> lines = EveryLine(g);
        for (std::size_t i = 0; i < g.labels.size(); ++i) {
            const PaperLabel& label = g.labels[i];
            for (const PaperLine& line : lines) {
                EXPECT_FALSE(Crosses(line, label.box))
                    << c.name << ": " << label.text << " cut by the line from (" << line.from.x << ", " << line.from.y
                    << ") to (" << line.to.x << ", " << line.to.y << ")";
            }
            for (std::size_t j = i + 1; j < g.labels.size(); ++j) {
                EXPECT_FALSE(Overlap(label.box, g.labels[j].box))
                    << c.name << ": " << label.text << " and " << g.labels[j].text;
            }
            EXPECT_TRUE(Inside({label.box.x, label.box.y}, g.bounds) &&
                        Inside({label.box.x + label.box.width, label.box.y + label.box.height}, g.bounds))
                << c.name << ": " << label.text;
        }
    }
}

// A section that cannot be drawn to scale is sketched and says why; one
// that can is not.
TEST(SectionDrawing, SketchOnlyWhereScaleIsImpossible)
{
    struct Case {
        std::string name;
        SectionSize size;
        int top, bottom;
        std::string reason;  // empty: to scale
    };
    const SectionSize example{600, 300, 400, 200, 14, 10, 100, 100, 12, 20, 2, 4, true};
    const auto with = [&](auto change) {
        SectionSize size = example;
        change(size);
        return size;
    };
    const std::vector<Case> cases = {
        {"worked example", example, 2, 4, ""},
        {"a run that stopped at b", with([](SectionSize& s) { s.complete = false; }), 2, 4, "截面尺寸未全部读入"},
        {"b = 0", with([](SectionSize& s) { s.width = 0; }), 2, 4, "b = 0 不是正数"},
        {"negative flange thickness", with([](SectionSize& s) { s.flangeThickness = -14; }), 2, 4, "tf = −14 不是正数"},
        {"negative cover", with([](SectionSize& s) { s.tensionCover = -100; }), 2, 4, "型钢超出混凝土截面"},
        {"flange wider than the beam", with([](SectionSize& s) { s.flangeWidth = 350; }), 2, 4, "型钢超出混凝土截面"},
        {"steel deeper than the beam", with([](SectionSize& s) { s.steelDepth = 550; }), 2, 4, "型钢超出混凝土截面"},
        {"flanges thicker than the steel", with([](SectionSize& s) { s.flangeThickness = 200; }), 2, 4,
         "型钢尺寸不成工字形"},
        {"covers and steel do not add up", with([](SectionSize& s) { s.tensionCover = 150; }), 2, 4,
         "as' + hs + as 不等于 h"},
        {"a fraction of a bar", with([](SectionSize& s) { s.bottomCount = 4.5; }), 2, 0, "钢筋根数无法逐根画出"},
        {"more bars than are drawn", with([](SectionSize& s) { s.bottomCount = 60; }), 2, 0, "钢筋根数无法逐根画出"},
        {"nine 32 mm bars in 300 mm", with([](SectionSize& s) { s.bottomCount = 9, s.bottomDiameter = 32; }), 2, 9,
         "钢筋在梁宽 b 内排不下"},
        {"eight 32 mm bars just fit", with([](SectionSize& s) { s.bottomCount = 8, s.bottomDiameter = 32; }), 2, 8, ""},
        {"two bars in a beam 60 mm wide",
         {600, 60, 400, 50, 14, 10, 100, 100, 12, 20, 2, 2, true},
         2,
         2,
         "钢筋在梁宽 b 内排不下"},
        {"too large for any scale", with([](SectionSize& s) { s.width = 1e306, s.flangeWidth = 1e305; }), 2, 4,
         "截面过大，超出可按比例绘制的范围"},
    };
    for (const Case& c : cases) {
        Drawing drawing;
        drawing.size = c.size;
        drawing.topCount = c.top;
        drawing.bottomCount = c.bottom;
        const SectionGeometry g = LayOutSection(drawing);
        EXPECT_EQ(g.notToScale, c.reason) << c.name;
        EXPECT_EQ(g.scale != 0, c.reason.empty()) << c.name;
        // A sketch still shows every bar of a row that can be counted out,
        // each inside the concrete.
        EXPECT_EQ(g.bars.size(), static_cast<std::size_t>(c.top + c.bottom)) << c.name;
        for (const PaperCircle& bar : g.bars) {
            EXPECT_GT(bar.radius, 0) << c.name;
            EXPECT_GE(bar.centre.x - bar.radius, g.concrete.x) << c.name;
            EXPECT_LE(bar.centre.x + bar.radius, g.concrete.x + g.concrete.width) << c.name;
        }
        // Where only the bars cannot be drawn to scale, the section still is.
        if (c.reason.starts_with("钢筋")) {
            EXPECT_NEAR(g.concrete.width / g.concrete.height, c.size.width / c.size.depth, 1e-9) << c.name;
        }
    }
}

// The scale is the smallest usual one at which the section fits its room
// on the page.
TEST(SectionDrawing, UsualScales)
{
    const std::vector<std::pair<SectionSize, int>> cases = {
        {{600, 300, 400, 200, 14, 10, 100, 100, 12, 20, 0, 0, true}, 10},
        {{750, 300, 450, 200, 14, 10, 150, 150, 12, 20, 0, 0, true}, 10},
        {{760, 300, 460, 200, 14, 10, 150, 150, 12, 20, 0, 0, true}, 15},
        {{1500, 500, 1100, 300, 24, 16, 200, 200, 20, 28, 0, 0, true}, 20},
        {{400, 1200, 200, 150, 10, 8, 100, 100, 16, 20, 0, 0, true}, 25},
        {{3000, 1000, 2600, 500, 30, 20, 200, 200, 25, 25, 0, 0, true}, 40},
    };
    for (const auto& [size, scale] : cases) {
        Drawing drawing;
        drawing.size = size;
        EXPECT_EQ(LayOutSection(drawing).scale, scale) << size.width << " × " << size.depth;
    }
}

}  // namespace
}  // namespace srcbeam::sheet
