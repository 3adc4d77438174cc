#pragma once
// The span of the values a chart shows, and the power of ten taken out of its
// axis labels so that they stay plain numbers (a label of six significant
// digits turns into forms such as 2e+14 past 10^5).

#include <limits>

namespace srcbeam::study {

struct ValueRange {
    double low = std::numeric_limits<double>::infinity();
    double high = -std::numeric_limits<double>::infinity();

    void Include(double value);
    [[nodiscard]] bool Empty() const { return low > high; }
};

// 0 while the largest magnitude lies between 10^-3 and 10^5, else its
// exponent; 0 for an empty, zero or non-finite range.
[[nodiscard]] int AxisScaleExponent(const ValueRange& values);

}  // namespace srcbeam::study
