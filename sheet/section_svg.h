#pragma once
// The section drawing as an SVG element for inline use in HTML: one user
// unit is one millimetre on paper, so the drawing prints at its scale.
// Plain C++.

#include <string>

#include "sheet/section_geometry.h"

namespace srcbeam::sheet {

[[nodiscard]] std::string SectionSvg(const SectionGeometry& geometry);

}  // namespace srcbeam::sheet
