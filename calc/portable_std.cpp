#include "calc/portable_std.h"

#include <array>
#include <charconv>
#include <clocale>
#include <cstdio>
#include <string_view>

namespace srcbeam {

std::string FixedDecimalText(double value, int decimals)
{
#if defined(__cpp_lib_to_chars)
    // Room for the widest double in fixed form, so the conversion cannot fail.
    std::array<char, 400> buffer{};
    const char* end =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed, decimals).ptr;
    return {static_cast<const char*>(buffer.data()), end};
#else
    return FixedDecimalTextByPrintf(value, decimals);
#endif
}

std::string FixedDecimalTextByPrintf(double value, int decimals)
{
    std::array<char, 400> buffer{};
    const int length = std::snprintf(buffer.data(), buffer.size(), "%.*f", decimals, value);
    const std::string_view written(buffer.data(), static_cast<std::size_t>(length > 0 ? length : 0));
    // printf writes the C locale's decimal point, which a program that took
    // the system locale may have changed.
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

}  // namespace srcbeam
