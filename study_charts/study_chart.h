#pragma once
// The charts of a parametric study: one per result against the varied input,
// with the design action or limit as a line, the gaps marked with their
// reason, and the first value that passes every check marked on every chart,
// with the check that governs it named and starred on its own chart.

#include <QSize>
#include <QString>
#include <memory>
#include <optional>

#include "study/study.h"

class QChart;

namespace srcbeam::charts {

// Readable at A4 width with the default fonts.
inline constexpr QSize ChartSize{800, 500};

[[nodiscard]] std::unique_ptr<QChart> createStudyChart(const study::Study& study, Result result);

// "截面高度 h (mm)": caption, symbol and unit of an input or a result.
[[nodiscard]] QString axisTitle(Input input);
[[nodiscard]] QString axisTitle(Result result);

}  // namespace srcbeam::charts
