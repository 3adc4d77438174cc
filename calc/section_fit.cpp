#include "calc/section_fit.h"

#include <array>
#include <cmath>
#include <string_view>

#include "calc/decimal_separator.h"
#include "calc/inputs.h"
#include "calc/portable_std.h"

namespace srcbeam {
namespace {

// The bar centres sit this far from each concrete face, in both directions.
constexpr double BarEdgeDistance = 35.0;  // mm

struct RuleWords {
    FitRule rule;
    std::string_view chinese;  // what is wrong
    std::string_view left;     // the left side in the Chinese text
    std::string_view relation;
    std::string_view right;
    std::string_view english_left;  // the same sides for the command
    std::string_view english_relation;
    std::string_view english_right;
};

// Relations state the failure as found: the condition with its sign turned.
constexpr std::array RuleTable{
    RuleWords{FitRule::DepthsAddUp, "截面尺寸矛盾", "as′ + hs + as", "≠", "h", "as' + hs + as", "differs from", "h"},
    RuleWords{FitRule::TensionCover, "型钢伸出截面底面", "as", "<", "", "as", "<", ""},
    RuleWords{FitRule::CompressionCover, "型钢伸出截面顶面", "as′", "<", "", "as'", "<", ""},
    RuleWords{FitRule::SteelWeb, "型钢无腹板", "hs", "≤", "2tf", "hs", "<=", "2*tf"},
    RuleWords{FitRule::FlangeNarrowerThanWeb, "型钢翼缘窄于腹板", "bs", "<", "tw", "bs", "<", "tw"},
    RuleWords{FitRule::FlangeWiderThanBeam, "型钢翼缘宽于截面", "bs", ">", "b", "bs", ">", "b"},
    RuleWords{FitRule::BottomRowPlace, "下排钢筋与型钢受拉翼缘相交", "35 + d/2", ">", "as", "35 + d/2", ">", "as"},
    RuleWords{FitRule::TopRowPlace, "上排钢筋与型钢受压翼缘相交", "35 + d′/2", ">", "as′", "35 + d'/2", ">", "as'"},
    RuleWords{FitRule::BottomRowSpacing, "下排钢筋相互重叠", "(b − 70)/(n − 1)", "≤", "d", "(b - 70)/(n - 1)",
              "<=", "d"},
    RuleWords{FitRule::TopRowSpacing, "上排钢筋相互重叠", "(b − 70)/(n′ − 1)", "≤", "d′", "(b - 70)/(n' - 1)",
              "<=", "d'"},
};

const RuleWords& WordsOf(FitRule rule) noexcept
{
    return RuleTable[static_cast<std::size_t>(rule)];
}

// A length as the reader checks it: to 0.01 mm, no trailing zeros, in the
// current decimal separator.
std::string Millimetres(double value)
{
    std::string text = FixedDecimalText(value, 2);
    while (text.back() == '0') {
        text.pop_back();
    }
    if (text.back() == '.') {
        text.pop_back();
    }
    if (text == "-0") {
        text = "0";
    }
    if (const auto point = text.find('.'); point != std::string::npos) {
        text.replace(point, 1, DecimalSeparator());
    }
    return text + " mm";
}

// "as = -2 mm < 0", "35 + d/2 = 45 mm > as = 30 mm": each side with its value,
// a bare number where the side is a constant.
std::string Comparison(std::string_view left, std::string_view relation, std::string_view right,
                       const SectionMisfit& misfit)
{
    std::string text = std::string(left) + " = " + Millimetres(misfit.left) + " " + std::string(relation) + " ";
    if (right.empty()) {
        return text + "0";
    }
    return text + std::string(right) + " = " + Millimetres(misfit.right);
}

// A row without bars has no place or spacing to meet.
void RowPlace(std::vector<SectionMisfit>& found, double count, double diameter, double cover, FitRule rule)
{
    const double reach = BarEdgeDistance + diameter / 2;
    if (count > 0 && !(reach <= cover)) {
        found.push_back({rule, reach, cover});
    }
}

void RowSpacing(std::vector<SectionMisfit>& found, double count, double diameter, double width, FitRule rule)
{
    if (count > 1) {
        const double pitch = (width - 2 * BarEdgeDistance) / (count - 1);
        if (!(pitch > diameter)) {
            found.push_back({rule, pitch, diameter});
        }
    }
}

}  // namespace

SectionGeometry GeometryOf(const TBeamState& state) noexcept
{
    return {state.Depth,
            state.Width,
            state.SteelDepth,
            state.FlangeWidth,
            state.FlangeThickness,
            state.WebThickness,
            state.TensionFlangeCover,
            state.CompressionFlangeCover,
            state.BottomBarCount,
            state.BottomBarDiameter,
            state.TopBarCount,
            state.TopBarDiameter};
}

std::vector<SectionMisfit> FindMisfits(const SectionGeometry& s)
{
    // Each test is written so that it holds only for the fitting case: a
    // comparison with NaN fails, and the section is then reported.
    std::vector<SectionMisfit> found;
    const double depths = s.as_prime + s.hs + s.as;
    if (!(std::abs(depths - s.h) <= DepthTolerance)) {
        found.push_back({FitRule::DepthsAddUp, depths, s.h});
    }
    if (!(s.as >= 0)) {
        found.push_back({FitRule::TensionCover, s.as, 0.0});
    }
    if (!(s.as_prime >= 0)) {
        found.push_back({FitRule::CompressionCover, s.as_prime, 0.0});
    }
    if (!(s.hs > 2 * s.tf)) {
        found.push_back({FitRule::SteelWeb, s.hs, 2 * s.tf});
    }
    if (!(s.tw <= s.bs)) {
        found.push_back({FitRule::FlangeNarrowerThanWeb, s.bs, s.tw});
    }
    if (!(s.bs <= s.b)) {
        found.push_back({FitRule::FlangeWiderThanBeam, s.bs, s.b});
    }
    RowPlace(found, s.n, s.d, s.as, FitRule::BottomRowPlace);
    RowPlace(found, s.n_prime, s.d_prime, s.as_prime, FitRule::TopRowPlace);
    RowSpacing(found, s.n, s.d, s.b, FitRule::BottomRowSpacing);
    RowSpacing(found, s.n_prime, s.d_prime, s.b, FitRule::TopRowSpacing);
    return found;
}

bool StoredWholeSection(const RunRecord& capacity) noexcept
{
    if (!capacity.stop) {
        return true;
    }
    // A run stops before the last section input is stored when it fails
    // converting a number or computing a bar area between the reads.
    const StopPoint& stop = *capacity.stop;
    if (stop.input && Describe(*stop.input).kind == InputKind::Number) {
        return false;
    }
    return stop.step != &TBeamState::TopBarArea && stop.step != &TBeamState::BottomBarArea;
}

std::optional<SectionMisfit> SectionMisfitOf(const TBeamState& state, const RunRecord* capacity)
{
    if (capacity == nullptr || !StoredWholeSection(*capacity)) {
        return std::nullopt;
    }
    const std::vector<SectionMisfit> found = FindMisfits(GeometryOf(state));
    if (found.empty()) {
        return std::nullopt;
    }
    return found.front();
}

std::string MisfitChinese(const SectionMisfit& misfit)
{
    const RuleWords& words = WordsOf(misfit.rule);
    return std::string(words.chinese) + "：" + Comparison(words.left, words.relation, words.right, misfit);
}

std::string MisfitEnglish(const SectionMisfit& misfit)
{
    const RuleWords& words = WordsOf(misfit.rule);
    return "the section cannot exist: " +
           Comparison(words.english_left, words.english_relation, words.english_right, misfit);
}

}  // namespace srcbeam
