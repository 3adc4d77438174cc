#pragma once
// The parametric study for the page, in JSON texts: the choices of what
// varies, and a whole study run by the study library with its table (as the
// command's --sweep writes it), the status line and the charts' data.

#include <string>

namespace srcbeam::web {

// What can vary, as the study window lists it: each input with its caption,
// whether it takes a range and the range or list it starts with, then the
// steel section as a whole.
[[nodiscard]] std::string StudyChoicesJson();

// Runs a study. The request:
// {"varied": "h" or "section", "from": "", "to": "", "step": "", "list": "",
//  "inputs": {"h": "600", ...}, "check": {"design-moment": "500", ...}}
// with a list, when not empty, in place of the range. An empty load text is
// a load not given. Returns {"error": "..."} for a range, list or check text
// that cannot be studied, or
// {"status": "...", "csv": "...", "header": [...], "rows": [[...], ...],
//  "failed": bool, "passingRow": index or null, "chart": {...}} (see
// study_chart_data.h): the first row passing every check is the passing row.
[[nodiscard]] std::string RunStudyJson(const std::string& requestJson);

}  // namespace srcbeam::web
