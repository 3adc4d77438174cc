#pragma once
// Results as JSON for scripts: one object per beam.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "calc/beam_record.h"

namespace srcbeam::cli {

// One line of JSON: "inputs" (the texts the calculation read, by key),
// "results" (each result written: its text and the number behind it, null
// for the neutral-axis message), "error" (the error text or null), "stopped"
// (where a failed beam stopped: the calculation, the result before which it
// stopped and, when the failure came from an input, its key; or null) and, when state is given, "state"
// (every beam-state field). Numbers are in shortest round-trip form. Texts
// that are not UTF-8 have their stray bytes replaced by U+FFFD.
[[nodiscard]] std::string BeamJson(const BeamRecord& record, bool withState);

// A string in JSON at the end of out, as the JSON library writes it: UTF-8
// kept, quotes, backslashes and control characters escaped, and a stray
// byte that is not UTF-8 replaced by U+FFFD, as JSON can only carry Unicode
// text.
void AppendJsonText(std::string& out, std::string_view text);

// The same object written at the end of out, with the "line" a batch row
// begins on first when given.
void AppendBeamJson(std::string& out, const BeamRecord& record, bool withState,
                    std::optional<std::size_t> line = std::nullopt);

}  // namespace srcbeam::cli
