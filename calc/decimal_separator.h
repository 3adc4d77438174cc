#pragma once
// The one decimal separator that both text conversions use. It is read from
// the system locale at start-up and again when the system announces a change;
// tests and the command-line tool may set it directly.

#include <string>
#include <string_view>

namespace srcbeam {

// The current separator: one character, UTF-8 encoded.
[[nodiscard]] std::string_view DecimalSeparator() noexcept;

// Sets the separator. Returns false, leaving it unchanged, unless the text is
// exactly one well-formed UTF-8 character.
bool SetDecimalSeparator(std::string_view character);

// The separator taken from a locale's decimal-point text: the text itself when
// it is one character, "." otherwise.
[[nodiscard]] std::string DecimalSeparatorFromLocale(std::string_view locale_decimal_point);

// Whether a separator would make numbers ambiguous: a digit, a sign, an
// exponent letter, a blank or a control character, which a number may already
// hold or which cannot be seen. The character is one well-formed UTF-8
// character.
[[nodiscard]] bool IsPartOfANumber(std::string_view character) noexcept;

// The length of the well-formed UTF-8 character that begins the text, or 0.
[[nodiscard]] std::size_t Utf8CharacterLength(std::string_view text) noexcept;

// Whether the whole text is well-formed UTF-8.
[[nodiscard]] bool IsUtf8(std::string_view text) noexcept;

}  // namespace srcbeam
