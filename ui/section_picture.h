#pragma once

#include <QImage>

namespace srcbeam::ui {

// The cross-section picture of the main window, 191 × 237 pixels: concrete
// section, steel I-section and bar rows with the symbols of every input, in
// the style of a CAD sheet (black background, white section and letters,
// red bars, green dimension lines).
[[nodiscard]] QImage sectionPicture();

}  // namespace srcbeam::ui
