#pragma once
// The parametric study for the page, in JSON texts: the choices of what
// varies, and a whole study run by the study library with its table (as the
// command's --sweep writes it), the status line and the charts' data.

#include <cstddef>
#include <optional>
#include <string>

#include "study/study.h"

namespace srcbeam::web {

// What can vary, as the study window lists it: each input with its caption,
// whether it takes a range and the range or list it starts with, then the
// steel section as a whole.
[[nodiscard]] std::string StudyChoicesJson();

// A study run a slice at a time, so the page can show progress and stop it
// between slices, as the study window does.
class StudySession {
public:
    // Starts a study. The request:
    // {"varied": "h" or "section", "from": "", "to": "", "step": "", "list": "",
    //  "inputs": {"h": "600", ...}, "check": {"design-moment": "500", ...}}
    // with a list, when not empty, in place of the range. An empty load text
    // is a load not given; an input not sent takes its start text. Returns
    // {"total": points} or {"error": "..."} for a range, list or check text
    // that cannot be studied.
    [[nodiscard]] std::string Start(const std::string& requestJson);
    [[nodiscard]] bool Running() const noexcept { return study_.has_value(); }

    // Runs up to `count` more points; returns how many have run.
    std::size_t RunNext(std::size_t count);

    // What has run, stopped early or not:
    // {"status": "...", "csv": "...", "header": [...], "rows": [[...], ...],
    //  "failed": bool, "passingRow": index or null, "chart": {...}} (see
    // study_chart_data.h). The table is the command's --sweep table; the
    // passing row is the first row passing every check.
    [[nodiscard]] std::string Results(bool canceled) const;

private:
    std::optional<study::Study> study_;
};

// A whole study at once: Start, every point, Results.
[[nodiscard]] std::string RunStudyJson(const std::string& requestJson);

}  // namespace srcbeam::web
