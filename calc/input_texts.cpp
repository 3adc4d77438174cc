/*
 * Answers the calculation's requests for input from the optional texts stored per input, falling
 * back on the start text in InputTable.
 */
#include "calc/input_texts.h"

#include "calc/materials.h"

namespace srcbeam {

std::string InputTexts::Text(Input input) const
{
    const auto& given = texts_[Index(input)];
    return given ? *given : std::string(Describe(input).defaultText);
}

std::int32_t InputTexts::ConcreteGradePosition() const
{
    // Looked up where the text stands, without copying it.
    const auto& given = texts_[Index(Input::ConcreteGrade)];
    const std::string_view text = given ? std::string_view(*given) : Describe(Input::ConcreteGrade).defaultText;
    // With nothing given, the start text C25 yields 1; an unlisted name such as "C60" yields -1.
    return ConcreteGradePositionOf(text).value_or(-1);
}

bool InputTexts::HasLoad() const
{
    for (const InputInfo& info : InputTable) {
        if (IsLoad(info.input) && Has(info.input)) {
            return true;
        }
    }
    return false;
}

}  // namespace srcbeam
