/*
 * Widens a span value by value and finds the power of ten to take out of a chart's axis labels.
 */
#include "study/value_range.h"

#include <algorithm>
#include <cmath>

namespace srcbeam::study {
namespace {

constexpr int LargestPlainExponent = 5;
constexpr int SmallestPlainExponent = -3;

}  // namespace

void ValueRange::Include(double value)
{
    low = std::min(low, value);
    high = std::max(high, value);
}

int AxisScaleExponent(const ValueRange& values)
{
    if (values.Empty()) {
        return 0;
    }
    const double largest = std::max(std::fabs(values.low), std::fabs(values.high));
    if (!(largest > 0.0) || !std::isfinite(largest)) {
        return 0;
    }
    // Rounding down gives the leading digit's exponent: 2e14 gives 14, while 0.002 gives -3 and
    // stays plain.
    const int exponent = static_cast<int>(std::floor(std::log10(largest)));
    return exponent > LargestPlainExponent || exponent < SmallestPlainExponent ? exponent : 0;
}

}  // namespace srcbeam::study
