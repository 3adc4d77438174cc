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
    if (before == nullptr) {
        return band == nullptr ? "t" : "t" + UpperLimit(*band);
    }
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
        const auto& bands = SteelStrengthBands[g];
        for (std::size_t i = 0; i < bands.size(); ++i) {
            const SteelStrengthBand* before = i > 0 ? &bands[i - 1] : nullptr;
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
    section.blocks.emplace_back(
        Text("计算方法：矩形截面内置工字形型钢，上、下各一排纵向钢筋。受弯承载力按矩形应力图形求受压区高度 x："
             "先按型钢全部受拉试算，x 超过 as' 时计入型钢腹板重算；x 不超过 as' 时程序不给出 Mu。受剪承载力为混凝土与"
             "型钢腹板两部分之和，不计箍筋。正常使用状态按荷载短期效应弯矩 Ms 求最大裂缝宽度 wmax，按短期刚度 Bs 与"
             "挠度增大系数 θ 求长期刚度 Bl，再按简支梁受均布荷载求跨中挠度 f。"));
    section.blocks.emplace_back(Text("常用高度：" + formula::Symbols(method::RelativeDepth.formula.right) +
                                     " 为截面受压边缘至受拉钢筋中心的距离（截面有效高度 h0）；" +
                                     formula::Symbols(method::ShearCapacity.formula.left.right) +
                                     " 为截面受压边缘至型钢受拉翼缘外边的距离（受剪公式）；" +
                                     formula::Symbols(method::WebHeight.formula) + " 为型钢腹板高度 " +
                                     std::string(method::hw.symbol) + "。"));
    section.blocks.emplace_back(Text("材料指标（程序内置取值）：混凝土"));
    section.blocks.emplace_back(ConcreteTable());
    section.blocks.emplace_back(Text("型钢强度设计值 fa 按钢号与板厚 t = max(tf, tw) 取值："));
    section.blocks.emplace_back(SteelTable());
    section.blocks.emplace_back(Text("公式中的常数："));
    section.blocks.emplace_back(ConstantTable());
    section.blocks.emplace_back(Text(MaterialStatement));
    section.blocks.emplace_back(
        Text("限值依据：最大裂缝宽度限值 w_lim 按《混凝土结构设计规范》GB 50010 表 3.4.5（钢筋混凝土构件："
             "环境类别一取 0.3 mm，二a、二b、三a、三b 取 0.2 mm）；挠度限值 f_lim 按同规范表 3.4.3 受弯构件"
             "（l0 < 7 m 取 l0/200，7 m ≤ l0 ≤ 9 m 取 l0/250，l0 > 9 m 取 l0/300）。给定限值时按给定值。"));
    section.blocks.emplace_back(
        Text("数值：各步骤按四位有效数字（四舍五入）列出；比值接近 1 时多列小数位。五项计算结果以程序窗口所示全部"
             "数字列于第 1 节汇总表。"));
    return section;
}

Section MethodSection()
{
    Section section{"3 方法说明", {}};
    for (const std::string_view note : MethodNotes) {
        section.blocks.emplace_back(Text(note));
    }
    return section;
}

}  // namespace srcbeam::sheet
