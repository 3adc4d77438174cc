/*
 * Keeps a section name and the dimensions it sets (hs, bs, tw, tf) from being given together,
 * whether they come from arguments, a beam file, a sweep or CSV columns, and then replaces the
 * name by its dimensions. Expansion has to follow the checks, since it fills the same inputs they
 * search for dimensions. A mistake on the command line is a usage error, while one inside the beam
 * file is an input/output error naming that file.
 */
#include "cli/section_key.h"

#include <algorithm>

#include "cli/exit_status.h"
#include "sections/designation.h"
#include "sections/section_inputs.h"

namespace srcbeam::cli {
namespace {

const sections::SteelSection& RequireSection(std::string_view text)
{
    try {
        return sections::FindSection(text);
    } catch (const sections::SectionError& error) {
        throw UsageError(error.what());
    }
}

// The two where texts follow the quoted keys, so they carry their own leading space or are empty:
// " in --sweep", hs and "" give "'section' in --sweep and 'hs' cannot both be given: ...".
std::string Conflict(std::string_view sectionWhere, Input input, std::string_view inputWhere)
{
    return "'section'" + std::string(sectionWhere) + " and '" + std::string(Describe(input).key) + "'" +
           std::string(inputWhere) + " cannot both be given: the section sets hs, bs, tw and tf";
}

// A windows-saved file holds every field, the empty ones too; only a text
// counts as given.
std::optional<Input> FileDimension(const beamfile::BeamFile& file)
{
    for (const Input input : sections::SectionInputs) {
        if (const auto& text = file.inputs.Given(input); text && !text->empty()) {
            return input;
        }
    }
    return std::nullopt;
}

// A study over sections against a dimension given, or a section given
// against a study over one of its dimensions.
void CheckSectionSweep(const Invocation& invocation)
{
    // Needs a sweep to be set. The key is what stands before the first '=', hs for "hs=300";
    // without one, find gives npos and the whole text is taken as the key.
    const std::string_view key = std::string_view(*invocation.sweep).substr(0, invocation.sweep->find('='));
    if (key == sections::SectionKey) {
        if (invocation.section) {
            throw UsageError("key 'section' given both as KEY=TEXT and in --sweep");
        }
        if (const auto input = sections::InputSetBySection(invocation.beam.inputs)) {
            throw UsageError(Conflict(" in --sweep", *input, ""));
        }
        return;
    }
    // A key that names no input passes here without an error.
    const auto swept = FindInput(key);
    if (invocation.section && swept &&
        std::find(sections::SectionInputs.begin(), sections::SectionInputs.end(), *swept) !=
            sections::SectionInputs.end()) {
        throw UsageError(Conflict("", *swept, " in --sweep"));
    }
}

}  // namespace

void CheckSectionKey(const Invocation& invocation)
{
    // Comes before the return below, because a sweep over sections can clash with a dimension even
    // when no section argument was given.
    if (invocation.sweep) {
        CheckSectionSweep(invocation);
    }
    if (!invocation.section) {
        return;
    }
    if (invocation.csv_path) {
        throw UsageError("--csv takes the beam inputs from the file, not from KEY=TEXT arguments");
    }
    if (const auto input = sections::InputSetBySection(invocation.beam.inputs)) {
        throw UsageError(Conflict("", *input, ""));
    }
    (void)RequireSection(*invocation.section);
}

// Needs input_path set, and has to run before the file's inputs are merged into the invocation's:
// a dimension found there is reported as given on the command line.
void TakeSectionFromBeamFile(Invocation& invocation, const beamfile::BeamFile& file)
{
    const auto fileDimension = FileDimension(file);
    if (invocation.section && fileDimension) {
        throw UsageError(Conflict(" on the command line", *fileDimension, " in " + *invocation.input_path));
    }
    if (!file.section) {
        return;
    }
    if (fileDimension) {
        throw CommandError(ExitStatus::InputOutput,
                           *invocation.input_path + ": " + Conflict("", *fileDimension, " are both given"));
    }
    if (const auto input = sections::InputSetBySection(invocation.beam.inputs)) {
        throw UsageError(Conflict(" in " + *invocation.input_path, *input, " on the command line"));
    }
    // A section from the command line wins over the file's, whose name is then not even looked up.
    // Otherwise the file's name is looked up here first, so that an unknown one is reported
    // against the file and not as a usage error by ExpandSectionKey.
    if (!invocation.section) {
        try {
            (void)sections::FindSection(*file.section);
        } catch (const sections::SectionError& error) {
            throw CommandError(ExitStatus::InputOutput, *invocation.input_path + ": " + error.what());
        }
        invocation.section = file.section;
    }
}

void ExpandSectionKey(Invocation& invocation)
{
    if (invocation.section) {
        sections::SetSectionInputs(invocation.beam.inputs, RequireSection(*invocation.section));
    }
}

// Does not look for the section column itself, so it is meant for a header that has one.
void CheckSectionColumn(const std::vector<Input>& inputColumns)
{
    for (const Input input : inputColumns) {
        if (std::find(sections::SectionInputs.begin(), sections::SectionInputs.end(), input) !=
            sections::SectionInputs.end()) {
            throw UsageError("columns " + Conflict("", input, ""));
        }
    }
}

// An empty cell leaves the row's dimensions as they are and counts as success. An unknown name
// comes back as text instead of an exception, and the inputs are untouched then, since the lookup
// fails before anything is set.
std::optional<std::string> ExpandSectionCell(InputTexts& inputs, std::string_view cell)
{
    if (cell.empty()) {
        return std::nullopt;
    }
    try {
        sections::SetSectionInputs(inputs, sections::FindSection(cell));
    } catch (const sections::SectionError& error) {
        return error.what();
    }
    return std::nullopt;
}

// Takes the first point that passes and compares no weights, so the answer is the lightest only if
// the points run from light to heavy. When none passes, the line ends after the '='.
std::string LightestLine(const study::Study& study)
{
    std::string line = "lightest=";
    for (const study::StudyPoint& point : study.Points()) {
        // Without checks in the study, a point passes when it fits and its run ended without an
        // error.
        const bool passes =
            study.HasChecks() ? point.checks.verdict == Verdict::Satisfied : point.fits && !point.outcome.error;
        if (passes) {
            return line + point.value.text;
        }
    }
    return line;
}

}  // namespace srcbeam::cli
