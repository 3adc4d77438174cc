#pragma once

#include <QImage>

namespace srcbeam::drawing {

// The cross-section picture of the main window, 191 × 237 pixels: concrete
// section, steel I-section and bar rows with the symbols of every input, in
// the style of a CAD sheet (black background, white section and letters,
// red bars, green dimension lines). It is drawn at build time, at scale 1 and
// at scale 2 for 200 % screens (382 × 474 pixels, device pixel ratio 2), and
// the window shows those images.
[[nodiscard]] QImage sectionPicture(int scale);

}  // namespace srcbeam::drawing
