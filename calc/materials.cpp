/*
 * Turns grade texts into list positions and positions or texts into material values. A concrete
 * text is resolved by one of two routes, the strict ConcreteGradePositionOf or the lenient
 * CompletedConcreteGrade, and LookUpConcreteGrade then accepts whatever position results. Steel
 * goes straight from text and thickness to a strength.
 */
#include "calc/materials.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace srcbeam {

const ConcreteGrade& LookUpConcreteGrade(std::int32_t position) noexcept
{
    // Tested while still signed, because -1 cast to size_t would become a huge index.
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
        // from_chars accepts a minus itself, so without this test "+-1" would read as -1.
        if (first != last && *first == '-') {
            return std::nullopt;
        }
    }
    std::int32_t position = 0;
    const auto [end, error] = std::from_chars(first, last, position);
    // Rejects trailing characters ("2x") and values beyond 32 bits; "7" passes, though no row has
    // that position.
    if (error != std::errc() || end != last || first == last) {
        return std::nullopt;
    }
    return position;
}

std::optional<std::int32_t> CompletedConcreteGrade(std::string_view text) noexcept
{
    // ASCII blanks and the ideographic space a Chinese input method types.
    constexpr std::string_view ideographicSpace = "\u3000";
    // Each pass drops one blank from one end, so ASCII and ideographic blanks may be mixed in any
    // order.
    for (bool trimmed = true; trimmed;) {
        trimmed = false;
        if (!text.empty() && (std::isspace(static_cast<unsigned char>(text.front())) != 0)) {
            text.remove_prefix(1);
            trimmed = true;
        } else if (!text.empty() && (std::isspace(static_cast<unsigned char>(text.back())) != 0)) {
            text.remove_suffix(1);
            trimmed = true;
        } else if (text.starts_with(ideographicSpace)) {
            text.remove_prefix(ideographicSpace.size());
            trimmed = true;
        } else if (text.ends_with(ideographicSpace)) {
            text.remove_suffix(ideographicSpace.size());
            trimmed = true;
        }
    }
    // An empty text is a prefix of every name and would otherwise select C20.
    if (text.empty()) {
        return std::nullopt;
    }
    const auto sameLetter = [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    };
    for (std::size_t i = 0; i < ConcreteGrades.size(); ++i) {
        const std::string_view name = ConcreteGrades[i].name;
        // The size test comes first because std::equal would read past the end of a shorter name.
        // "c" matches C20, the first row.
        if (text.size() <= name.size() && std::equal(text.begin(), text.end(), name.begin(), sameLetter)) {
            return static_cast<std::int32_t>(i);
        }
    }
    return std::nullopt;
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
        // The last band is left out of the loop, so its limit of 0 is not compared. For Q235 at 40
        // mm, 40 <= 20 and 40 < 40 both fail, giving 190.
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
