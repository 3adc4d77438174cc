#pragma once
// The hot-rolled H sections of GB/T 11263-2017 (HW, HM, HN, HT), as the
// standard tabulates them. The table is compiled in from data/, so the
// program reads no file for it.

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

namespace srcbeam::sections {

enum class Series { HW, HM, HN, HT };

inline constexpr std::array<std::string_view, 4> SeriesCodes{"HW", "HM", "HN", "HT"};

[[nodiscard]] constexpr std::string_view CodeOf(Series series) noexcept
{
    return SeriesCodes[static_cast<std::size_t>(series)];
}

// The four dimensions that the beam takes, in the order of a designation.
enum class Dimension { Height, Width, WebThickness, FlangeThickness };
inline constexpr std::size_t DimensionCount = 4;

struct SteelSection {
    Series series;
    std::string_view designation;  // "HN400×200×8×13", × being U+00D7
    // h, b, tw, tf in mm, as the standard writes them ("." as the decimal
    // point) and as numbers.
    std::array<std::string_view, DimensionCount> texts;
    std::array<double, DimensionCount> mm;
    std::string_view root_radius_text;  // r, mm
    double root_radius;
    std::string_view area_text;  // cm²
    double area;
    std::string_view mass_text;  // kg/m
    double mass;

    [[nodiscard]] double Dim(Dimension d) const noexcept { return mm[static_cast<std::size_t>(d)]; }
};

// The sections in the standard's order: by series, then as tabulated.
[[nodiscard]] std::span<const SteelSection> SectionTable() noexcept;

// How the calculation sheet cites the table.
inline constexpr std::string_view StandardName = "GB/T 11263-2017";

}  // namespace srcbeam::sections
