#pragma once
// The "section" key of a beam file's inputs, for the windows: the standard
// section becomes the four fields it sets.

#include <string_view>

#include "beamfile/beam_file.h"

namespace srcbeam::beamfile {

// Sets hs, bs, tw and tf from the file's section, written with the current
// decimal separator (convert the file to it first). Raises BeamFileError
// naming the file when the section names none, or when the file also gives
// one of the four a text.
void ExpandSection(BeamFile& file, std::string_view fileName);

}  // namespace srcbeam::beamfile
