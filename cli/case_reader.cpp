/*
 * Turns CSV headers and rows into beam cases. ReadHeader maps each cell to a column and throws on
 * the first bad one; ReadRow then pairs those columns with a record's fields by index, so it needs
 * the vector ReadHeader returned for the same table. The row problems found here are returned
 * rather than thrown, which leaves the caller free to go on with the next row.
 */
#include "cli/case_reader.h"

#include <algorithm>

#include "cli/section_key.h"
#include "sections/section_inputs.h"

namespace srcbeam::cli {

namespace {

// A header cell as a key: without the blanks around it and in lower case, as
// a spreadsheet's header may have them. Keys are ASCII.
std::string KeyOfHeaderCell(std::string_view cell)
{
    const std::size_t start = std::min(cell.find_first_not_of(" \t"), cell.size());
    // For an all-blank cell find_last_not_of gives npos, which wraps to 0 here while start is the
    // cell's size, so the end > start test yields an empty key. The cell " Hs" has start 1 and end
    // 3 and becomes "hs".
    const std::size_t end = cell.find_last_not_of(" \t") + 1;
    std::string key(cell.substr(start, end > start ? end - start : 0));
    std::transform(key.begin(), key.end(), key.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return key;
}

}  // namespace

std::vector<CaseColumn> ReadHeader(const std::vector<std::string_view>& cells)
{
    std::vector<CaseColumn> columns;
    for (const std::string_view cell : cells) {
        const std::string name = KeyOfHeaderCell(cell);
        Problem problem;
        problem.value = std::string(cell);
        std::optional<CaseColumn> column;
        if (name == sections::SectionKey) {
            column = SectionColumn{};
        } else if (const auto field = FindCaseField(name)) {
            column = *field;
        } else {
            problem.kind = ProblemKind::UnknownColumn;
            throw ProblemError(std::move(problem));
        }
        // Columns are compared after trimming and lower-casing, so "h" and " H" count as the same
        // one.
        if (std::find(columns.begin(), columns.end(), *column) != columns.end()) {
            problem.kind = ProblemKind::RepeatedColumn;
            throw ProblemError(std::move(problem));
        }
        columns.push_back(*column);
    }
    // This waits until the loop is done because a clashing column may stand on either side of the
    // section column.
    if (std::find(columns.begin(), columns.end(), CaseColumn(SectionColumn{})) != columns.end()) {
        std::vector<Input> inputs;
        for (const CaseColumn& column : columns) {
            if (const auto* field = std::get_if<CaseField>(&column)) {
                if (const auto* input = std::get_if<Input>(field)) {
                    inputs.push_back(*input);
                }
            }
        }
        CheckSectionColumn(inputs);
    }
    return columns;
}

std::optional<Problem> ReadRow(const std::vector<CaseColumn>& columns, const CsvRecord& record,
                               const BeamCase& defaults, BeamCase& beam)
{
    Problem problem;
    problem.first_line = record.first_line;
    problem.last_line = record.last_line;
    if (!record.problem.empty()) {
        problem.kind = ProblemKind::MalformedRow;
        problem.detail = std::string(record.problem);
        return problem;
    }
    // The loop below indexes both vectors with one counter, so their sizes must agree; three
    // fields under four columns report value "3" and expected 4.
    if (record.fields.size() != columns.size()) {
        problem.kind = ProblemKind::FieldCount;
        problem.value = std::to_string(record.fields.size());
        problem.expected = columns.size();
        return problem;
    }
    beam = defaults;
    std::optional<Problem> found;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (const auto* field = std::get_if<CaseField>(&columns[i])) {
            beam.SetByKey(*field, record.fields[i]);
        } else if (auto reason = ExpandSectionCell(beam.inputs, record.fields[i]); reason && !found) {
            // The copy brings the row's line numbers along; the loop then goes on, so later
            // columns still reach the case.
            Problem section = problem;
            section.kind = ProblemKind::Section;
            section.value = std::string(record.fields[i]);
            section.detail = std::move(*reason);
            found = std::move(section);
        }
    }
    return found;
}

}  // namespace srcbeam::cli
