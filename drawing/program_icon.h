#pragma once

#include <QImage>

namespace srcbeam::drawing {

// The 32 × 32 program icon: a concrete section with a steel I inside it,
// on white with a cyan border.
[[nodiscard]] QImage programIcon();

}  // namespace srcbeam::drawing
