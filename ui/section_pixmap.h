#pragma once

#include <QPixmap>

namespace srcbeam::ui {

// The cross-section picture the build rendered (drawing/section_picture.h) at
// 100 %, as the main window shows it.
[[nodiscard]] QPixmap sectionPixmap();

}  // namespace srcbeam::ui
