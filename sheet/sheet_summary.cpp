/*
 * Builds the tables and paragraphs that frame the calculation from values already computed; apart
 * from looking for section misfits it only formats. A missing value is turned into words or a dash
 * that tell why it is absent, so a cell for an absent result is not left blank. SummarySection
 * appends its blocks in reading order: results, checks, aborted runs, misfits, conclusion and
 * method.
 */
#include "calc/method_statement.h"
#include "calc/numeric_field.h"
#include "calc/section_fit.h"
#include "sheet/sheet_sections.h"

namespace srcbeam::sheet {
namespace {

std::string Optional(std::optional<double> value)
{
    return value ? Rounded(*value) : "—";
}

// There is no default case: NoValue breaks out of the switch to the last line, the only text that
// uses the line's reason.
std::string StateText(const CheckLine& line)
{
    switch (line.state) {
        case CheckState::Satisfied:
            return "满足";
        case CheckState::Exceeded:
            return "不满足";
        case CheckState::NotApplicable:
            return "不适用";
        case CheckState::NoValue:
            break;
    }
    return "无法验算（" + line.reason + "）";
}

}  // namespace

// The table has rows but no header. An empty date is replaced by today's, so the same title block
// can give a different table on another day; the dates of the two lower signature rows stay blank.
Table TitleBlockTable(const TitleBlock& title, const std::string& program)
{
    std::string date = title.Text(TitleField::Date);
    if (date.empty()) {
        date = TodayIsoDate();
    }
    const auto caption = [](TitleField field) { return std::string(Describe(field).caption); };
    Table table;
    table.rows = {
        {caption(TitleField::Project), title.Text(TitleField::Project), caption(TitleField::Member),
         title.Text(TitleField::Member)},
        {"计算", title.Text(TitleField::Engineer), "日期", date},
        {"校对", "", "日期", ""},
        {"审核", "", "日期", ""},
        {"版次", "", "计算程序", program},
    };
    return table;
}

std::string PageHeader(const TitleBlock& title)
{
    std::string header = "型钢混凝土梁计算书";
    // An empty field is left out together with its caption, so with neither filled in the header
    // is the sheet's title alone.
    for (const TitleField field : {TitleField::Project, TitleField::Member}) {
        if (!title.Text(field).empty()) {
            header += "　" + std::string(Describe(field).caption) + "：" + title.Text(field);
        }
    }
    return header;
}

// The capacity run is always part of the source, while source.serviceability may be null when that
// calculation was not made. Each use of the pointer must allow for that.
Section SummarySection(const SheetSource& source, const BeamOutcome& outcome, const CheckReport& report)
{
    Section section{"1 计算结果汇总", {}};
    Table results{{"计算结果", "符号", "程序结果（与程序窗口一致）", "单位"}, {}};
    for (const ResultInfo& info : ResultTable) {
        const bool serviceability = info.window == Window::Crack;
        std::string text = outcome.results.Text(info.result).value_or("");
        if (text.empty()) {
            // An absent result has two causes. For a Crack window result with no serviceability
            // run it was not calculated; in every other case the calculation stopped before
            // reaching it.
            text = serviceability && source.serviceability == nullptr ? "未计算" : "—（计算中止）";
        }
        results.rows.push_back(
            {std::string(info.caption), std::string(info.symbol), std::move(text), SheetUnit(info.unit)});
    }
    section.blocks.emplace_back(std::move(results));

    if (report.lines.empty()) {
        section.blocks.emplace_back(Paragraph{"未给出设计内力，也未进行正常使用验算，无验算项。"});
    } else {
        Table checks{{"验算项目", "作用效应", "抗力或限值", "比值", "结论"}, {}};
        for (const CheckLine& line : report.lines) {
            const CheckInfo& info = Describe(line.check);
            const std::string unit = " " + SheetUnit(info.unit);
            // A missing demand or capacity still prints its symbol and unit around a dash, and the
            // ratio gets a dash of its own.
            checks.rows.push_back({std::string(info.caption),
                                   std::string(info.demand_symbol) + " = " + Optional(line.demand) + unit,
                                   std::string(info.capacity_symbol) + " = " + Optional(line.capacity) + unit,
                                   line.ratio ? SheetRatio(*line.ratio) : "—", StateText(line)});
        }
        section.blocks.emplace_back(std::move(checks));
    }
    // The first address is never null; the test is for the second. Both errors are reported when
    // both runs stopped, capacity first.
    for (const RunRecord* run : {&source.capacity, source.serviceability}) {
        if (run != nullptr && run->error) {
            section.blocks.emplace_back(Paragraph{"计算中止：" + *run->error});
        }
    }
    // Misfits are looked for only when StoredWholeSection accepts the capacity run. They are
    // joined by "；" into one paragraph, which is added only if at least one was found.
    if (StoredWholeSection(source.capacity)) {
        std::string misfits;
        for (const SectionMisfit& misfit : FindMisfits(GeometryOf(source.state))) {
            misfits += (misfits.empty() ? "" : "；") + MisfitChinese(misfit);
        }
        if (!misfits.empty()) {
            section.blocks.emplace_back(
                Paragraph{"截面不能成立（" + misfits + "），本计算书对其不作验算结论；五项结果仅为按公式计算的数值。"});
        }
    }
    section.blocks.emplace_back(Paragraph{report.Conclusion(), true});
    section.blocks.emplace_back(Paragraph{std::string(MethodPointer)});
    return section;
}

Table DesignInputTable(const CheckSettings& checks)
{
    Table table{{"项目", "符号", "数值", "单位"}, {}};
    // An action that was not given keeps its row and says that it is not checked, so the table has
    // the same three rows for any input.
    const auto action = [&](CheckInput input, const std::optional<double>& value) {
        const CheckInputInfo& info = Describe(input);
        table.rows.push_back({std::string(info.caption), std::string(info.symbol),
                              value ? FormatResultField(*value) : "未给出（不验算）", SheetUnit(info.unit)});
    };
    action(CheckInput::DesignMoment, checks.design_moment);
    action(CheckInput::DesignShear, checks.design_shear);
    table.rows.push_back(
        {std::string(Describe(CheckInput::Environment).caption), "",
         std::string(EnvironmentName(checks.environment)) + "类" + (checks.environment_given ? "" : "（默认）"), ""});
    return table;
}

}  // namespace srcbeam::sheet
