#pragma once
// The design search for the page, in JSON texts, as the design window runs
// it: the space read from fields as the command splits its keys, the
// candidates run in slices so the page shows progress and stops between
// them, and the best few with the command's table, the chart's points and
// what 选用 types into the page's fields.

#include <cstdint>
#include <memory>
#include <string>

#include "calc/design_checks.h"
#include "study/design_chart.h"
#include "study/design_search.h"

namespace srcbeam::web {

// What the page's design panel starts from: the statement said above every
// search, the list separator of the current decimal separator, the prices'
// keys and default texts, the count of candidates listed:
// {"statement": "...", "listSeparator": ",", "prices": [{"key":
// "concrete-price", "start": "600"}, ...], "best": 10, "maxBest": 1000}.
[[nodiscard]] std::string DesignChoicesJson();

class DesignSession {
public:
    DesignSession();
    ~DesignSession();
    DesignSession(const DesignSession&) = delete;
    DesignSession& operator=(const DesignSession&) = delete;

    // Starts a search. The request:
    // {"section": "HN", "inputs": {"h": "500:900:50", ...},
    //  "check": {"design-moment": "500", ...},
    //  "prices": {"concrete-price": "600", ...}, "best": 10}
    // with each input empty (not given), one text, a range or a list, in the
    // current decimal separator. Returns {"total": candidates, "status":
    // "..."}, or {"error": "...", "field": key or ""} for what cannot be
    // searched, the field named when one is at fault.
    [[nodiscard]] std::string Start(const std::string& requestJson);
    [[nodiscard]] bool Running() const noexcept;

    // Runs up to `count` more candidates; returns how many have run.
    std::uint64_t RunNext(std::uint64_t count);

    // Stops the search; a part of the space has no cheapest candidate of the
    // whole, so nothing is listed: {"status": "已取消…"}.
    [[nodiscard]] std::string Cancel();

    // The finished search:
    // {"status": "...", "csv": "...", "header": [...], "rows": [[...], ...],
    //  "inputs": [{"h": "700", ...}, ...], "loads": [bool, ...],
    //  "chosen": ["已选用第 1 个方案…", ...], "check": {...},
    //  "chart": {"xTitle", "yTitle", "passingName", "cheapestName",
    //            "points": {"x": [...], "y": [...]},
    //            "cheapest": {"x": [...], "y": [...]},
    //            "range": {"x": [low, high], "y": [low, high]}}}
    // The CSV is the command's --design output for the same space; the rows
    // are the table the window shows; each row's inputs are every input's
    // text of that candidate, for the page's fields.
    [[nodiscard]] std::string Results() const;

private:
    struct Search;
    std::unique_ptr<Search> search_;
};

}  // namespace srcbeam::web
