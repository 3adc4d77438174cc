/*
 * Maps text keys to the fields of a beam case, stores their texts and checks them before a run.
 * FindCaseField turns a key into a variant of input, check input or title field, and SetByKey, Has
 * and KeyOf branch on that variant. ValidateCase then turns the stored texts into a problem or
 * into check settings.
 */
#include "calc/beam_case.h"

#include "calc/materials.h"

namespace srcbeam {

std::string_view KeyOf(const CaseField& field) noexcept
{
    if (const auto* input = std::get_if<Input>(&field)) {
        return Describe(*input).key;
    }
    if (const auto* check = std::get_if<CheckInput>(&field)) {
        return Describe(*check).key;
    }
    return Describe(std::get<TitleField>(field)).key;
}

// The first table that knows the key wins: inputs, then check inputs, then title fields.
std::optional<CaseField> FindCaseField(std::string_view key) noexcept
{
    if (const auto input = FindInput(key)) {
        return *input;
    }
    if (const auto check = FindCheckInput(key)) {
        return *check;
    }
    if (const auto field = FindTitleField(key)) {
        return *field;
    }
    return std::nullopt;
}

// The result tells whether the text was stored.
bool BeamCase::SetByKey(const CaseField& field, std::string_view text)
{
    if (const auto* input = std::get_if<Input>(&field)) {
        // An empty load counts as a load not given.
        if (IsLoad(*input) && text.empty()) {
            return false;
        }
        // An input that is not a load is assigned even when its text is empty.
        inputs.Assign(*input, text);
        return true;
    }
    if (text.empty()) {
        return false;
    }
    if (const auto* check = std::get_if<CheckInput>(&field)) {
        checks.Set(*check, std::string(text));
    } else {
        // The enum value is the array index, here as in Has and Title.
        title[static_cast<std::size_t>(std::get<TitleField>(field))].emplace(text);
    }
    return true;
}

bool BeamCase::Has(const CaseField& field) const
{
    if (const auto* input = std::get_if<Input>(&field)) {
        return inputs.Has(*input);
    }
    if (const auto* check = std::get_if<CheckInput>(&field)) {
        return checks.Has(*check);
    }
    return title[static_cast<std::size_t>(std::get<TitleField>(field))].has_value();
}

TitleBlock BeamCase::Title() const
{
    TitleBlock block;
    for (const TitleFieldInfo& info : TitleFieldTable) {
        if (const auto& text = title[static_cast<std::size_t>(info.field)]) {
            block.Set(info.field, *text);
        }
    }
    return block;
}

std::optional<Problem> ConcreteProblem(std::string_view text)
{
    if (ConcreteGradePositionOf(text)) {
        return std::nullopt;
    }
    return UnknownConcreteGrade(text);
}

Problem UnknownConcreteGrade(std::string_view text)
{
    Problem problem;
    problem.kind = ProblemKind::ConcreteGrade;
    problem.field = Input::ConcreteGrade;
    problem.value = std::string(text);
    return problem;
}

// Returns either a problem or settings. The concrete grade is looked at first, so its problem
// hides one in the check texts.
Validated ValidateCase(const BeamCase& beam)
{
    Validated validated;
    // A case without a concrete text passes this step; only a given text is looked up.
    if (beam.inputs.Has(Input::ConcreteGrade)) {
        validated.problem = ConcreteProblem(beam.inputs.Text(Input::ConcreteGrade));
        if (validated.problem) {
            return validated;
        }
    }
    try {
        validated.settings = ReadCheckSettings(beam.checks);
    } catch (const ProblemError& error) {
        validated.problem = error.problem();
    }
    return validated;
}

}  // namespace srcbeam
