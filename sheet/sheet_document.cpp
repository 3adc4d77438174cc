/*
 * Chains SourceOf, BuildSheet and RenderHtml, behind a guard for records without a capacity run.
 */
#include "sheet/sheet_document.h"

#include "sheet/sheet_html.h"
#include "sheet/sheet_model.h"

namespace srcbeam::sheet {

std::string SheetHtml(const BeamRecord& record)
{
    if (!record.runs.capacity) {
        return {};
    }
    return RenderHtml(BuildSheet(SourceOf(record)));
}

}  // namespace srcbeam::sheet
