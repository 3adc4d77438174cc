/*
 * Holds the decimal separator as one process-wide string and decides which texts may become it.
 * Both the setter and the locale reader accept a text only if the UTF-8 decoder consumes all of it
 * as one character. The same decoder, applied repeatedly, validates whole texts.
 */
#include "calc/decimal_separator.h"

namespace srcbeam {
namespace {

std::string& CurrentSeparator()
{
    // DecimalSeparator returns a view into this string, so a view must not be kept across a later
    // SetDecimalSeparator, which replaces the contents.
    static std::string separator = ".";
    return separator;
}

bool IsSingleCharacter(std::string_view text) noexcept
{
    return !text.empty() && Utf8CharacterLength(text) == text.size();
}

}  // namespace

std::size_t Utf8CharacterLength(std::string_view text) noexcept
{
    if (text.empty()) {
        return 0;
    }
    const auto lead = static_cast<unsigned char>(text[0]);
    std::size_t length = 0;
    char32_t code = 0;
    if (lead < 0x80) {
        return 1;
    }
    // C0 and C1 could only begin overlong forms and F5 upwards lies beyond Unicode, so those
    // leads, like stray continuation bytes, give length 0.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1FU;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0FU;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07U;
    } else {
        return 0;
    }
    if (text.size() < length) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if ((byte & 0xC0U) != 0x80U) {
            return 0;
        }
        // Each continuation byte adds six bits: E4 B8 80 goes from 4 to 0x138 to 0x4E00, which is
        // 一.
        code = (code << 6U) | (byte & 0x3FU);
    }
    // Reject overlong forms, surrogates and code points beyond Unicode.
    const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    if (overlong || surrogate || code > 0x10FFFF) {
        return 0;
    }
    return length;
}

bool IsPartOfANumber(std::string_view character) noexcept
{
    // front() needs a non-empty text; the caller must pass one complete character.
    const auto first = static_cast<unsigned char>(character.front());
    if (character.size() == 1) {
        return (first >= '0' && first <= '9') || first == '+' || first == '-' || first == 'e' || first == 'E' ||
               first <= ' ' || first == 0x7F;
    }
    // U+0080 to U+009F, the C1 controls, and U+00A0, the no-break space.
    return first == 0xC2 && static_cast<unsigned char>(character[1]) <= 0xA0;
}

std::string_view DecimalSeparator() noexcept
{
    return CurrentSeparator();
}

bool SetDecimalSeparator(std::string_view character)
{
    if (!IsSingleCharacter(character)) {
        return false;
    }
    CurrentSeparator() = std::string(character);
    return true;
}

std::string DecimalSeparatorFromLocale(std::string_view locale_decimal_point)
{
    return IsSingleCharacter(locale_decimal_point) ? std::string(locale_decimal_point) : std::string(".");
}

bool IsUtf8(std::string_view text) noexcept
{
    while (!text.empty()) {
        const std::size_t length = Utf8CharacterLength(text);
        if (length == 0) {
            return false;
        }
        text.remove_prefix(length);
    }
    return true;
}

}  // namespace srcbeam
