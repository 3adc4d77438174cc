#include "calc/materials.h"

#include <charconv>

namespace srcbeam {

const ConcreteGrade& LookUpConcreteGrade(std::int32_t position) noexcept
{
    if (position < 0 || position >= static_cast<std::int32_t>(ConcreteGrades.size())) {
        return ConcreteGrades[0];
    }
    return ConcreteGrades[static_cast<std::size_t>(position)];
}

std::optional<std::int32_t> ConcreteGradePositionOf(std::string_view text) noexcept
{
    for (std::size_t i = 0; i < ConcreteGrades.size(); ++i) {
        if (ConcreteGrades[i].name == text) {
            return static_cast<std::int32_t>(i);
        }
    }
    // from_chars takes no plus sign; one is allowed here, but not "+-".
    const char* first = text.data();
    const char* last = text.data() + text.size();
    if (first != last && *first == '+') {
        ++first;
        if (first != last && *first == '-') {
            return std::nullopt;
        }
    }
    std::int32_t position = 0;
    const auto [end, error] = std::from_chars(first, last, position);
    if (error != std::errc() || end != last || first == last) {
        return std::nullopt;
    }
    return position;
}

std::string ConcreteGradeNameList()
{
    std::string list;
    for (const ConcreteGrade& grade : ConcreteGrades) {
        if (!list.empty()) {
            list += ", ";
        }
        list += grade.name;
    }
    return list;
}

std::optional<double> LookUpSteelStrength(std::string_view grade, double thickness) noexcept
{
    for (std::size_t g = 0; g < SteelGrades.size(); ++g) {
        if (grade != SteelGrades[g]) {
            continue;
        }
        const auto& bands = SteelStrengthBands[g];
        for (std::size_t i = 0; i + 1 < bands.size(); ++i) {
            if (bands[i].limitIncluded ? thickness <= bands[i].limit : thickness < bands[i].limit) {
                return bands[i].fa;
            }
        }
        return bands.back().fa;
    }
    return std::nullopt;
}

}  // namespace srcbeam
