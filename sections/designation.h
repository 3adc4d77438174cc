#pragma once
// Designations of the standard sections as engineers write them:
// "HN400×200×8×13", or "hn 400x200x8x13", "H400*200*8*13" and the like.

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "sections/steel_sections.h"

namespace srcbeam::sections {

// A designation that names no section; the message, in English for the
// command and in Chinese for the windows, suggests the nearest sections.
class SectionError : public std::runtime_error {
public:
    SectionError(const std::string& english, std::string chinese)
        : std::runtime_error(english), chinese_(std::move(chinese))
    {
    }
    [[nodiscard]] const std::string& Chinese() const noexcept { return chinese_; }

private:
    std::string chinese_;
};

// The section a designation names. Accepted besides the standard's form:
// x, X or * for ×, blanks anywhere, lower case, "," for the decimal point,
// and "H" for the series code when the dimensions name one section. Raises
// SectionError naming the nearest sections.
[[nodiscard]] const SteelSection& FindSection(std::string_view text);

// The series a code names ("HN", "hn", " HN "); none for anything else.
[[nodiscard]] std::optional<Series> FindSeries(std::string_view text);

// Whether a designation holds what is typed into a filter, read the same
// way ("hn4", "400x200" and "400×200" all find HN400×200×8×13).
[[nodiscard]] bool DesignationMatches(std::string_view designation, std::string_view filter);

// The sections nearest to a text that names none, nearest first: by the
// ratio of each dimension given, the series given counting too.
[[nodiscard]] std::vector<const SteelSection*> NearestSections(std::string_view text, std::size_t count);

}  // namespace srcbeam::sections
