/*
 * Composes the Chinese notes on the method and their condensed form for display. Formulas printed
 * through Defined and distances taken from the constants follow their definitions, while the
 * wording around them is fixed.
 */
#include "calc/method_statement.h"

#include "calc/capacity_formulas.h"
#include "calc/serviceability_formulas.h"

namespace srcbeam {

using formula::Defined;

namespace {

std::string Millimetres(const formula::Constant& constant)
{
    // Joins the constant's own decimal text, so edge gives "35 mm" without any number formatting.
    return std::string(constant.text) + " mm";
}

}  // namespace

std::vector<std::string> MethodNotes()
{
    return {
        "受剪承载力不计箍筋作用，无截面限制条件：" + Defined(method::ShearCapacity) + "。",
        "挠度按荷载长期效应弯矩 Ml 与长期刚度 Bl 计算：" + Defined(method::Deflection) + "。",
        "型钢惯性矩 Ia 中翼缘的力臂取 (hs + tf)：" + Defined(method::SteelInertia) + "。",
        "纵向钢筋中心至混凝土近边的距离取 " + Millimetres(method::edge) + "，裂缝宽度公式中的保护层厚度 " +
            std::string(method::cover_c.symbol) + " 取 " + Millimetres(method::cover_c) +
            "，与钢筋直径和环境类别无关。",
        "不验算相对界限受压区高度 ξb、最小配筋率，也不作构造检查。",
        "仅适用于均布荷载作用下的简支梁。",
    };
}

std::string MethodSummary()
{
    // Ml, Bl and (hs + tf) are typed out here, so a change to those formulas needs this sentence
    // edited too.
    return "本程序的材料指标为程序自带取值，并非取自 GB 50010-2010 或 GB 50017-2017；受剪承载力不计箍筋、"
           "无截面限制条件，挠度按长期弯矩 Ml 与 Bl 计算，Ia 的翼缘力臂取 (hs + tf)，钢筋中心距边 " +
           Millimetres(method::edge) + "、" + std::string(method::cover_c.symbol) + " = " +
           Millimetres(method::cover_c) + "，不验算 ξb、最小配筋率与构造，仅适用于均布荷载下的简支梁。";
}

}  // namespace srcbeam
