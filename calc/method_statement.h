#pragma once
// What the method is and what it leaves out, stated once so that the sheet,
// the windows, the page and the documents print the same words. Facts of this
// method, not a judgement of its agreement with any design code.

#include <array>
#include <string_view>

namespace srcbeam {

// Where the material values come from, for the basis of the sheet.
inline constexpr std::string_view MaterialStatement =
    "材料指标（混凝土 fc、ftk、Ec，型钢 fa，钢筋 fy、Es，型钢 Ea）为本程序自带的一组取值，"
    "并非取自《混凝土结构设计规范》GB 50010-2010 或《钢结构设计标准》GB 50017-2017，"
    "本计算书不声明与上述规范的取值一致。";

// The facts of the method a checker would otherwise find by hand.
inline constexpr std::array MethodNotes{
    std::string_view("受剪承载力不计箍筋作用，无截面限制条件：Vu = 0.08 × fc × b × (h − as) + 0.58 × fa × tw × "
                     "(hs − 2 × tf)。"),
    std::string_view("挠度按荷载长期效应弯矩 Ml 与长期刚度 Bl 计算：f = 0.104 × Ml × L² / Bl。"),
    std::string_view("型钢惯性矩 Ia 中翼缘的力臂取 (hs + tf)：Ia = tw × hw³ / 12 + 2 × bs × tf × (hs + tf)² / 4。"),
    std::string_view("纵向钢筋中心至混凝土近边的距离取 35 mm，裂缝宽度公式中的保护层厚度 c 取 25 mm，"
                     "与钢筋直径和环境类别无关。"),
    std::string_view("不验算相对界限受压区高度 ξb、最小配筋率，也不作构造检查。"),
    std::string_view("仅适用于均布荷载作用下的简支梁。"),
};

// The line on the first page of the sheet that points to the notes.
inline constexpr std::string_view MethodPointer =
    "本计算书的方法及其未考虑的内容见第 3 节“方法说明”；材料指标为本程序自带取值，见第 2 节。";

// The same in one sentence, for the about box.
inline constexpr std::string_view MethodSummary =
    "本程序的材料指标为程序自带取值，并非取自 GB 50010-2010 或 GB 50017-2017；受剪承载力不计箍筋、"
    "无截面限制条件，挠度按长期弯矩 Ml 与 Bl 计算，Ia 的翼缘力臂取 (hs + tf)，钢筋中心距边 35 mm、"
    "c = 25 mm，不验算 ξb、最小配筋率与构造，仅适用于均布荷载下的简支梁。";

}  // namespace srcbeam
