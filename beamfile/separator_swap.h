#pragma once

#include <string>
#include <string_view>

namespace srcbeam::beamfile {

// The text with every occurrence of one character replaced by the other and
// the other way round. Both are single UTF-8 characters.
[[nodiscard]] std::string SwapCharacters(std::string_view text, std::string_view first, std::string_view second);

}  // namespace srcbeam::beamfile
