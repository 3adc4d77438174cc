/*
 * Judges the concrete grade first and then the check texts together, stopping at the first
 * problem, which gets the file's path and, where its key is known, its line.
 */
#include "beamfile/file_texts_problem.h"

#include "calc/beam_case.h"

namespace srcbeam::beamfile {

std::optional<Problem> FileTextsProblem(const BeamFile& file, const std::string& path, const InputTexts& givenElsewhere,
                                        const CheckTexts& checksGivenElsewhere)
{
    if (const auto& concrete = file.inputs.Given(Input::ConcreteGrade);
        concrete && !givenElsewhere.Has(Input::ConcreteGrade)) {
        if (auto problem = ConcreteProblem(*concrete)) {
            problem->file = path;
            problem->first_line = problem->last_line = LineOf(file, "inputs", Describe(Input::ConcreteGrade).key);
            return problem;
        }
    }
    // The file's texts that are replaced elsewhere are left out, so a bad one among them raises
    // nothing.
    CheckTexts fromFile;
    for (const CheckInputInfo& info : CheckInputTable) {
        if (const auto& text = file.check.Given(info.input); text && !checksGivenElsewhere.Has(info.input)) {
            fromFile.Set(info.input, *text);
        }
    }
    // The settings themselves are dropped: the call is made for the ProblemError it throws.
    try {
        (void)ReadCheckSettings(fromFile);
    } catch (const ProblemError& error) {
        Problem problem = error.problem();
        problem.file = path;
        if (problem.field) {
            problem.first_line = problem.last_line = LineOf(file, "check", KeyOf(*problem.field));
        }
        return problem;
    }
    return std::nullopt;
}

}  // namespace srcbeam::beamfile
