#pragma once

#include <QFont>

namespace srcbeam::ui {

// The font of both windows: a sans font with Chinese glyphs, 11 pixels high
// (8 points at 96 dots per inch).
[[nodiscard]] QFont windowFont();

}  // namespace srcbeam::ui
