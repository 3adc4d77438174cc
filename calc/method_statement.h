#pragma once
// What the method is and what it leaves out, stated once so that the sheet,
// the windows, the page and the documents print the same words. Facts of this
// method, not a judgement of its agreement with any design code.

#include <string>
#include <string_view>
#include <vector>

namespace srcbeam {

// The method in a paragraph: the section, the order of its steps and what
// each result rests on.
inline constexpr std::string_view MethodOutline =
    "计算方法：矩形截面内置工字形型钢，上、下各一排纵向钢筋。受弯承载力按矩形应力图形求受压区高度 x："
    "先按型钢全部受拉试算，x 超过 as' 时计入型钢腹板重算；x 不超过 as' 时程序不给出 Mu。受剪承载力为混凝土与"
    "型钢腹板两部分之和，不计箍筋。正常使用状态按荷载短期效应弯矩 Ms 求最大裂缝宽度 wmax，按短期刚度 Bs 与"
    "挠度增大系数 θ 求长期刚度 Bl，再按简支梁受均布荷载求跨中挠度 f。";

// Where the material values come from, for the basis of the sheet.
inline constexpr std::string_view MaterialStatement =
    "材料指标（混凝土 fc、ftk、Ec，型钢 fa，钢筋 fy、Es，型钢 Ea）为本程序自带的一组取值，"
    "并非取自《混凝土结构设计规范》GB 50010-2010 或《钢结构设计标准》GB 50017-2017，"
    "本计算书不声明与上述规范的取值一致。";

// The facts of the method a checker would otherwise find by hand, its
// formulas and constants printed from their definitions.
[[nodiscard]] std::vector<std::string> MethodNotes();

// The line on the first page of the sheet that points to the notes.
inline constexpr std::string_view MethodPointer =
    "本计算书的方法及其未考虑的内容见第 3 节“方法说明”；材料指标为本程序自带取值，见第 2 节。";

// The same in one sentence, for the about box.
[[nodiscard]] std::string MethodSummary();

}  // namespace srcbeam
