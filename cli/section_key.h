#pragma once
// section=HN400×200×8×13: a standard section in place of hs, bs, tw and tf.
// Each surface that reads inputs calls one function here.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "beamfile/beam_file.h"
#include "cli/command_line.h"
#include "study/study.h"

namespace srcbeam::cli {

// Raises a usage CommandError when the section names none, or when hs, bs,
// tw or tf is given with it, naming both; the same for a --sweep over
// sections with one of the four, or over one of the four with a section.
void CheckSectionKey(const Invocation& invocation);

// The section of a beam file, for a command that reads one: a usage error
// when the file gives the section and the command one of its dimensions or
// the other way round, an input/output error when the file gives both.
void TakeSectionFromBeamFile(Invocation& invocation, const beamfile::BeamFile& file);

// Sets hs, bs, tw and tf from the section, in the current decimal separator.
void ExpandSectionKey(Invocation& invocation);

// A batch header with a section column and a column of hs, bs, tw or tf:
// raises a usage CommandError naming both.
void CheckSectionColumn(const std::vector<Input>& inputColumns);

// A batch row's section cell put into its inputs; an empty cell gives no
// section. The problem, when the cell names no section.
[[nodiscard]] std::optional<std::string> ExpandSectionCell(InputTexts& inputs, std::string_view cell);

// The last line of a section study on standard error: "lightest=" and the
// lightest section that fits and passes every check, or nothing.
[[nodiscard]] std::string LightestLine(const study::Study& study);

}  // namespace srcbeam::cli
