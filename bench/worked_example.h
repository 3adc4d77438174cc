#pragma once

#include "calc/input_texts.h"

namespace srcbeam::bench {

// The worked example as a user types it (h 600, b 300, hs 400, bs 200, tf 14,
// tw 10, as 100, as' 100, four bottom bars, Ms 200, Ml 150, L 6), so that
// every benchmark converts the same texts.
[[nodiscard]] InputTexts WorkedExample();

}  // namespace srcbeam::bench
