/*
 * Numbers every combination of the searched inputs and builds any one of them from its index
 * alone. The constructor refuses conflicting axes, then works out once the strides, the section
 * pointers and the numbers of the fixed inputs. Fill starts from that base and overwrites what
 * each axis sets, keeping texts, numbers and standard section in step. The other methods are
 * const, so candidates can be built in any order.
 */
#include "study/design_space.h"

#include <cmath>
#include <limits>

#include "calc/cover_placement.h"
#include "calc/errors.h"
#include "calc/numeric_field.h"
#include "sections/designation.h"
#include "sections/section_inputs.h"

namespace srcbeam::study {
namespace {

[[noreturn]] void Refuse(SweepProblemKind kind, std::optional<Input> input, unsigned long long count = 0)
{
    SweepProblem problem;
    problem.kind = kind;
    problem.input = input;
    problem.count = count;
    throw SweepError(std::move(problem));
}

// A text's number as the calculation reads it; NaN when it is none.
double NumberOf(const std::string& text)
{
    try {
        return ReadNumericField(text).ToDouble();
    } catch (const EConvertError&) {
        return std::numeric_limits<double>::quiet_NaN();
    }
}

bool IsSectionDimension(Input input)
{
    for (const Input dimension : sections::SectionInputs) {
        if (dimension == input) {
            return true;
        }
    }
    return false;
}

const sections::SteelSection* StandardOf(const std::array<double, InputCount>& numbers)
{
    return sections::StandardSectionOf(numbers[Index(Input::SteelDepth)], numbers[Index(Input::FlangeWidth)],
                                       numbers[Index(Input::WebThickness)], numbers[Index(Input::FlangeThickness)]);
}

}  // namespace

DesignSpace::DesignSpace(InputTexts base, std::vector<Sweep> axes) : base_(std::move(base)), axes_(std::move(axes))
{
    std::array<bool, InputCount> searched{};
    bool sectionSearched = false;
    for (const Sweep& axis : axes_) {
        if (axis.sections) {
            if (sectionSearched) {
                Refuse(SweepProblemKind::SearchedTwice, std::nullopt);
            }
            sectionSearched = true;
            if (const auto dimension = sections::InputSetBySection(base_)) {
                Refuse(SweepProblemKind::SectionWithDimension, dimension);
            }
            continue;
        }
        if (searched[Index(axis.input)] || base_.Has(axis.input)) {
            Refuse(SweepProblemKind::SearchedTwice, axis.input);
        }
        searched[Index(axis.input)] = true;
        dimensions_searched_ = dimensions_searched_ || IsSectionDimension(axis.input);
    }
    // Checked after the loop, since a dimension's axis may stand before or after the section's.
    for (const Input dimension : sections::SectionInputs) {
        if (sectionSearched && searched[Index(dimension)]) {
            Refuse(SweepProblemKind::SectionWithDimension, dimension);
        }
    }
    dimensions_searched_ = dimensions_searched_ || sectionSearched;

    strides_.assign(axes_.size(), 1);
    count_ = 1;
    // From last axis to first, so each stride is the product of the sizes after it. Axes of 3 and
    // 4 values get strides 4 and 1 and a count of 12; without axes the count stays 1, the base
    // alone.
    for (std::size_t axis = axes_.size(); axis-- > 0;) {
        strides_[axis] = count_;
        const std::uint64_t size = axes_[axis].values.size();
        // Has to come before the division by size.
        if (size == 0) {
            Refuse(SweepProblemKind::NoValues, axes_[axis].sections ? std::nullopt : std::optional(axes_[axis].input));
        }
        // Dividing the limit keeps the product from overflowing. With count_ at 6000 and a size of
        // 20000, 100000000 / 20000 = 5000 is below 6000, so the space is refused.
        if (count_ > MaxCandidates / size) {
            Refuse(SweepProblemKind::TooManyCandidates, std::nullopt, MaxCandidates);
        }
        count_ *= size;
    }

    sections_.resize(axes_.size());
    for (std::size_t axis = 0; axis < axes_.size(); ++axis) {
        if (axes_[axis].sections) {
            // Looked up once here, so that Fill only follows a pointer.
            for (const SweepValue& value : axes_[axis].values) {
                sections_[axis].push_back(&sections::FindSection(value.text));
            }
        }
    }
    for (const InputInfo& info : InputTable) {
        // Inputs of other kinds keep the number 0; a number's text that cannot be read gives NaN.
        if (info.kind == InputKind::Number) {
            base_numbers_[Index(info.input)] = NumberOf(base_.Text(info.input));
        }
    }
    // When a dimension is searched, the standard section can differ by candidate and Fill sets it.
    if (!dimensions_searched_) {
        base_standard_ = StandardOf(base_numbers_);
    }
}

bool DesignSpace::SearchesSections() const noexcept
{
    for (const Sweep& axis : axes_) {
        if (axis.sections) {
            return true;
        }
    }
    return false;
}

bool DesignSpace::Varies(Input input) const noexcept
{
    const CoverPlacement placed = CoversNotGiven(base_);
    if ((input == Input::TensionFlangeCover && placed.tension) ||
        (input == Input::CompressionFlangeCover && placed.compression)) {
        return true;
    }
    for (const Sweep& axis : axes_) {
        // A section axis changes all four dimensions, so its own input is not compared.
        if (axis.sections ? IsSectionDimension(input) : axis.input == input) {
            return true;
        }
    }
    return false;
}

std::size_t DesignSpace::Position(std::uint64_t index, std::size_t axis) const noexcept
{
    // The digit of index that belongs to this axis. With sizes 3 and 4 and strides 4 and 1, index
    // 7 gives 7 / 4 % 3 = 1 and 7 / 1 % 4 = 3: the second value of the first axis and the fourth
    // of the last.
    return static_cast<std::size_t>(index / strides_[axis] % axes_[axis].values.size());
}

void DesignSpace::Fill(std::uint64_t index, Candidate& candidate) const
{
    // All three fields are reset from the base, so a reused candidate keeps nothing of the one
    // before.
    candidate.inputs = base_;
    candidate.numbers = base_numbers_;
    candidate.standard = base_standard_;
    for (std::size_t axis = 0; axis < axes_.size(); ++axis) {
        const std::size_t position = Position(index, axis);
        if (axes_[axis].sections) {
            const sections::SteelSection& section = *sections_[axis][position];
            sections::SetSectionInputs(candidate.inputs, section);
            // The ranking computes areas and depth from the numbers, not the texts, so both must
            // be set.
            for (std::size_t d = 0; d < sections::DimensionCount; ++d) {
                candidate.numbers[Index(sections::SectionInputs[d])] = section.mm[d];
            }
            candidate.standard = &section;
            continue;
        }
        const Sweep& sweep = axes_[axis];
        const SweepValue& value = sweep.values[position];
        candidate.inputs.Set(sweep.input, value.text);
        // A number's value is drawn where it reads, at exactly that double.
        if (!sweep.categorical) {
            candidate.numbers[Index(sweep.input)] = value.x;
        }
    }
    // Done only after all axes are applied, since the match depends on the four dimensions
    // together. A section axis has already set its own pointer.
    if (dimensions_searched_ && !SearchesSections()) {
        candidate.standard = StandardOf(candidate.numbers);
    }
}

Candidate DesignSpace::At(std::uint64_t index) const
{
    Candidate candidate;
    Fill(index, candidate);
    return candidate;
}

const sections::SteelSection* DesignSpace::SearchedSection(std::uint64_t index) const noexcept
{
    // There is at most one section axis, as the constructor refuses a second.
    for (std::size_t axis = 0; axis < axes_.size(); ++axis) {
        if (axes_[axis].sections) {
            return sections_[axis][Position(index, axis)];
        }
    }
    return nullptr;
}

std::vector<std::string> DesignSpace::SearchedTexts(std::uint64_t index) const
{
    std::vector<std::string> texts;
    for (std::size_t axis = 0; axis < axes_.size(); ++axis) {
        texts.push_back(std::string(VariedKey(axes_[axis])) + "=" + axes_[axis].values[Position(index, axis)].text);
    }
    return texts;
}

}  // namespace srcbeam::study
