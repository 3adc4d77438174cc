#pragma once
// Texts that the command writes line by line: one field must stay one line,
// and a huge field must not flood the terminal.

#include <string>
#include <string_view>

namespace srcbeam::cli {

// The text with every control character, backslash and byte that is not
// well-formed UTF-8 escaped C-style (\n, \t, \\, \x1b), so that it is one line
// and no input can forge a line of its own.
[[nodiscard]] std::string EscapeControls(std::string_view text);

// The text itself when it has at most 64 characters, otherwise its first 64
// characters and "… (N characters)".
[[nodiscard]] std::string Abbreviated(std::string_view text);

// A calculation's error text with the field text it quotes at its start
// abbreviated; an error that does not quote the text is returned unchanged.
[[nodiscard]] std::string ReadableError(std::string_view error, std::string_view quoted_text);

}  // namespace srcbeam::cli
