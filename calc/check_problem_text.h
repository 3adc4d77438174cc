#pragma once
// The English words for a check text that cannot be read. The command and
// the browser page both say it this way; the windows word it in Chinese.

#include <optional>
#include <string>

#include "calc/problem.h"

namespace srcbeam {

// The sentence for a problem of a check text (not a number, too large,
// negative, not positive, no environment class); none for other kinds.
[[nodiscard]] std::optional<std::string> CheckProblemText(const Problem& problem);

}  // namespace srcbeam
