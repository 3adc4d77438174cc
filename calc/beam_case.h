#pragma once
// One beam as every reader hands it on: the input texts, the check texts and
// the title texts. KEY=TEXT arguments, a CSV row, a beam file, a point of a
// sweep and the windows all become a BeamCase, and one validation decides
// whether it can run.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "calc/design_checks.h"
#include "calc/input_texts.h"
#include "calc/problem.h"
#include "calc/title_block.h"

namespace srcbeam {

using TitleTexts = std::array<std::optional<std::string>, TitleFieldCount>;

struct BeamCase {
    InputTexts inputs;
    CheckTexts checks;
    TitleTexts title;

    // Sets a field by its key, as an argument or a column gives it. An empty
    // load is no load and an empty check or title text leaves the text the
    // case had. Returns false when the key names no field.
    bool SetByKey(const CaseField& field, std::string_view text);
    [[nodiscard]] bool Has(const CaseField& field) const;
    [[nodiscard]] TitleBlock Title() const;
};

// The field a key names: an input, a check input or a title field.
[[nodiscard]] std::optional<CaseField> FindCaseField(std::string_view key) noexcept;

// A concrete text that names no position of the grade list.
[[nodiscard]] std::optional<Problem> ConcreteProblem(std::string_view text);
// The problem of a concrete text that names no grade.
[[nodiscard]] Problem UnknownConcreteGrade(std::string_view text);

// What keeps the case from running: a concrete text that names no grade
// (when given), then a check text that cannot be read. The check settings
// when there is none.
struct Validated {
    std::optional<Problem> problem;
    std::optional<CheckSettings> settings;
};
[[nodiscard]] Validated ValidateCase(const BeamCase& beam);

}  // namespace srcbeam
