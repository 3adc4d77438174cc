/*
 * Formats the numbers, status messages and table cells of a design search, with the messages in
 * Chinese. A candidate is described by the KEY=TEXT pairs of its searched inputs, rebuilt from the
 * space by index. The closing message takes its counts from the tally, its best candidate from the
 * first row and, when there is no row, the nearest miss from the tally.
 */
#include "study/design_text.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <limits>

#include "calc/decimal_separator.h"

namespace srcbeam::study {

std::string FixedText(double value, int decimals)
{
    std::array<char, 64> buffer{};
    const int length = std::snprintf(buffer.data(), buffer.size(), "%.*f", decimals, value);
    // snprintf returns a negative length on failure, which becomes an empty text.
    std::string text(buffer.data(), static_cast<std::size_t>(std::max(length, 0)));
    // 1234.5 with two decimals is 1234.50 before the point is swapped; with no decimals there is
    // no point to swap.
    if (const auto point = text.find('.'); point != std::string::npos) {
        text.replace(point, 1, DecimalSeparator());
    }
    return text;
}

std::string SearchedText(const DesignSpace& space, std::uint64_t index)
{
    std::string joined;
    for (const std::string& text : space.SearchedTexts(index)) {
        joined += joined.empty() ? "" : " ";
        joined += text;
    }
    return joined;
}

std::string PriceProblemChinese(std::string_view text)
{
    return "材料单价须为不小于 0 的数，而不是“" + std::string(text) + "”。";
}

std::string SearchingChinese(std::uint64_t count)
{
    return "正在搜索 " + std::to_string(count) + " 个方案…";
}

std::string CanceledChinese(std::uint64_t done, std::uint64_t count)
{
    return "已取消：搜索了 " + std::to_string(done) + " / " + std::to_string(count) + " 个方案，未列出结果。";
}

std::string FinishedChinese(const DesignSpace& space, const DesignTally& tally, const std::vector<DesignRow>& rows,
                            std::size_t chartPoints)
{
    std::string status = "搜索了 " + std::to_string(tally.searched) + " 个方案：" + std::to_string(tally.misfits) +
                         " 个截面不成立，" + std::to_string(tally.failing) + " 个未通过验算，" +
                         std::to_string(tally.Passing()) + " 个通过。";
    // The first row is named, so rows must come best first, as BestRows returns them.
    if (!rows.empty()) {
        status += "最便宜的是 " + SearchedText(space, rows.front().rank.index) + "，" +
                  FixedText(rows.front().rank.cost, 2) + " 元/m。";
    } else if (tally.nearest) {
        const NearMiss& miss = *tally.nearest;
        status += "没有通过全部验算的方案；最接近的是 " + SearchedText(space, miss.index);
        if (miss.check) {
            const std::string check(Describe(*miss.check).caption);
            // MissOf gives infinity to a check without a ratio, so it is worded as impossible to
            // check instead of printed.
            status += miss.largest_ratio == std::numeric_limits<double>::infinity()
                          ? "（" + check + "无法验算）"
                          : "（最大比值 " + FormatRatio(miss.largest_ratio) + "，" + check + "）";
        }
        status += "。";
    } else {
        status += "没有截面成立的方案。";
    }
    // With 25000 passing and 20000 points drawn, the message says that the chart shows only 20000.
    if (tally.Passing() > chartPoints) {
        status += "图中画出前 " + std::to_string(chartPoints) + " 个通过的方案和各 h 的最低造价。";
    }
    return status;
}

std::string ChosenChinese(std::size_t row, const DesignSpace& space, std::uint64_t index, bool loads)
{
    return "已选用第 " + std::to_string(row) + " 个方案（" + SearchedText(space, index) + "），主窗口" +
           (loads ? "和裂缝、挠度窗口" : "") + "已按其输入重新计算。";
}

// One cell per axis in the order of the axes, then cost and steel mass; captions have to follow
// the same order.
std::vector<std::string> CandidateCells(const DesignSpace& space, const DesignRow& row)
{
    std::vector<std::string> cells;
    for (const std::string& text : space.SearchedTexts(row.rank.index)) {
        // KEY=TEXT: the value alone under its caption.
        cells.push_back(text.substr(text.find('=') + 1));
    }
    cells.push_back(FixedText(row.rank.cost, 2));
    cells.push_back(FixedText(row.rank.steel_mass, 1));
    return cells;
}

}  // namespace srcbeam::study
