#pragma once
// Where the steel sits when the user did not say: as and as' that were not
// given are taken so that as' + hs + as = h. Both missing centre the steel in
// the depth; one missing takes what the other leaves. A given cover is never
// changed. The command, the batch, beam files and the study place the steel
// this way; the windows read their fields as typed.

#include "calc/input_texts.h"

namespace srcbeam {

// Which covers the rule gave.
struct CoverPlacement {
    bool tension = false;      // as
    bool compression = false;  // as'

    [[nodiscard]] bool Any() const noexcept { return tension || compression; }
};

// The covers not given (absent or empty), which PlaceCovers sets.
[[nodiscard]] CoverPlacement CoversNotGiven(const InputTexts& inputs);

// Sets as and as' where they are absent or empty: both to (h − hs)/2, or one
// to h − hs − the other. Each is computed at extended precision from the
// numbers the calculation reads and written as the shortest text that reads
// back as the same double. Nothing is set when h, hs or the given cover is no
// number: the calculation then reports that field.
CoverPlacement PlaceCovers(InputTexts& inputs);

}  // namespace srcbeam
