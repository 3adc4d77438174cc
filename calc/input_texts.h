#pragma once
// Inputs held as texts, as typed or as read from a command line, a CSV row or
// a beam file; an input that was not given has its window's start text.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "calc/calculation_io.h"

namespace srcbeam {

class InputTexts final : public InputSource {
public:
    [[nodiscard]] bool Has(Input input) const { return texts_[Index(input)].has_value(); }
    [[nodiscard]] const std::optional<std::string>& Given(Input input) const { return texts_[Index(input)]; }
    void Set(Input input, std::string text) { texts_[Index(input)] = std::move(text); }
    // Sets a text held elsewhere, copied into the slot without a temporary
    // string: a CSV row sets every column this way.
    void Assign(Input input, std::string_view text)
    {
        auto& slot = texts_[Index(input)];
        if (slot) {
            slot->assign(text);
        } else {
            slot.emplace(text);
        }
    }
    void Clear(Input input) { texts_[Index(input)].reset(); }

    // The given text, or the window's start text when none was given.
    [[nodiscard]] std::string Text(Input input) const override;
    // The concrete text as a grade name or a signed list position, -1 when it
    // is neither.
    [[nodiscard]] std::int32_t ConcreteGradePosition() const override;

    // Whether any load was given, which makes the serviceability run follow.
    [[nodiscard]] bool HasLoad() const;

private:
    std::array<std::optional<std::string>, InputCount> texts_;
};

}  // namespace srcbeam
