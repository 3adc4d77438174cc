#pragma once

#include <string>
#include <vector>

#include "calc/beam_state.h"

namespace srcbeam::cli {

// Every field of the state as NAME=VALUE in declaration order, doubles in
// shortest round-trip form.
[[nodiscard]] std::vector<std::string> DescribeState(const TBeamState& state);

}  // namespace srcbeam::cli
