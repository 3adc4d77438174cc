#pragma once
// The calculation sheet as HTML, the section drawn as inline SVG. Every text
// of the model is escaped. The printed pages are laid out from the same
// HTML, piece by piece. Plain C++.

#include <string>
#include <string_view>

#include "sheet/sheet_model.h"

namespace srcbeam::sheet {

// Text with &, <, >, " and ' replaced by character references, a manual line
// break by a line end and what HTML cannot hold by U+FFFD (EscapeMarkup).
[[nodiscard]] std::string EscapeHtml(std::string_view text);

// A whole HTML page.
[[nodiscard]] std::string RenderHtml(const SheetDocument& document);

// The pieces of the page for laying out printed pages: each is a complete
// fragment with the sheet's style, kept together on one page.
[[nodiscard]] std::string TitleHtml(const SheetDocument& document);
[[nodiscard]] std::string HeadingHtml(std::string_view heading);
[[nodiscard]] std::string BlockHtml(const Block& block);
[[nodiscard]] std::string StepHtml(const Step& step);

}  // namespace srcbeam::sheet
