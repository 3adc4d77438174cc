#pragma once
// The charts of a study as data for the page's charting library: one chart
// per result against the varied input, the curve broken where a point has no
// number, the design action or limit, the gaps marked with their reason, and
// the first value passing every check with the check that governs it.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "study/study.h"

namespace srcbeam::web {

// {"xTitle": "...", "labels": [{"x": 0, "text": "C20"}, ...] or null,
//  "passing": {"x": 575, "name": "最小满足值 h = 575 mm（...控制）"} or null,
//  "charts": [{"result": "bending", "title": "...", "yTitle": "...",
//              "range": [low, high], "x": [...],
//              "series": [{"kind": "curve"|"check"|"gap", "name": "...", "y": [...]}],
//              "star": y or null}, ...]}
// Points are in the order of x; a y of null is no point there. Values such
// as a stiffness of 2·10¹⁴ are scaled by a power of ten the title names.
[[nodiscard]] nlohmann::json StudyChartData(const study::Study& study);

}  // namespace srcbeam::web
