#include "sheet/section_geometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <tuple>

#include "calc/method_quantities.h"
#include "calc/section_fit.h"
#include "sheet/sheet_numbers.h"
#include "sheet/sheet_symbols.h"

namespace srcbeam::sheet {
namespace {

constexpr double TextHeight = 2.6;  // mm on paper, about 7.4 pt
constexpr double SubscriptSize = 0.7;
constexpr double CharWidth = 0.64;  // DejaVu Sans' digits are 0.636 of the font size

// The room the section itself may take on the page; the dimensions and
// labels go around it.
constexpr double MostWidth = 58;
constexpr double MostHeight = 75;

// Bar centres lie where the calculation takes them, the method's edge
// distance inside the concrete's faces.
constexpr double BarEdge = method::edge.value.ToDouble();

// A typical section for a sketch: proportions that read well whatever was
// typed, and the sketch's paper mm per section mm.
constexpr SectionSize Typical{800, 400, 500, 250, 20, 12, 150, 150, 22, 22, 0, 0, true};
constexpr double SketchScale = 16;

// Dimension lines: how far they stand off the section, how far extension
// lines run past them, the half size of the ticks and the gap to a label.
constexpr double Offset = 5;
constexpr double Overshoot = 1;
constexpr double TickHalf = 0.9;
constexpr double LabelGap = 1.4;
constexpr double ObjectGap = 1;

// Baseline of a label centred on y; the box of an unturned label runs from
// its ascent above the baseline to its subscripts below it.
constexpr double Ascent = 0.8;
constexpr double Descent = 0.35;
constexpr double CentreToBaseline = 0.3;

std::size_t CodePoints(std::string_view text)
{
    return static_cast<std::size_t>(std::count_if(
        text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0U) != 0x80U; }));
}

bool Positive(double value)
{
    return std::isfinite(value) && value > 0;
}

bool WholeCount(double count, int drawn)
{
    return count == static_cast<double>(drawn);
}

// n bars of diameter d side by side across the width, clear of each other.
bool RowFits(double width, int count, double diameter)
{
    if (count == 0) {
        return true;
    }
    if (count == 1) {
        return diameter <= width;
    }
    const double span = width - 2 * BarEdge;
    return span > 0 && span / (count - 1) >= diameter;
}

// Why the section cannot be drawn to scale, or empty when it can.
std::string WhySectionNotToScale(const Drawing& d)
{
    const SectionSize& s = d.size;
    if (!s.complete) {
        return "截面尺寸未全部读入";
    }
    const std::array<std::tuple<std::string_view, double, const std::string*>, 6> dimensions{
        {{"h", s.depth, &d.depth},
         {"b", s.width, &d.width},
         {"hs", s.steelDepth, &d.steelDepth},
         {"bs", s.flangeWidth, &d.flangeWidth},
         {"tf", s.flangeThickness, &d.flangeThickness},
         {"tw", s.webThickness, &d.webThickness}}};
    for (const auto& [symbol, value, typed] : dimensions) {
        if (!Positive(value)) {
            return std::string(symbol) + " = " + (typed->empty() ? Rounded(value) : *typed) + " 不是正数";
        }
    }
    if (!(s.tensionCover >= 0) || !(s.compressionCover >= 0) || !std::isfinite(s.tensionCover) ||
        !std::isfinite(s.compressionCover)) {
        return "型钢超出混凝土截面";
    }
    if (s.flangeWidth > s.width || s.compressionCover + s.steelDepth > s.depth) {
        return "型钢超出混凝土截面";
    }
    if (s.webThickness > s.flangeWidth || 2 * s.flangeThickness >= s.steelDepth) {
        return "型钢尺寸不成工字形";
    }
    if (std::fabs(s.compressionCover + s.steelDepth + s.tensionCover - s.depth) > DepthTolerance) {
        return "as' + hs + as 不等于 h";
    }
    return {};
}

// Why the bars cannot be drawn to scale in a section that can.
std::string WhyBarsNotToScale(const Drawing& d)
{
    const SectionSize& s = d.size;
    if (!WholeCount(s.topCount, d.topCount) || !WholeCount(s.bottomCount, d.bottomCount)) {
        return "钢筋根数无法逐根画出";
    }
    if ((d.topCount > 0 && !Positive(s.topDiameter)) || (d.bottomCount > 0 && !Positive(s.bottomDiameter))) {
        return "钢筋直径不为正数";
    }
    if (!RowFits(s.width, d.topCount, s.topDiameter) || !RowFits(s.width, d.bottomCount, s.bottomDiameter)) {
        return "钢筋在梁宽 b 内排不下";
    }
    return {};
}

// The smallest drafting scale 1:n (n = 1, 1.5, 2, 2.5, 3, 4, 5 or 6 times a
// power of ten, whole) at which the section fits its room; 0 when none does.
int DraftingScale(double width, double depth)
{
    const double needed = std::max(width / MostWidth, depth / MostHeight);
    constexpr std::array Steps{1.0, 1.5, 2.0, 2.5, 3.0, 4.0, 5.0, 6.0};
    for (long decade = 1; decade <= 100000; decade *= 10) {
        for (const double step : Steps) {
            const double n = step * static_cast<double>(decade);
            if (n >= needed && n == std::floor(n)) {
                return static_cast<int>(n);
            }
        }
    }
    return 0;
}

// Label centres in order along a line, moved apart to at least `gap` and
// kept between lo and hi where there is room for them.
void Spread(std::vector<double>& centres, double gap, double lo, double hi)
{
    for (std::size_t i = 0; i < centres.size(); ++i) {
        centres[i] = std::max(centres[i], i == 0 ? lo : centres[i - 1] + gap);
    }
    for (std::size_t i = centres.size(); i-- > 0;) {
        centres[i] = std::min(centres[i], i + 1 == centres.size() ? hi : centres[i + 1] - gap);
    }
}

std::string Labelled(std::string_view symbol, const std::string& value)
{
    return value.empty() ? std::string(symbol) : std::string(symbol) + " = " + value;
}

class Layout {
public:
    explicit Layout(SectionGeometry& g) : g_(g) {}

    void Line(std::vector<PaperLine>& lines, PaperPoint from, PaperPoint to) { lines.push_back({from, to}); }

    // The thick oblique stroke at the end of a dimension: rising to the right
    // on horizontal lines, falling to the right on vertical ones.
    void Tick(PaperPoint at, bool horizontalLine)
    {
        const double rise = horizontalLine ? -TickHalf : TickHalf;
        Line(g_.ticks, {at.x - TickHalf, at.y - rise}, {at.x + TickHalf, at.y + rise});
    }

    void Label(std::string text, PaperPoint anchor, LabelAlign align, bool upward = false)
    {
        const double length = LabelWidth(text) * TextHeight;
        const double before = align == LabelAlign::Left ? 0 : align == LabelAlign::Centre ? length / 2 : length;
        PaperRect box;
        if (upward) {
            box = {anchor.x - Ascent * TextHeight, anchor.y - (length - before), (Ascent + Descent) * TextHeight,
                   length};
        } else {
            box = {anchor.x - before, anchor.y - Ascent * TextHeight, length, (Ascent + Descent) * TextHeight};
        }
        g_.labels.push_back({std::move(text), anchor, align, upward, box});
    }

private:
    SectionGeometry& g_;
};

void AddBars(SectionGeometry& g, int count, double diameter, double width, double y, double k)
{
    // A beam too narrow for two bar centres 35 mm inside its edges has its
    // sketched bars spread over the middle of the width instead.
    const double edge = width > 2 * BarEdge ? BarEdge : 0.1 * width;
    const double span = width - 2 * edge;
    double radius = diameter / 2 * k;
    if (!RowFits(width, count, diameter)) {
        // A sketched row: the bars drawn apart from each other and inside
        // the concrete.
        const double room = count > 1 ? std::min(span / (count - 1), 2 * edge) : width;
        radius = std::min(radius, 0.4 * room * k);
    }
    for (int i = 0; i < count; ++i) {
        const double x = count == 1 ? width / 2 : edge + span * i / (count - 1);
        g.bars.push_back({{x * k, y * k}, radius});
    }
}

void Extend(PaperRect& bounds, double x, double y)
{
    const double right = std::max(bounds.x + bounds.width, x);
    const double bottom = std::max(bounds.y + bounds.height, y);
    bounds.x = std::min(bounds.x, x);
    bounds.y = std::min(bounds.y, y);
    bounds.width = right - bounds.x;
    bounds.height = bottom - bounds.y;
}

PaperRect BoundsOf(const SectionGeometry& g)
{
    PaperRect bounds{g.concrete.x, g.concrete.y, 0, 0};
    Extend(bounds, g.concrete.x + g.concrete.width, g.concrete.y + g.concrete.height);
    for (const auto* lines : {&g.dimensions, &g.ticks, &g.leaders}) {
        for (const PaperLine& line : *lines) {
            Extend(bounds, line.from.x, line.from.y);
            Extend(bounds, line.to.x, line.to.y);
        }
    }
    for (const PaperLabel& label : g.labels) {
        Extend(bounds, label.box.x, label.box.y);
        Extend(bounds, label.box.x + label.box.width, label.box.y + label.box.height);
    }
    constexpr double Margin = 1;
    return {bounds.x - Margin, bounds.y - Margin, bounds.width + 2 * Margin, bounds.height + 2 * Margin};
}

}  // namespace

double LabelWidth(std::string_view text)
{
    double width = 0;
    for (const TextRun& run : TypesetRuns(text)) {
        width += static_cast<double>(CodePoints(run.text)) * CharWidth * (run.subscript ? SubscriptSize : 1.0);
    }
    return width;
}

SectionGeometry LayOutSection(const Drawing& d)
{
    SectionGeometry g;
    g.textHeight = TextHeight;
    // A section that can be drawn to scale is, even when its bars cannot:
    // then only the bars are sketched, squeezed into the width as counted.
    g.notToScale = WhySectionNotToScale(d);
    const int drafting = g.notToScale.empty() ? DraftingScale(d.size.width, d.size.depth) : 0;
    if (g.notToScale.empty() && drafting == 0) {
        g.notToScale = "截面过大，超出可按比例绘制的范围";
    }
    if (g.notToScale.empty()) {
        g.notToScale = WhyBarsNotToScale(d);
    }
    g.scale = g.notToScale.empty() ? drafting : 0;
    SectionSize s = drafting != 0 ? d.size : Typical;
    if (!Positive(s.topDiameter)) {
        s.topDiameter = Typical.topDiameter;
    }
    if (!Positive(s.bottomDiameter)) {
        s.bottomDiameter = Typical.bottomDiameter;
    }
    const double k = drafting != 0 ? 1.0 / drafting : 1.0 / SketchScale;
    Layout layout(g);

    const double W = s.width * k;
    const double H = s.depth * k;
    g.concrete = {0, 0, W, H};
    const double left = (s.width - s.flangeWidth) / 2 * k;
    const double right = (s.width + s.flangeWidth) / 2 * k;
    const double webLeft = (s.width - s.webThickness) / 2 * k;
    const double webRight = (s.width + s.webThickness) / 2 * k;
    const double top = s.compressionCover * k;
    const double bottom = (s.compressionCover + s.steelDepth) * k;
    const double tf = s.flangeThickness * k;
    g.steel = {{left, top},          {right, top},    {right, top + tf}, {webRight, top + tf}, {webRight, bottom - tf},
               {right, bottom - tf}, {right, bottom}, {left, bottom},    {left, bottom - tf},  {webLeft, bottom - tf},
               {webLeft, top + tf},  {left, top + tf}};
    AddBars(g, d.topCount, s.topDiameter, s.width, BarEdge, k);
    const std::size_t topBars = g.bars.size();
    AddBars(g, d.bottomCount, s.bottomDiameter, s.width, s.depth - BarEdge, k);

    // Left: the chain as', hs, as with its values, and the overall depth h
    // outside it.
    const double chainX = -Offset;
    for (const double y : {0.0, top, bottom, H}) {
        layout.Line(g.dimensions, {-ObjectGap, y}, {chainX - Overshoot, y});
        layout.Tick({chainX, y}, false);
    }
    layout.Line(g.dimensions, {chainX, -TickHalf}, {chainX, H + TickHalf});
    const std::array chainTexts{Labelled("as'", d.compressionCover), Labelled("hs", d.steelDepth),
                                Labelled("as", d.tensionCover)};
    std::vector<double> chainCentres{top / 2, (top + bottom) / 2, (bottom + H) / 2};
    const double half = TextHeight * (Ascent + Descent) / 2 + 0.4;
    Spread(chainCentres, TextHeight * 1.2, half, H - half);
    double chainWidth = 0;
    for (std::size_t i = 0; i < chainTexts.size(); ++i) {
        chainWidth = std::max(chainWidth, LabelWidth(chainTexts[i]) * TextHeight);
        layout.Label(chainTexts[i], {chainX - LabelGap, chainCentres[i] + CentreToBaseline * TextHeight},
                     LabelAlign::Right);
    }
    const double depthX = chainX - LabelGap - chainWidth - 2.5;
    for (const double y : {0.0, H}) {
        layout.Line(g.dimensions, {-ObjectGap, y}, {depthX - Overshoot, y});
        layout.Tick({depthX, y}, false);
    }
    layout.Line(g.dimensions, {depthX, -TickHalf}, {depthX, H + TickHalf});
    layout.Label(Labelled("h", d.depth), {depthX - LabelGap - Descent * TextHeight, H / 2}, LabelAlign::Centre, true);

    // Above: the flange width bs, its extension lines rising from the flange.
    const double flangeY = -Offset;
    for (const double x : {left, right}) {
        layout.Line(g.dimensions, {x, top}, {x, flangeY - Overshoot});
        layout.Tick({x, flangeY}, true);
    }
    layout.Line(g.dimensions, {left - TickHalf, flangeY}, {right + TickHalf, flangeY});
    layout.Label(Labelled("bs", d.flangeWidth), {(left + right) / 2, flangeY - LabelGap - Descent * TextHeight},
                 LabelAlign::Centre);

    // Below: the width b.
    const double widthY = H + Offset;
    for (const double x : {0.0, W}) {
        layout.Line(g.dimensions, {x, H + ObjectGap}, {x, widthY + Overshoot});
        layout.Tick({x, widthY}, true);
    }
    layout.Line(g.dimensions, {-TickHalf, widthY}, {W + TickHalf, widthY});
    layout.Label(Labelled("b", d.width), {W / 2, widthY + LabelGap + Ascent * TextHeight}, LabelAlign::Centre);

    // Right: the bar rows, the flange and the web on leaders to their labels.
    const double rowRight = (s.width - BarEdge) * k;
    const PaperPoint topRow = topBars > 0 ? g.bars[topBars - 1].centre : PaperPoint{rowRight, BarEdge * k};
    const PaperPoint bottomRow = g.bars.size() > topBars ? g.bars.back().centre : PaperPoint{rowRight, H - BarEdge * k};
    const std::array<PaperPoint, 4> features{topRow, PaperPoint{right, top + tf / 2},
                                             PaperPoint{webRight, (top + bottom) / 2}, bottomRow};
    const std::array featureTexts{Labelled("As'", d.topBars), Labelled("tf", d.flangeThickness),
                                  Labelled("tw", d.webThickness), Labelled("As", d.bottomBars)};
    std::vector<double> centres;
    centres.reserve(features.size());
    for (const PaperPoint& feature : features) {
        centres.push_back(feature.y);
    }
    Spread(centres, TextHeight * 1.2, -std::numeric_limits<double>::infinity(), H + half);
    const double labelX = W + Offset - 1;
    for (std::size_t i = 0; i < features.size(); ++i) {
        layout.Line(g.leaders, features[i], {labelX - 0.6, centres[i]});
        layout.Label(featureTexts[i], {labelX, centres[i] + CentreToBaseline * TextHeight}, LabelAlign::Left);
    }

    g.bounds = BoundsOf(g);
    return g;
}

}  // namespace srcbeam::sheet
