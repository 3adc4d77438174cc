#include "cli/beam_file_options.h"

#include "beamfile/beam_file.h"
#include "beamfile/file_texts_problem.h"
#include "calc/decimal_separator.h"
#include "calc/design_checks.h"
#include "calc/problem.h"
#include "cli/exit_status.h"
#include "cli/problem_text.h"
#include "cli/section_key.h"

namespace srcbeam::cli {

void TakeInputsFromBeamFile(Invocation& invocation)
{
    beamfile::BeamFile file;
    try {
        file = beamfile::ReadBeamFile(*invocation.input_path);
    } catch (const beamfile::BeamFileError& error) {
        throw CommandError(ExitStatus::InputOutput, ProblemText(error.problem()));
    }
    beamfile::ConvertToSeparator(file, DecimalSeparator());
    TakeSectionFromBeamFile(invocation, file);
    BeamCase& beam = invocation.beam;
    // A concrete grade or a check text no run can take is the file's
    // problem, with its line.
    if (auto problem = beamfile::FileTextsProblem(file, *invocation.input_path, beam.inputs, beam.checks)) {
        throw ProblemError(std::move(*problem));
    }
    for (const InputInfo& info : InputTable) {
        const auto& text = file.inputs.Given(info.input);
        // An empty load is no load, as in a batch: a file saved from the
        // windows holds every field, the empty ones too.
        if (!text || beam.inputs.Has(info.input) || (IsLoad(info.input) && text->empty())) {
            continue;
        }
        beam.inputs.Set(info.input, *text);
    }
    // The file's check texts where the command line gave none; one given on
    // the command line stays a usage error, found later.
    for (const CheckInputInfo& info : CheckInputTable) {
        const auto& text = file.check.Given(info.input);
        if (text && !beam.checks.Has(info.input)) {
            beam.checks.Set(info.input, *text);
        }
    }
    for (const TitleFieldInfo& info : TitleFieldTable) {
        auto& given = beam.title[static_cast<std::size_t>(info.field)];
        if (!given && !file.title.Text(info.field).empty()) {
            given = file.title.Text(info.field);
        }
    }
}

void SaveBeamFile(const Invocation& invocation)
{
    beamfile::BeamFile file;
    file.decimalSeparator = std::string(DecimalSeparator());
    for (const InputInfo& info : InputTable) {
        file.inputs.Set(info.input, invocation.beam.inputs.Text(info.input));
    }
    file.check = invocation.beam.checks;
    file.title = invocation.beam.Title();
    try {
        beamfile::WriteBeamFile(*invocation.save_path, file);
    } catch (const beamfile::BeamFileError& error) {
        throw CommandError(ExitStatus::InputOutput, ProblemText(error.problem()));
    }
}

}  // namespace srcbeam::cli
