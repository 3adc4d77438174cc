/*
 * Turns a problem of a check text into one English sentence, chosen by its kind and quoting the
 * text as given.
 */
#include "calc/check_problem_text.h"

namespace srcbeam {
namespace {

// Check texts are quoted whole, as the conversion quotes them.
std::string QuotedWhole(std::string_view text)
{
    return "'" + std::string(text) + "'";
}

}  // namespace

std::optional<std::string> CheckProblemText(const Problem& problem)
{
    // The field is optional, so its key is looked up only when there is one; the environment
    // sentence does without it.
    const std::string key = problem.field ? std::string(KeyOf(*problem.field)) : std::string();
    switch (problem.kind) {
        case ProblemKind::NotANumber:
            return key + ": " + QuotedWhole(problem.value) + " is not a valid floating point value";
        case ProblemKind::TooLarge:
            return key + ": " + QuotedWhole(problem.value) + " is too large";
        case ProblemKind::Negative:
            // For example, a text of -5 gives the key, then '-5' is negative; give the magnitude.
            return key + ": " + QuotedWhole(problem.value) + " is negative; give the magnitude";
        case ProblemKind::NotPositive:
            return key + ": " + QuotedWhole(problem.value) + " is not positive";
        case ProblemKind::Environment:
            return "environment must be 一, 二a, 二b, 三a, 三b, 1, 2a, 2b, 3a or 3b, not " + QuotedWhole(problem.value);
        // Other kinds have no wording here, so callers must handle an empty result.
        default:
            return std::nullopt;
    }
}

}  // namespace srcbeam
