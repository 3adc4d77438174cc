#pragma once
// The calculation sheet as HTML. Every text of the model is escaped; only the
// drawing's markup, made by the program, goes in as it is.

#include <string>
#include <string_view>

#include "sheet/sheet_model.h"

namespace srcbeam::sheet {

// Text with &, <, >, " and ' replaced by character references.
[[nodiscard]] std::string EscapeHtml(std::string_view text);

// A whole HTML page. drawingMarkup stands where the cross-section drawing goes.
[[nodiscard]] std::string RenderHtml(const SheetDocument& document, std::string_view drawingMarkup);

}  // namespace srcbeam::sheet
