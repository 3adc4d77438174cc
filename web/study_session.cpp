/*
 * Runs a parametric study for the page, with JSON texts in and out. Start turns a request into a
 * sweep, check settings and input texts and builds the Study from them; RunNext calculates its
 * points in slices; Results turns what has run into a status line, CSV, table rows and chart data.
 * The Study is the session's only state. Until a Start succeeds it is absent, and then RunNext
 * returns 0 and Results an error object. RunStudyJson makes the three calls in turn, and
 * StudyChoicesJson lists what a request can vary.
 */
#include "web/study_session.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "calc/design_checks.h"
#include "calc/errors.h"
#include "calc/materials.h"
#include "calc/problem_text.h"
#include "sections/section_inputs.h"
#include "study/study.h"
#include "table/study_table.h"
#include "web/json_fields.h"
#include "web/study_chart_data.h"

namespace srcbeam::web {
namespace {

using nlohmann::json;

// A list's values, each trimmed, between the list separator of the current
// decimal separator.
std::vector<std::string> SplitList(std::string_view text)
{
    // Empty pieces are kept: with ";" as separator "400; 500;" gives "400", "500" and an empty
    // text, and an empty list text gives one empty value.
    const std::string_view separator = study::ListSeparator();
    std::vector<std::string> values;
    while (true) {
        const auto end = text.find(separator);
        values.push_back(Trimmed(text.substr(0, end)));
        // Must come before remove_prefix, as adding the separator's size to npos would wrap round.
        if (end == std::string_view::npos) {
            return values;
        }
        text.remove_prefix(end + separator.size());
    }
}

// The texts of both windows, as the study window reads them: an empty load
// field is a load not given, so the serviceability run follows only when
// one is typed. An input not sent takes its start text, as on the command
// line.
InputTexts BaseInputs(const json& object)
{
    InputTexts texts;
    for (const InputInfo& info : InputTable) {
        const auto found = object.find(std::string(info.key));
        // A value that is not a JSON string, such as a bare 600, is treated as not sent.
        if (found == object.end() || !found->is_string()) {
            continue;
        }
        const std::string text = found->get<std::string>();
        // Any other input's empty text is set as it is, in place of the start text.
        if (!(IsLoad(info.input) && text.empty())) {
            texts.Set(info.input, text);
        }
    }
    return texts;
}

CheckTexts BaseChecks(const json& object)
{
    // Unlike BaseInputs this sets each check input, with whatever Text gives for a key that was
    // not sent.
    CheckTexts texts;
    for (const CheckInputInfo& info : CheckInputTable) {
        texts.Set(info.input, Text(object, std::string(info.key).c_str()));
    }
    return texts;
}

study::Sweep SweepOf(const json& request)
{
    const std::string varied = Text(request, "varied");
    const std::string list = Trimmed(Text(request, "list"));
    // Tested before FindInput, because a section is studied from a list only: from, to and step
    // are not read for it.
    if (varied == sections::SectionKey) {
        return study::MakeSectionList(SplitList(list));
    }
    const auto input = FindInput(varied);
    if (!input) {
        // Raised as a SweepError so that Start answers it as it does a range or list that cannot
        // be studied.
        study::SweepProblem problem;
        problem.kind = study::SweepProblemKind::UnknownKey;
        problem.found = varied;
        throw study::SweepError(std::move(problem));
    }
    // The list was trimmed above, so one of blanks only counts as empty and the range is read.
    if (list.empty()) {
        return study::MakeRange(*input, Trimmed(Text(request, "from")), Trimmed(Text(request, "to")),
                                Trimmed(Text(request, "step")));
    }
    return study::MakeList(*input, SplitList(list));
}

// The table's cells, row by row, for the page to lay out.
class CellRows final : public table::RowWriter {
public:
    void Field(std::string_view text) override { row_.push_back(std::string(text)); }
    void EndRow() override
    {
        // A moved-from json is null, so row_ is made an array again; otherwise a row without
        // fields would be stored as null.
        rows_.push_back(std::move(row_));
        row_ = json::array();
    }
    json& Rows() { return rows_; }

private:
    json row_ = json::array();
    json rows_ = json::array();
};

std::string StatusOf(const study::Study& study, bool canceled)
{
    const std::size_t done = study.Points().size();
    // Only a cancelled study names the total: 3 points of 9 give "已取消：计算了 3 / 9 个点".
    std::string status = canceled ? "已取消：计算了 " + std::to_string(done) + " / " +
                                        std::to_string(study.Values().values.size()) + " 个点"
                                  : "计算了 " + std::to_string(done) + " 个点";
    const bool sections = study.Values().sections;
    // Without checks, or before a point has run, neither text is added, since "none passes" would
    // have nothing behind it.
    if (study.FirstSatisfied()) {
        status += (sections ? "；最轻的满足截面 " : "；最小满足值 ") + study::PassingValueText(study);
        if (const auto governing = study::GoverningCheck(study)) {
            status += "（" + std::string(Describe(*governing).caption) + "控制）";
        }
    } else if (study.HasChecks() && done > 0) {
        status += sections ? "；没有满足全部验算的截面" : "；没有满足全部验算的取值";
    }
    status += study::StudyNotes(study);
    return status;
}

json Choice(const InputInfo& info)
{
    std::string label(info.caption);
    if (!info.symbol.empty()) {
        label += " " + std::string(info.symbol);
    }
    if (!info.unit.empty()) {
        label += " (" + std::string(info.unit) + ")";
    }
    // The lists of the windows' combo boxes are the natural ranges.
    std::string from;
    std::string to;
    std::string step;
    std::string list;
    // An input that matches none of these cases keeps empty texts and starts with nothing filled
    // in. The bar counts start as 2 to 6 in steps of 1, which is five points.
    if (info.kind == InputKind::ConcreteGrade) {
        from = ConcreteGrades.front().name;
        to = ConcreteGrades.back().name;
        step = "1";
    } else if (info.input == Input::TopBarCount || info.input == Input::BottomBarCount) {
        from = "2";
        to = "6";
        step = "1";
    } else if (info.kind == InputKind::SteelGrade) {
        // Joined with the separator in use, so that SplitList can take the text apart again.
        list = std::string(SteelGrades[0]) + std::string(study::ListSeparator()) + std::string(SteelGrades[1]);
    }
    return {{"key", info.key}, {"label", label}, {"range", study::CanVaryAsRange(info.input)},
            {"from", from},    {"to", to},       {"step", step},
            {"list", list}};
}

}  // namespace

std::string StudyChoicesJson()
{
    json choices = json::array();
    for (const InputInfo& info : InputTable) {
        choices.push_back(Choice(info));
    }
    // The steel section as a whole, from the standard's table; a whole
    // series to start with.
    choices.push_back({{"key", sections::SectionKey},
                       {"label", "型钢截面（GB/T 11263 热轧H型钢）"},
                       {"range", false},
                       {"from", ""},
                       {"to", ""},
                       {"step", ""},
                       {"list", "HN"}});
    return Dump(choices);
}

std::string StudySession::Start(const std::string& requestJson)
{
    // Dropped first, so that after a failed Start Running is false and no earlier study answers in
    // its place.
    study_.reset();
    // Parsing without exceptions gives a discarded value for malformed text. That is no object, so
    // an empty one takes its place and SweepOf deals with the missing "varied".
    json request = json::parse(requestJson, nullptr, false);
    if (!request.is_object()) {
        request = json::object();
    }
    try {
        // The range first, as the study window reads it.
        study::Sweep sweep = SweepOf(request);
        const CheckSettings settings = ReadCheckSettings(BaseChecks(request.value("check", json::object())));
        // Built last: a problem in the sweep or the check texts throws before this and leaves the
        // session without a study.
        study_.emplace(BaseInputs(request.value("inputs", json::object())), settings, std::move(sweep));
    } catch (const study::SweepError& error) {
        return Dump({{"error", study::ChineseText(error.problem())}});
    } catch (const ProblemError& error) {
        return Dump({{"error", std::string(CheckTextsProblemLead) + ChineseText(error.problem())}});
    }
    return Dump({{"total", study_->Values().values.size()}});
}

std::size_t StudySession::RunNext(std::size_t count)
{
    if (study_) {
        study_->RunNext(count);
        // The running total and not the size of this slice: 10 points in slices of 4 give 4, 8,
        // 10.
        return study_->Points().size();
    }
    return 0;
}

std::string StudySession::Results(bool canceled) const
{
    if (!study_) {
        return Dump({{"error", "没有参数分析"}});
    }
    const study::Study& study = *study_;
    std::string csv;
    // The writer hands its bytes on to csv, which is read only after Finish.
    table::CsvWriter csvWriter([&csv](std::string_view bytes) { csv += bytes; });
    const bool failed = table::WriteStudyTable(study, csvWriter);
    csvWriter.Finish();
    // The same table is written a second time as cells, so the page's rows and the CSV come from
    // one source.
    CellRows cells;
    (void)table::WriteStudyTable(study, cells);
    json& rows = cells.Rows();
    json header = rows.empty() ? json::array() : rows.front();
    // The header is taken off so that the passing row's index, which counts points from 0, fits
    // the rows.
    if (!rows.empty()) {
        rows.erase(rows.begin());
    }
    // A cancel that comes after the last point is not reported as one.
    return Dump({{"status", StatusOf(study, canceled && !study.Finished())},
                 {"csv", csv},
                 {"header", header},
                 {"rows", rows},
                 {"failed", failed},
                 {"passingRow", study.FirstSatisfied() ? json(*study.FirstSatisfied()) : json(nullptr)},
                 {"chart", StudyChartData(study)}});
}

std::string RunStudyJson(const std::string& requestJson)
{
    StudySession session;
    const std::string started = session.Start(requestJson);
    // Start returns text in both cases, so Running tells an error from a total.
    if (!session.Running()) {
        return started;
    }
    // One call is enough as long as no sweep holds more than MaxPoints values.
    session.RunNext(study::MaxPoints);
    return session.Results(false);
}

}  // namespace srcbeam::web
