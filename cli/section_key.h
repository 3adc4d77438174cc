#pragma once
// section=HN400×200×8×13: a standard section in place of hs, bs, tw and tf.
// Each surface that reads inputs calls one function here.

#include <string_view>

#include "beamfile/beam_file.h"
#include "cli/command_line.h"
#include "study/study.h"

namespace srcbeam::cli {

// Raises a usage CommandError when the section names none, or when hs, bs,
// tw or tf is given with it, naming both.
void CheckSectionKey(const Invocation& invocation);

// The section of a beam file, for a command that reads one: a usage error
// when the file gives the section and the command one of its dimensions or
// the other way round, an input/output error when the file gives both.
void TakeSectionFromBeamFile(Invocation& invocation, const beamfile::BeamFile& file);

// Sets hs, bs, tw and tf from the section, in the current decimal separator.
void ExpandSectionKey(Invocation& invocation);

// The last line of a section study on standard error: "lightest=" and the
// lightest section that fits and passes every check, or nothing.
[[nodiscard]] std::string LightestLine(const study::Study& study);

}  // namespace srcbeam::cli
