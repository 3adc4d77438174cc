/*
 * Builds two sections of the sheet as blocks of text and tables: the basis of the calculation and
 * the notes on its method. Strengths, moduli and limits are read from the calculation's own tables
 * and constants, and many symbols from its formulas, so a change of value there reaches the sheet
 * without an edit here. The prose around them is fixed text and has to be kept in step by hand.
 */
#include "calc/capacity_formulas.h"
#include "calc/materials.h"
#include "calc/method_statement.h"
#include "calc/serviceability_formulas.h"
#include "sheet/sheet_sections.h"

namespace srcbeam::sheet {
namespace {

Table ConcreteTable()
{
    Table table{{"混凝土等级", "fc (N/mm²)", "ftk (N/mm²)", "Ec (N/mm²)"}, {}};
    for (const ConcreteGrade& grade : ConcreteGrades) {
        table.rows.push_back({std::string(grade.name), Rounded(grade.fc), Rounded(grade.ftk), Rounded(grade.ec)});
    }
    return table;
}

// " ≤ 16" or " < 16": a band's own upper limit.
std::string UpperLimit(const SteelStrengthBand& band)
{
    return (band.limitIncluded ? " ≤ " : " < ") + Rounded(band.limit);
}

// The plate thicknesses of a band ("20 < t ≤ 40"), from the limits of the
// band and of the one before it; the last band has no upper limit.
std::string BandRange(const SteelStrengthBand* before, const SteelStrengthBand* band)
{
    // A null before marks the first band and a null band the last; both null is a grade with a
    // single band, which covers any thickness and prints as a bare "t".
    if (before == nullptr) {
        return band == nullptr ? "t" : "t" + UpperLimit(*band);
    }
    // A limit the earlier band includes is excluded here, so no thickness falls in two bands or
    // between them: an included 16 gives "t ≤ 16" and then "16 < t", an excluded one "t < 16" and
    // then "16 ≤ t".
    if (band == nullptr) {
        return (before->limitIncluded ? "t > " : "t ≥ ") + Rounded(before->limit);
    }
    return Rounded(before->limit) + (before->limitIncluded ? " < t" : " ≤ t") + UpperLimit(*band);
}

// fa by grade and plate thickness band, as the look-up holds them.
Table SteelTable()
{
    Table table{{"钢材", "板厚 t (mm)", "fa (N/mm²)"}, {}};
    for (std::size_t g = 0; g < SteelGrades.size(); ++g) {
        // Grades and bands are matched by index alone, so both arrays must keep the same order.
        const auto& bands = SteelStrengthBands[g];
        for (std::size_t i = 0; i < bands.size(); ++i) {
            const SteelStrengthBand* before = i > 0 ? &bands[i - 1] : nullptr;
            // The last band is passed as null, so whatever limit it holds is not printed.
            const SteelStrengthBand* band = i + 1 < bands.size() ? &bands[i] : nullptr;
            table.rows.push_back({std::string(SteelGrades[g]), BandRange(before, band), Rounded(bands[i].fa)});
        }
    }
    return table;
}

std::string Millimetres(const formula::Constant& constant)
{
    return std::string(constant.text) + " mm";
}

// The edge distance goes by its number in the symbol column too, and the cover row also quotes the
// cover used in the crack width formula.
Table ConstantTable()
{
    Table table{{"符号", "数值", "含义"}, {}};
    table.rows = {
        {"fy", Rounded(RebarStrength.ToDouble()) + " N/mm²", "纵向钢筋（II 级）强度设计值，上、下两排相同"},
        {"Es", Rounded(RebarModulus.ToDouble()) + " N/mm²", "纵向钢筋弹性模量"},
        {"Ea", Rounded(SteelModulus.ToDouble()) + " N/mm²", "型钢弹性模量"},
        {"kr", Rounded(RebarStiffnessFactor.ToDouble()) + " N/mm²", "钢筋刚度系数，短期刚度公式中乘 ρ 后除以 Ec"},
        {"π", Rounded(method::pi.value.ToDouble()), "钢筋面积与周长中 π 的取值"},
        {std::string(method::edge.text), Millimetres(method::edge), "纵向钢筋中心至混凝土近边的距离，上、下两排相同"},
        {std::string(method::cover_c.symbol), Millimetres(method::cover_c),
         WithSeparators("受拉钢筋的混凝土保护层厚度；裂缝宽度公式中 " + std::string(method::crack_cover.symbol) +
                        " = " + Millimetres(method::crack_cover))},
    };
    return table;
}

// The basis's own text: its decimals with the sheet's one separator.
Paragraph Text(std::string_view text)
{
    return {WithSeparators(text)};
}

}  // namespace

Section BasisSection()
{
    Section section{"2 计算依据", {}};
    section.blocks.emplace_back(Text(MethodOutline));
    section.blocks.emplace_back(Text("常用高度：" + formula::Symbols(method::RelativeDepth.formula.right) +
                                     " 为截面受压边缘至受拉钢筋中心的距离（截面有效高度 h0）；" +
                                     formula::Symbols(method::ShearCapacity.formula.left.right) +
                                     " 为截面受压边缘至型钢受拉翼缘外边的距离（受剪公式）；" +
                                     formula::Symbols(method::WebHeight.formula) + " 为型钢腹板高度 " +
                                     std::string(method::hw.symbol) + "。"));
    // Each text ending in a full-width colon must stay directly before its table: the Word writer
    // keeps such a paragraph on the page of the block after it.
    section.blocks.emplace_back(Text("材料指标（程序内置取值）：混凝土"));
    section.blocks.emplace_back(ConcreteTable());
    section.blocks.emplace_back(
        Text("型钢强度设计值 fa 按钢号与板厚 " + formula::Defined(method::PlateThickness) + " 取值："));
    section.blocks.emplace_back(SteelTable());
    section.blocks.emplace_back(Text("公式中的常数："));
    section.blocks.emplace_back(ConstantTable());
    section.blocks.emplace_back(Text(MaterialStatement));
    section.blocks.emplace_back(Text(LimitBasisText()));
    // This text names section 1 by number, and the headings carry their numbers as literals, so
    // renumbering means editing both.
    section.blocks.emplace_back(
        Text("数值：各步骤按四位有效数字（四舍五入）列出；比值接近 1 时多列小数位。五项计算结果以程序窗口所示全部"
             "数字列于第 1 节汇总表。"));
    return section;
}

Section MethodSection()
{
    Section section{"3 方法说明", {}};
    for (const std::string& note : MethodNotes()) {
        section.blocks.emplace_back(Text(note));
    }
    return section;
}

}  // namespace srcbeam::sheet
