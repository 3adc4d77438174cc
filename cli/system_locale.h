#pragma once

#include <string>

namespace srcbeam::cli {

// The decimal separator of the user's locale, "." when it is not one character.
[[nodiscard]] std::string SystemDecimalSeparator();

}  // namespace srcbeam::cli
