/*
 * Turns a problem value into one line of English for the command's messages. The Problem overload
 * gets its wording from a switch on the kind, then puts the file name and, where the body lacks
 * it, the line in front. Beam file and sweep problems already have English wording in their own
 * libraries and pass straight through.
 */
#include "cli/problem_text.h"

#include "calc/materials.h"
#include "calc/problem_text.h"
#include "cli/csv_reader.h"
#include "cli/message_text.h"

namespace srcbeam::cli {
namespace {

// A typed text quoted in a message: a long one abbreviated.
std::string Quoted(std::string_view text)
{
    return "'" + Abbreviated(text) + "'";
}

// The text without its file. Which fields of the problem are read depends on the kind: value is
// quoted input for most, but for a field count it is the number of fields found, so it goes in
// unquoted.
std::string Body(const Problem& problem)
{
    switch (problem.kind) {
        case ProblemKind::UnknownKey:
            return "unknown key " + Quoted(problem.value);
        case ProblemKind::RepeatedKey:
            return "key " + Quoted(problem.value) + " given twice";
        case ProblemKind::NotKeyText:
            return "argument " + Quoted(problem.value) + " is not KEY=TEXT";
        case ProblemKind::UnknownColumn:
            return "unknown column " + Quoted(problem.value) + " in the header";
        case ProblemKind::RepeatedColumn:
            return "column " + Quoted(problem.value) + " given twice in the header";
        case ProblemKind::MalformedRow:
            return LinesText(problem.first_line, problem.last_line) + ": " + problem.detail;
        case ProblemKind::FieldCount:
            return LinesText(problem.first_line, problem.last_line) + ": " + problem.value +
                   " fields where the header has " + std::to_string(problem.expected);
        case ProblemKind::ConcreteGrade:
            return "concrete must be " + ConcreteGradeNameList() + " or a list position, not " + Quoted(problem.value);
        // These kinds share the calculation library's wording; if that has none, the body is empty
        // rather than an error.
        case ProblemKind::NotANumber:
        case ProblemKind::TooLarge:
        case ProblemKind::Negative:
        case ProblemKind::NotPositive:
        case ProblemKind::Environment:
            return CheckProblemText(problem).value_or(std::string());
        case ProblemKind::Section:
            return problem.detail;
    }
    // Reached only by a kind without a case above; the switch has no default, so compilers can
    // warn when a new kind is left out.
    return {};
}

}  // namespace

std::string ProblemText(const Problem& problem)
{
    std::string text = Body(problem);
    if (!problem.file.empty()) {
        // A beam file's problem names its line; a CSV row's lines are in its body.
        const bool lineInBody = problem.kind == ProblemKind::MalformedRow || problem.kind == ProblemKind::FieldCount;
        const std::string line =
            problem.first_line != 0 && !lineInBody ? ", line " + std::to_string(problem.first_line) : std::string();
        text = problem.file + line + ": " + text;
    }
    return text;
}

std::string ProblemText(const beamfile::BeamFileProblem& problem)
{
    return beamfile::EnglishText(problem);
}

std::string ProblemText(const study::SweepProblem& problem)
{
    return study::EnglishText(problem);
}

}  // namespace srcbeam::cli
