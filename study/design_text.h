#pragma once
// The design search in the words of the design window and the page: what
// the answer is and is not, the status lines, the table's own columns and
// the chart's names. Numbers for reading carry the current decimal
// separator; the searched inputs are named as the command names them.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "study/design_search.h"

namespace srcbeam::study {

// Said above every search: which candidates count and what the cost leaves
// out.
inline constexpr std::string_view DesignStatement =
    "结果是本程序验算全部满足的方案中材料造价最低者；只计型钢、纵筋和混凝土的材料费，"
    "不计模板、箍筋、栓钉和人工。这不是按任何规范所做的设计。";

inline constexpr std::string_view RankCaption = "序号";
inline constexpr std::string_view CostCaption = "材料造价 (元/m)";
inline constexpr std::string_view SteelMassCaption = "用钢量 (kg/m)";
inline constexpr std::string_view DepthAxisTitle = "截面高度 h (mm)";
inline constexpr std::string_view PassingSeriesName = "通过验算的方案";
inline constexpr std::string_view CheapestSeriesName = "各 h 的最低造价";

inline constexpr std::string_view NothingToCheckChinese =
    "没有可验算的内容：请填写弯矩设计值、剪力设计值，或荷载 Ms、Ml 与计算跨度。";

// A number with a fixed count of decimals, in the current separator.
[[nodiscard]] std::string FixedText(double value, int decimals);

// A candidate's searched inputs as KEY=TEXT, between blanks.
[[nodiscard]] std::string SearchedText(const DesignSpace& space, std::uint64_t index);

[[nodiscard]] std::string PriceProblemChinese(std::string_view text);
[[nodiscard]] std::string SearchingChinese(std::uint64_t count);
[[nodiscard]] std::string CanceledChinese(std::uint64_t done, std::uint64_t count);

// The counts of a finished search and its winner, or the nearest miss;
// the note on the chart when it shows fewer than every passing candidate.
[[nodiscard]] std::string FinishedChinese(const DesignSpace& space, const DesignTally& tally,
                                          const std::vector<DesignRow>& rows, std::size_t chartPoints);

// After 选用 of the candidate in `row` (from 1); the crack window is
// calculated too when the candidate has loads.
[[nodiscard]] std::string ChosenChinese(std::size_t row, const DesignSpace& space, std::uint64_t index, bool loads);

// The table's cells of a row after its rank: the searched values, the cost
// and the steel mass.
[[nodiscard]] std::vector<std::string> CandidateCells(const DesignSpace& space, const DesignRow& row);

}  // namespace srcbeam::study
