/*
 * Prepares texts for one-line messages. One function escapes control characters and malformed
 * bytes, another shortens by characters rather than bytes so that no UTF-8 character is cut in
 * half, and the last applies that shortening to the quoted part of an error. Shortening does not
 * escape, so a text that may hold controls needs EscapeControls too.
 */
#include "cli/message_text.h"

#include <algorithm>

#include "calc/decimal_separator.h"

namespace srcbeam::cli {
namespace {

constexpr std::size_t ReadableLength = 64;

void AppendHexEscape(std::string& out, unsigned char byte)
{
    constexpr std::string_view Digits = "0123456789abcdef";
    out += "\\x";
    out += Digits[byte >> 4U];
    out += Digits[byte & 0xFU];
}

// The length of the character at the start of the text, one for a byte that
// begins no well-formed UTF-8 character.
std::size_t CharacterLength(std::string_view text)
{
    const std::size_t length = Utf8CharacterLength(text);
    // Returning one instead of zero lets Abbreviated step past a malformed byte and count it as a
    // character.
    return length == 0 ? 1 : length;
}

}  // namespace

std::string EscapeControls(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const auto byte = static_cast<unsigned char>(text.front());
        const std::size_t length = Utf8CharacterLength(text);
        if (length > 1) {
            // U+0080 to U+009F are the C1 controls, encoded C2 80 to C2 9F.
            const bool c1_control = byte == 0xC2 && static_cast<unsigned char>(text[1]) <= 0x9F;
            if (c1_control) {
                AppendHexEscape(out, byte);
                AppendHexEscape(out, static_cast<unsigned char>(text[1]));
            } else {
                out.append(text.substr(0, length));
            }
            text.remove_prefix(length);
            continue;
        }
        // Only single bytes get here: ASCII, or a byte that begins no well-formed character, which
        // the default case then escapes.
        text.remove_prefix(1);
        switch (byte) {
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            // Doubled so that a backslash followed by n in the text stays distinct from an escaped
            // line feed.
            case '\\':
                out += "\\\\";
                break;
            default:
                if (byte < 0x20 || byte >= 0x7F) {
                    AppendHexEscape(out, byte);
                } else {
                    out += static_cast<char>(byte);
                }
        }
    }
    return out;
}

std::string Abbreviated(std::string_view text)
{
    if (text.size() <= ReadableLength) {
        return std::string(text);
    }
    std::string_view rest = text;
    std::size_t characters = 0;
    for (; characters < ReadableLength && !rest.empty(); ++characters) {
        rest.remove_prefix(CharacterLength(rest));
    }
    // More than 64 bytes can still be few characters: 40 Chinese characters of three bytes each
    // take 120 bytes and stay whole.
    if (rest.empty()) {
        return std::string(text);
    }
    // The rest of a huge text is only counted: every byte but a UTF-8
    // continuation byte begins a character.
    const auto more = std::count_if(rest.begin(), rest.end(),
                                    [](char c) { return (static_cast<unsigned char>(c) & 0xC0U) != 0x80U; });
    // For 100 ASCII letters, 64 are kept and 36 more counted, so the suffix says 100 characters.
    const std::size_t kept_bytes = text.size() - rest.size();
    return std::string(text.substr(0, kept_bytes)) + "\u2026 (" +
           std::to_string(characters + static_cast<std::size_t>(more)) + " characters)";
}

std::string ReadableError(std::string_view error, std::string_view quoted_text)
{
    // The 2 covers both quote marks, and testing the size first keeps the last index in range.
    // With the text abc, the closing quote must be at index 4.
    const bool quotes_it = error.size() >= quoted_text.size() + 2 && error.front() == '\'' &&
                           error.substr(1, quoted_text.size()) == quoted_text && error[quoted_text.size() + 1] == '\'';
    if (!quotes_it) {
        return std::string(error);
    }
    return "'" + Abbreviated(quoted_text) + std::string(error.substr(quoted_text.size() + 1));
}

}  // namespace srcbeam::cli
