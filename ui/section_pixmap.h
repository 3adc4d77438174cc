#pragma once

#include <QPixmap>

namespace srcbeam::ui {

// The cross-section picture the build rendered (drawing/section_picture.h),
// at the resolution the screen needs.
[[nodiscard]] QPixmap sectionPixmap();

}  // namespace srcbeam::ui
