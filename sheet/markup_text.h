#pragma once
// Any text made fit for XML and HTML, whatever it holds: a title pasted from
// a word processor, a beam file or a CSV cell may carry control characters or
// broken UTF-8, which a parser of the document would refuse. Plain C++.

#include <string>
#include <string_view>

namespace srcbeam::sheet {

// The text with &, <, >, " and ' replaced by character references, a manual
// line break (U+000B, a word processor's Shift+Enter) replaced by lineBreak,
// which is markup and not escaped, and every other character XML forbids (C0
// controls but tab, LF and CR, U+FFFE, U+FFFF, bytes that are no UTF-8,
// encoded surrogates) shown as U+FFFD, the replacement character.
[[nodiscard]] std::string EscapeMarkup(std::string_view text, std::string_view lineBreak);

}  // namespace srcbeam::sheet
