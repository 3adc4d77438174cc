/*
 * Writes the rows of a design search as a table through a RowWriter. The heading and the rows are
 * built by separate loops that must agree: both use the same columns, the same test for a searched
 * section and the same order of the result and check tables. A value that is missing still writes
 * an empty field, so later fields stay under their headings.
 */
#include "table/design_table.h"

#include <algorithm>

#include "calc/numeric_field.h"
#include "sections/section_inputs.h"

namespace srcbeam::table {
namespace {

// Writes one field whatever happens. A line of the check without a ratio is passed over, and if
// none has one the field is empty.
void WriteRatio(const CheckReport& report, Check check, RowWriter& writer)
{
    for (const CheckLine& line : report.lines) {
        if (line.check == check && line.ratio) {
            writer.RatioField(FormatRatio(*line.ratio), *line.ratio);
            return;
        }
    }
    writer.Field("");
}

}  // namespace

std::vector<Input> DesignInputColumns(const study::DesignSpace& space)
{
    const bool sections = space.SearchesSections();
    std::vector<Input> columns;
    for (const InputInfo& info : InputTable) {
        const bool setBySection = std::find(sections::SectionInputs.begin(), sections::SectionInputs.end(),
                                            info.input) != sections::SectionInputs.end();
        // The section's designation stands for the dimensions it sets, so they get no columns of
        // their own.
        if (sections && setBySection) {
            continue;
        }
        // An input gets a column when it is fixed in the base or varied by the search, in the
        // order of InputTable.
        if (space.Base().Has(info.input) || space.Varies(info.input)) {
            columns.push_back(info.input);
        }
    }
    return columns;
}

void WriteDesignTable(const study::DesignSpace& space, const std::vector<study::DesignRow>& rows, RowWriter& writer)
{
    const bool sections = space.SearchesSections();
    const std::vector<Input> columns = DesignInputColumns(space);
    if (sections) {
        writer.Field(sections::SectionKey);
    }
    for (const Input input : columns) {
        writer.Field(Describe(input).key);
    }
    for (const ResultInfo& info : ResultTable) {
        writer.Field(info.key);
    }
    writer.Field("error");
    writer.Field("error-input");
    for (const CheckInfo& info : CheckTable) {
        writer.Field(info.key);
    }
    writer.Field("verdict");
    writer.Field("cost");
    writer.Field("steel-mass");
    writer.EndRow();

    for (const study::DesignRow& row : rows) {
        const BeamRecord& record = row.record;
        if (sections) {
            // The row's rank index leads back to the section. It is dereferenced untested, so it
            // must belong to this same space.
            writer.Field(space.SearchedSection(row.rank.index)->designation);
        }
        for (const Input input : columns) {
            writer.Field(record.beam.inputs.Text(input));
        }
        const BeamOutcome outcome = record.Outcome();
        for (const ResultInfo& info : ResultTable) {
            const std::optional<std::string>& text = outcome.results.Text(info.result);
            const std::optional<double> number = outcome.results.Number(info.result);
            // A number field needs both the text and the number; with only one of them the text,
            // or nothing, goes out as a plain field.
            if (text && number) {
                writer.NumberField(*text, *number);
            } else {
                writer.Field(text.value_or(""));
            }
        }
        writer.Field(outcome.error.value_or(""));
        writer.Field(outcome.error_input ? Describe(*outcome.error_input).key : "");
        // Goes by CheckTable and not by the order of the report's lines, so that each ratio lands
        // under its own heading.
        for (const CheckInfo& info : CheckTable) {
            WriteRatio(record.checks, info.check, writer);
        }
        writer.VerdictField(record.checks.VerdictLine(), record.checks.verdict);
        writer.NumberField(ShortestText(row.rank.cost), row.rank.cost);
        writer.NumberField(ShortestText(row.rank.steel_mass), row.rank.steel_mass);
        writer.EndRow();
    }
}

}  // namespace srcbeam::table
