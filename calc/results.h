#pragma once
// The five results of the two calculations, described once: the windows' result
// fields, the command's output names, the batch columns and the help derive
// from this table.

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "calc/inputs.h"

namespace srcbeam {

// In the order the calculations write them.
enum class Result { Bending, Shear, Crack, Stiffness, Deflection };

struct ResultInfo {
    Result result;
    std::string_view key;  // output name and CSV column
    std::string_view symbol;
    Window window;
    std::string_view control;  // object name of the window's result field
    std::string_view unit;
    std::string_view description;  // English, for --help and the manual page
    std::string_view caption;      // Chinese, for the calculation sheet and charts
};

inline constexpr std::array ResultTable{
    ResultInfo{Result::Bending, "bending", "Mu", Window::Main, "LabeledEdit11", "kN.m",
               "bending capacity, or the neutral-axis message", "受弯承载力"},
    ResultInfo{Result::Shear, "shear", "Vu", Window::Main, "LabeledEdit12", "kN", "shear capacity", "受剪承载力"},
    ResultInfo{Result::Crack, "crack", "wmax", Window::Crack, "LabeledEdit7", "mm", "maximum crack width",
               "最大裂缝宽度"},
    ResultInfo{Result::Stiffness, "stiffness", "Bl", Window::Crack, "LabeledEdit5", "N.mm2", "long-term stiffness",
               "长期刚度"},
    ResultInfo{Result::Deflection, "deflection", "f", Window::Crack, "LabeledEdit6", "mm", "mid-span deflection",
               "跨中挠度"},
};

inline constexpr std::size_t ResultCount = ResultTable.size();
static_assert(ResultCount == static_cast<std::size_t>(Result::Deflection) + 1, "one row per result");

[[nodiscard]] constexpr const ResultInfo& Describe(Result result) noexcept
{
    return ResultTable[static_cast<std::size_t>(result)];
}

[[nodiscard]] constexpr std::size_t Index(Result result) noexcept
{
    return static_cast<std::size_t>(result);
}

[[nodiscard]] constexpr std::optional<Result> FindResult(std::string_view key) noexcept
{
    return FindRowByKey(ResultTable, &ResultInfo::result, key);
}

static_assert(RowsFollowEnumeration(ResultTable, &ResultInfo::result), "the table follows the enumeration");

}  // namespace srcbeam
