#include "sheet/markup_text.h"

#include <cstdint>

namespace srcbeam::sheet {
namespace {

constexpr std::string_view Replacement = "\xEF\xBF\xBD";
constexpr char32_t ManualLineBreak = 0x0B;

// The character that starts the text, and its length in bytes; a length of
// 0 for bytes that start no well-formed UTF-8 character (a stray or missing
// continuation byte, an overlong form, a surrogate, beyond U+10FFFF).
struct Decoded {
    char32_t character = 0;
    std::size_t length = 0;
};

Decoded DecodeFirst(std::string_view text)
{
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    const std::uint8_t lead = byte(0);
    if (lead < 0x80) {
        return {lead, 1};
    }
    std::size_t length = 0;
    char32_t character = 0;
    // The second byte's range excludes overlong forms, surrogates and
    // characters beyond U+10FFFF.
    std::uint8_t low = 0x80;
    std::uint8_t high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        character = lead & 0x1FU;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        character = lead & 0x0FU;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        character = lead & 0x07U;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return {};
    }
    if (text.size() < length || byte(1) < low || byte(1) > high) {
        return {};
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0U) != 0x80) {
            return {};
        }
        character = (character << 6U) | (byte(i) & 0x3FU);
    }
    return {character, length};
}

// XML 1.0's characters; the surrogates never decode.
bool AllowedInXml(char32_t c)
{
    return c == 0x09 || c == 0x0A || c == 0x0D || (c >= 0x20 && c <= 0xFFFD) || c >= 0x10000;
}

}  // namespace

std::string EscapeMarkup(std::string_view text, std::string_view lineBreak)
{
    std::string escaped;
    escaped.reserve(text.size());
    while (!text.empty()) {
        const Decoded decoded = DecodeFirst(text);
        if (decoded.length == 0) {
            escaped += Replacement;
            text.remove_prefix(1);
            continue;
        }
        switch (decoded.character) {
            case '&':
                escaped += "&amp;";
                break;
            case '<':
                escaped += "&lt;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            case '"':
                escaped += "&quot;";
                break;
            case '\'':
                escaped += "&#39;";
                break;
            case ManualLineBreak:
                escaped += lineBreak;
                break;
            default:
                if (AllowedInXml(decoded.character)) {
                    escaped += text.substr(0, decoded.length);
                } else {
                    escaped += Replacement;
                }
        }
        text.remove_prefix(decoded.length);
    }
    return escaped;
}

}  // namespace srcbeam::sheet
