/*
 * Swaps in one pass from left to right, so a character just written is not swapped back: "1.5,2"
 * with "." and "," becomes "1,5.2".
 */
#include "beamfile/separator_swap.h"

namespace srcbeam::beamfile {

std::string SwapCharacters(std::string_view text, std::string_view first, std::string_view second)
{
    if (first == second) {
        return std::string(text);
    }
    std::string swapped;
    swapped.reserve(text.size());
    while (!text.empty()) {
        if (text.starts_with(first)) {
            swapped += second;
            text.remove_prefix(first.size());
        } else if (text.starts_with(second)) {
            swapped += first;
            text.remove_prefix(second.size());
        } else {
            // Single bytes are enough here, since the later bytes of a UTF-8 character never start
            // a match.
            swapped += text.front();
            text.remove_prefix(1);
        }
    }
    return swapped;
}

}  // namespace srcbeam::beamfile
