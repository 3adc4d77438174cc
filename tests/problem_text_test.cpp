/*
 * Pins down the English sentences that cli::ProblemText makes from a Problem. Each case builds a
 * Problem from its kind, field and offending text and compares the whole sentence, so a change to
 * a key name, a quote mark or the punctuation fails the test. A last case sets a file as well and
 * expects its name in front.
 */
#include "cli/problem_text.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace srcbeam {
namespace {

// The file member is left as it was constructed, so these problems give sentences without a file
// name. The field is nullopt where the text matched no known key or column.
Problem Of(ProblemKind kind, std::optional<CaseField> field, std::string value)
{
    Problem problem;
    problem.kind = kind;
    problem.field = field;
    problem.value = std::move(value);
    return problem;
}

// The command's words for each problem are those it has always printed.
TEST(ProblemText, EnglishNamesTheKey)
{
    const std::vector<std::tuple<Problem, std::string>> cases = {
        {Of(ProblemKind::NotANumber, CheckInput::DesignMoment, "5OO"),
         "design-moment: '5OO' is not a valid floating point value"},
        {Of(ProblemKind::Negative, CheckInput::DesignShear, "-1"),
         "design-shear: '-1' is negative; give the magnitude"},
        {Of(ProblemKind::Environment, CheckInput::Environment, "4"),
         "environment must be 一, 二a, 二b, 三a, 三b, 1, 2a, 2b, 3a or 3b, not '4'"},
        {Of(ProblemKind::NotPositive, CheckInput::CrackLimit, "0"), "crack-limit: '0' is not positive"},
        {Of(ProblemKind::TooLarge, CheckInput::DeflectionLimit, "1e999"), "deflection-limit: '1e999' is too large"},
        {Of(ProblemKind::ConcreteGrade, Input::ConcreteGrade, "C99"),
         "concrete must be C20, C25, C30, C35 or a list position, not 'C99'"},
        {Of(ProblemKind::UnknownKey, std::nullopt, "depth"), "unknown key 'depth'"},
        {Of(ProblemKind::UnknownColumn, std::nullopt, "depth"), "unknown column 'depth' in the header"},
    };
    for (const auto& [problem, text] : cases) {
        EXPECT_EQ(cli::ProblemText(problem), text);
    }
    // The same problem stands in the table above, so the file name and its colon are the sole
    // difference.
    Problem inFile = Of(ProblemKind::ConcreteGrade, Input::ConcreteGrade, "C99");
    inFile.file = "beam.srcbeam";
    EXPECT_EQ(cli::ProblemText(inFile),
              "beam.srcbeam: concrete must be C20, C25, C30, C35 or a list position, not 'C99'");
}

}  // namespace
}  // namespace srcbeam
