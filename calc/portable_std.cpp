#include "calc/portable_std.h"

#include <array>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace srcbeam {
namespace {

// Room for the widest double in fixed form, so no conversion can fail.
using TextBuffer = std::array<char, 400>;

// printf writes the C locale's decimal point, which a program that took the
// system locale may have changed; the texts here always have '.'.
std::string WithPoint(std::string_view written)
{
    const std::string_view point = std::localeconv()->decimal_point;
    const auto at = point.empty() ? std::string_view::npos : written.find(point);
    if (point == "." || at == std::string_view::npos) {
        return std::string(written);
    }
    std::string text(written.substr(0, at));
    text += '.';
    text += written.substr(at + point.size());
    return text;
}

template <typename... Arguments>
std::string Printed(const char* format, Arguments... arguments)
{
    TextBuffer buffer{};
    const int length = std::snprintf(buffer.data(), buffer.size(), format, arguments...);
    return WithPoint(std::string_view(buffer.data(), static_cast<std::size_t>(length > 0 ? length : 0)));
}

// strtod reads the C locale's point too.
double ReadBack(const std::string& text)
{
    return std::strtod(WithPoint(text).c_str(), nullptr);
}

}  // namespace

std::string FixedDecimalText(double value, int decimals)
{
#if defined(__cpp_lib_to_chars)
    TextBuffer buffer{};
    const char* end =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed, decimals).ptr;
    return {static_cast<const char*>(buffer.data()), end};
#else
    return FixedDecimalTextByPrintf(value, decimals);
#endif
}

std::string FixedDecimalTextByPrintf(double value, int decimals)
{
    return Printed("%.*f", decimals, value);
}

std::string ShortestDoubleText(double value)
{
#if defined(__cpp_lib_to_chars)
    TextBuffer buffer{};
    const char* end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value).ptr;
    return {static_cast<const char*>(buffer.data()), end};
#else
    return ShortestDoubleTextByPrintf(value);
#endif
}

std::string ShortestDoubleTextByPrintf(double value)
{
    if (!std::isfinite(value)) {
        return std::isnan(value) ? (std::signbit(value) ? "-nan" : "nan") : (value < 0 ? "-inf" : "inf");
    }
    if (value == 0.0) {
        return std::signbit(value) ? "-0" : "0";
    }
    // The fewest significant digits that read back: correctly rounded, the
    // nearest text of that length, which is the one to_chars picks.
    int digits = 1;
    std::string scientific = Printed("%.*e", 0, value);
    while (digits < 17 && ReadBack(scientific) != value) {
        ++digits;
        scientific = Printed("%.*e", digits - 1, value);
    }
    const int exponent = std::atoi(scientific.c_str() + scientific.find('e') + 1);
    // In fixed notation the same digits, or, for a whole number, its exact
    // value: to_chars writes 2^70 as all of its 22 digits when that is
    // shorter than the scientific form.
    const int decimals = digits - 1 - exponent;
    const std::string fixed = Printed("%.*f", decimals > 0 ? decimals : 0, value);
    return fixed.size() <= scientific.size() ? fixed : scientific;
}

std::string GeneralDoubleText(double value, int precision)
{
#if defined(__cpp_lib_to_chars)
    TextBuffer buffer{};
    const char* end =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::general, precision).ptr;
    return {static_cast<const char*>(buffer.data()), end};
#else
    return GeneralDoubleTextByPrintf(value, precision);
#endif
}

std::string GeneralDoubleTextByPrintf(double value, int precision)
{
    return Printed("%.*g", precision, value);
}

}  // namespace srcbeam
