/*
 * Runs the design search for the web page as a resumable session that takes and returns JSON.
 * Start checks the request and sets up a Search, RunNext advances through the numbered candidates,
 * and Results turns the tally into table, CSV and chart once the last candidate is done. Position,
 * tally and chart all live in that Search, so a run can be split over many calls. After a refused
 * Start or a Cancel there is no search, and Results answers with an error.
 */
#include "web/design_session.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <utility>

#include "calc/beam_case.h"
#include "calc/numeric_field.h"
#include "calc/problem_text.h"
#include "sections/designation.h"
#include "sections/section_inputs.h"
#include "study/design_fields.h"
#include "study/design_text.h"
#include "study/sweep.h"
#include "table/csv_writer.h"
#include "table/design_table.h"
#include "web/json_fields.h"

namespace srcbeam::web {
namespace {

using nlohmann::json;

// Candidates run between two looks at the clock, as the window runs them.
constexpr std::uint64_t SliceCandidates = 256;
// The window's spin box allows as many.
constexpr std::size_t MaxBest = 1000;

// As the window reads its check fields: an empty text, or the class every
// beam has when none is given, is no text, as the command takes it.
CheckTexts ChecksOf(const json& object)
{
    CheckTexts texts;
    for (const CheckInputInfo& info : CheckInputTable) {
        const std::string text = Trimmed(Text(object, info.key));
        // Only the environment class is compared with its default; another check input that equals
        // its default text is still set.
        const bool defaultClass = info.input == CheckInput::Environment && text == info.defaultText;
        if (!text.empty() && !defaultClass) {
            texts.Set(info.input, text);
        }
    }
    return texts;
}

// The field is the request key the error belongs to, and stays empty when the caller can name
// none.
json Error(std::string text, std::string_view field = {})
{
    return {{"error", std::move(text)}, {"field", field}};
}

}  // namespace

// Candidates below next are already in the tally and the chart; next itself is the first one still
// to run. The check texts are kept beside the settings read from them because Results sends them
// back to the page.
struct DesignSession::Search {
    study::DesignSpace space;
    study::DesignSettings settings;
    CheckTexts checks;
    study::DesignTally tally;
    study::DesignChart chart;
    std::uint64_t next = 0;
};

// Defined here, where Search is a complete type, because destroying the owned search needs its
// definition.
DesignSession::DesignSession() = default;
DesignSession::~DesignSession() = default;

// False for a finished search and also for none at all, so Results has to test search_ as well.
bool DesignSession::Running() const noexcept
{
    return search_ && search_->next < search_->space.Count();
}

std::string DesignChoicesJson()
{
    // The start values are read off default-constructed prices and settings, so the page needs no
    // copy of its own.
    const study::Prices defaults;
    json prices = json::array();
    for (const auto& [key, price] :
         {std::pair{study::ConcretePriceKey, defaults.concrete}, std::pair{study::SteelPriceKey, defaults.steel},
          std::pair{study::RebarPriceKey, defaults.rebar}}) {
        prices.push_back({{"key", key}, {"start", ShortestText(price)}});
    }
    return Dump({{"statement", study::DesignStatement},
                 {"listSeparator", study::ListSeparator()},
                 {"prices", prices},
                 {"best", study::DesignSettings{}.best},
                 {"maxBest", MaxBest}});
}

std::string DesignSession::Start(const std::string& requestJson)
{
    // The old search goes first, so that a refused request cannot leave earlier results to be
    // taken for its own.
    search_.reset();
    // With exceptions turned off, broken JSON parses to a discarded value. Like anything else that
    // is not an object it becomes an empty object, and the checks below then treat it as a request
    // with nothing filled in.
    json request = json::parse(requestJson, nullptr, false);
    if (!request.is_object()) {
        request = json::object();
    }
    const json inputs = request.value("inputs", json::object());
    study::DesignFields fields;
    fields.section = Text(request, sections::SectionKey);
    for (const InputInfo& info : InputTable) {
        fields.inputs[Index(info.input)] = Text(inputs, info.key);
    }
    study::SplitDesignFields split;
    try {
        split = study::SplitFields(fields);
    } catch (const sections::SectionError& error) {
        return Dump(Error(error.Chinese(), sections::SectionKey));
    } catch (const study::SweepError& error) {
        return Dump(Error(study::ChineseText(error.problem())));
    }

    const CheckTexts checks = ChecksOf(request.value("check", json::object()));
    BeamCase beam;
    beam.inputs = split.base;
    beam.checks = checks;
    // The checks run in a fixed order and the first problem ends Start: section and ranges, the
    // base beam, the prices, then the space as a whole.
    if (auto problem = ValidateCase(beam).problem) {
        return Dump(Error(ChineseText(*problem)));
    }
    study::DesignSettings settings;
    settings.checks = ReadCheckSettings(checks);
    const json best = request.value("best", json());
    if (best.is_number_integer()) {
        // A count of 0 becomes 1 and 5000 becomes 1000. A missing count, or one that is not an
        // integer such as 2.5, keeps the default.
        settings.best = static_cast<std::size_t>(std::clamp<std::int64_t>(best.get<std::int64_t>(), 1, MaxBest));
    }
    const json prices = request.value("prices", json::object());
    // The pointers let one loop fill the three prices in settings; an unreadable price is reported
    // under its own key.
    for (const auto& [key, price] : {std::pair{study::ConcretePriceKey, &settings.prices.concrete},
                                     std::pair{study::SteelPriceKey, &settings.prices.steel},
                                     std::pair{study::RebarPriceKey, &settings.prices.rebar}}) {
        const std::string text = Text(prices, key);
        const auto read = study::ReadPrice(Trimmed(text));
        if (!read) {
            return Dump(Error(study::PriceProblemChinese(text), key));
        }
        *price = *read;
    }
    try {
        // This moves the base and the axes out of split, so nothing after it may read them. The
        // base beam checked above holds its own copy.
        study::DesignSpace space(std::move(split.base), std::move(split.axes));
        if (!study::ChecksSomething(settings.checks, space)) {
            return Dump(Error(std::string(study::NothingToCheckChinese)));
        }
        search_ = std::make_unique<Search>(Search{std::move(space), settings, checks, {}, {}, 0});
    } catch (const study::SweepError& error) {
        return Dump(Error(study::ChineseText(error.problem())));
    }
    const std::uint64_t total = search_->space.Count();
    return Dump({{"total", total}, {"status", study::SearchingChinese(total)}});
}

std::uint64_t DesignSession::RunNext(std::uint64_t count)
{
    if (!search_) {
        return 0;
    }
    Search& search = *search_;
    // A count that reaches past the end is cut to it. With 1000 candidates, next at 512 and a
    // count of 600, last is 1000, and the loop runs 512 to 767 and then 768 to 999.
    const std::uint64_t last = std::min(search.space.Count(), search.next + count);
    while (search.next < last) {
        const std::uint64_t end = std::min(last, search.next + SliceCandidates);
        study::SearchRangeCharted(search.space, search.settings, search.next, end, search.tally, search.chart);
        // Moved on only after the slice is in the tally, so that no candidate is skipped or
        // counted twice.
        search.next = end;
    }
    // The position reached since Start, not the number run by this call.
    return search.next;
}

std::string DesignSession::Cancel()
{
    if (!search_) {
        return Dump({{"status", ""}});
    }
    // The text needs the position and the total, so it is made before the search is dropped.
    const std::string status = study::CanceledChinese(search_->next, search_->space.Count());
    search_.reset();
    return Dump({{"status", status}});
}

namespace {

json ChartJson(const study::DesignChart& chart)
{
    json points = {{"x", json::array()}, {"y", json::array()}};
    json cheapest = {{"x", json::array()}, {"y", json::array()}};
    json range = nullptr;
    // With no cheapest cost at any depth both series stay empty and the range stays null. The
    // begin and rbegin calls below rely on this test.
    if (!chart.cheapest_by_depth.empty()) {
        double low = chart.cheapest_by_depth.begin()->second;
        // Starting from a cheapest cost gives both limits a value before either loop has run.
        double high = low;
        for (const study::ChartPoint& point : chart.points) {
            points["x"].push_back(point.depth);
            points["y"].push_back(point.cost);
            high = std::max(high, point.cost);
        }
        for (const auto& [depth, cost] : chart.cheapest_by_depth) {
            cheapest["x"].push_back(depth);
            cheapest["y"].push_back(cost);
            low = std::min(low, cost);
        }
        // As the window's axes: a margin of a twentieth either side.
        const double first = chart.cheapest_by_depth.begin()->first;
        const double last = chart.cheapest_by_depth.rbegin()->first;
        // Depths from 400 to 800 give a margin of 20 and an axis from 380 to 820. A single depth
        // would give no width at all, so it takes a fixed 50 either side; equal costs likewise
        // take 10.
        const double margin = first == last ? 50.0 : (last - first) / 20;
        const double costMargin = high == low ? 10.0 : (high - low) / 20;
        range = {{"x", {first - margin, last + margin}}, {"y", {low - costMargin, high + costMargin}}};
    }
    return {{"xTitle", study::DepthAxisTitle},
            {"yTitle", study::CostCaption},
            {"passingName", study::PassingSeriesName},
            {"cheapestName", study::CheapestSeriesName},
            {"points", points},
            {"cheapest", cheapest},
            {"range", range}};
}

}  // namespace

std::string DesignSession::Results() const
{
    // A search still under way is refused too, since its tally covers only the candidates run so
    // far.
    if (!search_ || Running()) {
        return Dump(Error("没有完成的选型设计"));
    }
    const Search& search = *search_;
    const std::vector<study::DesignRow> rows = study::BestRows(search.space, search.settings, search.tally);
    std::string csv;
    table::CsvWriter writer([&csv](std::string_view bytes) { csv += bytes; });
    table::WriteDesignTable(search.space, rows, writer);
    writer.Finish();

    // The order here has to match the cells below: the rank, one column for each varied input, the
    // cost, the steel mass.
    json header = json::array({study::RankCaption});
    for (const study::Sweep& axis : search.space.Axes()) {
        header.push_back(study::VariedCaption(axis));
    }
    header.push_back(study::CostCaption);
    header.push_back(study::SteelMassCaption);
    // These four arrays run in parallel: entry i of each belongs to the same row, so every pass of
    // the loop has to add to all of them.
    json cells = json::array();
    json inputs = json::array();
    json loads = json::array();
    json chosen = json::array();
    for (std::size_t row = 0; row < rows.size(); ++row) {
        // The rank is the row's place counted from 1; the other cells come ready in order from
        // CandidateCells.
        json line = json::array({std::to_string(row + 1)});
        for (std::string& text : study::CandidateCells(search.space, rows[row])) {
            line.push_back(std::move(text));
        }
        cells.push_back(std::move(line));
        // The texts the run took: an input not given, its start text.
        const InputTexts& texts = rows[row].record.beam.inputs;
        json fields = json::object();
        for (const InputInfo& info : InputTable) {
            fields[std::string(info.key)] = texts.Text(info.input);
        }
        inputs.push_back(std::move(fields));
        loads.push_back(texts.HasLoad());
        chosen.push_back(study::ChosenChinese(row + 1, search.space, rows[row].rank.index, texts.HasLoad()));
    }
    json check = json::object();
    for (const CheckInputInfo& info : CheckInputTable) {
        // Puts back the default texts that ChecksOf left out, so the page gets a text for every
        // check input.
        check[std::string(info.key)] = search.checks.Given(info.input).value_or(std::string(info.defaultText));
    }
    return Dump({{"status", study::FinishedChinese(search.space, search.tally, rows, search.chart.points.size())},
                 {"csv", csv},
                 {"header", header},
                 {"rows", cells},
                 {"inputs", inputs},
                 {"loads", loads},
                 {"chosen", chosen},
                 {"check", check},
                 {"chart", ChartJson(search.chart)}});
}

}  // namespace srcbeam::web
