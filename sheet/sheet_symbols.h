#pragma once
// The engineering symbols of the sheet typeset: the letters after the first
// lowered as a subscript (As → A with subscript s, w_lim → w with subscript
// lim) and an apostrophe written as a prime (as' → a subscript s, prime).
// Only the symbols of the calculation are touched, never other words.

#include <string>
#include <string_view>
#include <vector>

namespace srcbeam::sheet {

struct TextRun {
    std::string text;
    bool subscript = false;
};

// The text split into runs, plain and subscript, symbols typeset.
[[nodiscard]] std::vector<TextRun> TypesetRuns(std::string_view text);

}  // namespace srcbeam::sheet
