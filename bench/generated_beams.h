#pragma once
// The beams of the batch benchmark: the columns, and the fields of row i.
// Every field repeats with a period dividing RowPeriod.

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace srcbeam::bench {

inline constexpr long RowPeriod = 300;

inline constexpr std::array<std::string_view, 17> GeneratedKeys = {
    "h",        "b",     "top-count", "top-diameter", "bottom-count", "bottom-diameter",
    "hs",       "bs",    "tf",        "tw",           "as",           "as-prime",
    "concrete", "steel", "ms",        "ml",           "span"};

inline std::vector<std::string> GeneratedFields(long i)
{
    return {std::to_string(500 + i % 300),
            std::to_string(250 + i % 100),
            "2",
            "12",
            std::to_string(2 + i % 5),
            "20",
            "400",
            "200",
            "14",
            "10",
            "100",
            "100",
            "C" + std::to_string(20 + 5 * (i % 4)),
            "Q235",
            std::to_string(100 + i % 150),
            "80",
            "6"};
}

}  // namespace srcbeam::bench
