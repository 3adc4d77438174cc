#pragma once

#include <QImage>

// The 32 × 32 program icon: a concrete section with a steel I inside it,
// on white with a cyan border.
[[nodiscard]] QImage programIcon();
