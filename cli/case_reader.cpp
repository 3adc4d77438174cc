#include "cli/case_reader.h"

#include <algorithm>

namespace srcbeam::cli {

std::vector<CaseField> ReadHeader(const std::vector<std::string>& names)
{
    std::vector<CaseField> columns;
    for (const std::string& name : names) {
        const auto field = FindCaseField(name);
        Problem problem;
        problem.value = name;
        if (!field) {
            problem.kind = ProblemKind::UnknownColumn;
            throw ProblemError(std::move(problem));
        }
        if (std::find(columns.begin(), columns.end(), *field) != columns.end()) {
            problem.kind = ProblemKind::RepeatedColumn;
            throw ProblemError(std::move(problem));
        }
        columns.push_back(*field);
    }
    return columns;
}

std::variant<BeamCase, Problem> ReadRow(const std::vector<CaseField>& columns, CsvRecord& record,
                                        const BeamCase& defaults)
{
    Problem problem;
    problem.first_line = record.first_line;
    problem.last_line = record.last_line;
    if (!record.problem.empty()) {
        problem.kind = ProblemKind::MalformedRow;
        problem.detail = std::string(record.problem);
        return problem;
    }
    if (record.fields.size() != columns.size()) {
        problem.kind = ProblemKind::FieldCount;
        problem.value = std::to_string(record.fields.size());
        problem.expected = columns.size();
        return problem;
    }
    BeamCase beam = defaults;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        beam.SetByKey(columns[i], std::move(record.fields[i]));
    }
    return beam;
}

}  // namespace srcbeam::cli
