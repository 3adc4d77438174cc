#pragma once
// Results as JSON for scripts: one object per beam.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "calc/beam_record.h"

namespace srcbeam::cli {

// What every line of results says it is, so a reader can tell the lines from
// other JSON and from a later layout: "format" and "version" open the object.
inline constexpr std::string_view ResultFormat = "srcbeam-result";
inline constexpr int ResultFormatVersion = 1;

// What an object carries beside the inputs and the results.
struct JsonDetail {
    bool state = false;   // "state": every beam-state field
    bool checks = false;  // "checks" and "verdict"
};

// Whether a design check text is given (an empty one is not): the JSON then
// carries the checks without --check.
[[nodiscard]] bool AnyCheckGiven(const CheckTexts& texts);

// One line of JSON: "format" and "version", "inputs" (the texts the
// calculation read, by key),
// "results" (each result written: its text and the number behind it, null
// for the neutral-axis message), "error" (the error text or null), "stopped"
// (where a failed beam stopped: the calculation, the result before which it
// stopped and, when the failure came from an input, its key; or null), with
// checks "checks" (each design check that applies, by its ratio's key: the
// ratio's "text" as --check prints it and its "number", the "demand", the
// "capacity" or limit, whether it is "satisfied" and, without a value, the
// "reason") and "verdict" (the verdict line of --check), and with state
// "state" (every beam-state field). Numbers are in shortest round-trip form.
// Texts that are not UTF-8 have their stray bytes replaced by U+FFFD.
[[nodiscard]] std::string BeamJson(const BeamRecord& record, JsonDetail detail);

// A string in JSON at the end of out, as the JSON library writes it: UTF-8
// kept, quotes, backslashes and control characters escaped, and a stray
// byte that is not UTF-8 replaced by U+FFFD, as JSON can only carry Unicode
// text.
void AppendJsonText(std::string& out, std::string_view text);

// The same object written at the end of out, with the "line" a batch row
// begins on first when given.
void AppendBeamJson(std::string& out, const BeamRecord& record, JsonDetail detail,
                    std::optional<std::size_t> line = std::nullopt);

}  // namespace srcbeam::cli
