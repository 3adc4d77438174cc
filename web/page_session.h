#pragma once
// What the page asks of the calculation core, in JSON texts: the tables the
// page builds its fields from, the two windows' calculations on one beam
// state, the design checks of what they showed, the calculation sheet of
// their runs, and beam files. The page holds texts only; every number,
// formula and message comes from here.

#include <optional>
#include <string>

#include "calc/beam_run.h"
#include "calc/beam_state.h"
#include "calc/recorded_run.h"

namespace srcbeam::web {

// The input, result, check and title tables, the grade lists, the standard
// sections and the beam file's suffix, as the page lays out its fields from
// them.
[[nodiscard]] std::string TablesJson();

// The concrete grade a typed text stands for, completed as the windows'
// grade box completes it ("c30 " is C30); the text unchanged when it names
// no grade.
[[nodiscard]] std::string CompleteConcreteGrade(const std::string& text);

// The four inputs a standard section sets (hs, bs, tw, tf) in a beam of the
// texts given ({"h": "600", ...}), typed with the current separator, and as
// and as′ where they are empty, placed as a study's point places them:
// {"inputs": {"hs": "400", ...}}, or {"error": "..."} in the windows' words
// for a designation that names none.
[[nodiscard]] std::string SectionInputsJson(const std::string& designation, const std::string& textsJson);

// The page's one beam: the main window's run, then the serviceability
// window's on the state it left, as the two windows share one.
class PageSession {
public:
    // "main" runs the capacity calculation, "crack" the serviceability one,
    // on the texts given ({"h": "600", ...}). Returns the results written,
    // and the error box text when the calculation stopped:
    // {"results": {"bending": "..."}, "error": "..." or null}.
    [[nodiscard]] std::string Calculate(const std::string& window, const std::string& textsJson);

    // The design checks of what the two windows show, with the check texts
    // given ({"design-moment": "500", ...}): each line's ratio, state and
    // reason, the verdict and the conclusion; or the error of a check text.
    [[nodiscard]] std::string Checks(const std::string& checkTextsJson) const;

    // The inputs whose texts ({"h": "600", ...}) differ from those the last
    // runs read, as the windows ask it (ChangedSinceRuns), by caption in the
    // table's order, and whether the
    // serviceability window has run on this section:
    // {"changed": ["截面高度", ...], "serviceability": bool}.
    [[nodiscard]] std::string ChangedSinceRuns(const std::string& textsJson) const;

    // The calculation sheet of the runs the two windows made, with the title
    // and check texts given, as a page the browser prints:
    // {"html": "..."}, or {"error": "..."} before any run or for a check
    // text that cannot be read.
    [[nodiscard]] std::string Sheet(const std::string& titleJson, const std::string& checkTextsJson) const;

private:
    struct Part {
        ResultRecord results;
        std::optional<std::string> error;
        std::optional<Input> errorInput;  // the input it was reading when it stopped
    };

    TBeamState state_;
    Part capacity_;
    Part serviceability_;
    bool serviceabilityRun_ = false;
    // The main window's grade text when it named no grade: that run took the
    // first grade's values, and the checks say so.
    std::optional<std::string> unlistedGrade_;
    // Every step of the same runs, for the calculation sheet.
    BeamRuns runs_;
};

// One beam as the command runs it (RunValidatedCase): texts not given take the start
// texts and the serviceability run follows a load. Returns
// {"results": {...}, "error": "..." or null, "errorInput": "key" or ""}.
[[nodiscard]] std::string RunBeamJson(const std::string& textsJson);

// A beam file's texts, rewritten for the current decimal separator:
// {"inputs": {...}, "check": {...}, "title": {...}}, or {"error": "..."}.
[[nodiscard]] std::string ReadBeamFileJson(const std::string& content, const std::string& fileName);

// Beam texts in the same layout, typed with one separator, rewritten for
// another, as a beam file is on opening: links carry their texts with '.'.
[[nodiscard]] std::string ConvertSeparatorJson(const std::string& beamJson, const std::string& from,
                                               const std::string& to);

// The text of a beam file of the texts given in the same layout, typed with
// the current separator: {"text": "..."} or {"error": "..."}.
[[nodiscard]] std::string WriteBeamFileJson(const std::string& beamJson);

}  // namespace srcbeam::web
