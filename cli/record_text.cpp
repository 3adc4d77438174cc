/*
 * Reads a finished record and words its failure for output. A problem that kept the case from
 * running comes before a stopped run, in the error text and in the key alike, so both describe the
 * same failure. Nothing here changes the record.
 */
#include "cli/record_text.h"

#include "cli/csv_reader.h"
#include "cli/message_text.h"
#include "cli/problem_text.h"
#include "sections/section_inputs.h"

namespace srcbeam::cli {

std::optional<std::string> ErrorText(const BeamRecord& record)
{
    if (record.problem) {
        return ProblemText(*record.problem);
    }
    const RunRecord* stopped = record.runs.Stopped();
    if (stopped == nullptr) {
        return std::nullopt;
    }
    // Only an error tied to an input can quote field text, so only that one goes through
    // ReadableError; others are returned as they are.
    if (stopped->error_input) {
        // The text given, not a copy of it: it may be a whole long cell.
        const std::optional<std::string>& given = record.beam.inputs.Given(*stopped->error_input);
        if (given) {
            return ReadableError(*stopped->error, *given);
        }
        return ReadableError(*stopped->error, record.beam.inputs.Text(*stopped->error_input));
    }
    return stopped->error;
}

std::string RowErrorText(const BeamRecord& record, std::size_t firstLine, std::size_t lastLine)
{
    std::optional<std::string> error = ErrorText(record);
    if (!error || error->empty()) {
        return {};
    }
    // These two kinds already start with their lines in ProblemText; adding the prefix would name
    // them twice.
    const bool linesInProblem = record.problem && (record.problem->kind == ProblemKind::MalformedRow ||
                                                   record.problem->kind == ProblemKind::FieldCount);
    return linesInProblem ? std::move(*error) : LinesText(firstLine, lastLine) + ": " + *error;
}

std::string_view ErrorKey(const BeamRecord& record)
{
    // Tested before the field, so a section problem answers with the section key whether or not it
    // names a field.
    if (record.problem && record.problem->kind == ProblemKind::Section) {
        return sections::SectionKey;
    }
    if (record.problem) {
        return record.problem->field ? KeyOf(*record.problem->field) : std::string_view();
    }
    const RunRecord* stopped = record.runs.Stopped();
    if (stopped != nullptr && stopped->error_input) {
        return Describe(*stopped->error_input).key;
    }
    return {};
}

// A line for the same check without a ratio is passed over, and the first one that has a ratio is
// used.
std::string RatioText(const CheckReport& report, Check check)
{
    for (const CheckLine& line : report.lines) {
        if (line.check == check && line.ratio) {
            return FormatRatio(*line.ratio);
        }
    }
    return {};
}

}  // namespace srcbeam::cli
