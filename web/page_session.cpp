/*
 * Answers the page's requests by turning JSON texts into the core's typed inputs, running the
 * core, and dumping the outcome as JSON. PageSession carries one beam from call to call: Calculate
 * writes the beam state, the run records and the two result parts, and Checks, ChangedSinceRuns
 * and Sheet only read them. A main run therefore has to come before the checks have lines or a
 * sheet can be built. The free functions work on their arguments and touch no session. The
 * failures each call expects are caught there and returned as an "error" member.
 */
#include "web/page_session.h"

#include <nlohmann/json.hpp>

#include "beamfile/beam_file.h"
#include "beamfile/file_texts_problem.h"
#include "calc/beam_case.h"
#include "calc/beam_record.h"
#include "calc/changed_inputs.h"
#include "calc/cover_placement.h"
#include "calc/decimal_separator.h"
#include "calc/design_checks.h"
#include "calc/errors.h"
#include "calc/materials.h"
#include "calc/problem_text.h"
#include "calc/serviceability.h"
#include "calc/title_block.h"
#include "sections/designation.h"
#include "sections/section_inputs.h"
#include "sheet/sheet_model.h"
#include "web/json_fields.h"
#include "web/printable_sheet.h"

namespace srcbeam::web {
namespace {

using nlohmann::json;

// With exceptions turned off, malformed text parses to a discarded value, which is not an object.
// It ends up as an empty object, just as an array or a bare number does, so the caller sees a
// request with no texts given.
json ParseObject(const std::string& text)
{
    json value = json::parse(text, nullptr, false);
    return value.is_object() ? value : json::object();
}

// The string members of an object, by table key.
template <typename Table, typename Set>
void ReadTexts(const json& object, const Table& table, Set set)
{
    // The table drives the loop, so keys it does not list are ignored. A member such as "h": 600,
    // a number rather than a text, is skipped as if it were missing.
    for (const auto& row : table) {
        const auto found = object.find(std::string(row.key));
        if (found != object.end() && found->is_string()) {
            set(row, found->template get<std::string>());
        }
    }
}

InputTexts ReadInputTexts(const json& object)
{
    InputTexts texts;
    ReadTexts(object, InputTable,
              [&](const InputInfo& info, std::string text) { texts.Set(info.input, std::move(text)); });
    return texts;
}

CheckTexts ReadCheckTexts(const json& object)
{
    CheckTexts texts;
    ReadTexts(object, CheckInputTable,
              [&](const CheckInputInfo& info, std::string text) { texts.Set(info.input, std::move(text)); });
    return texts;
}

// A result the record does not hold gets no member at all, so after a stopped run the page
// receives just what was recorded.
json ResultsObject(const ResultRecord& record)
{
    json results = json::object();
    for (const ResultInfo& info : ResultTable) {
        if (const auto& text = record.Text(info.result)) {
            results[std::string(info.key)] = *text;
        }
    }
    return results;
}

// Both branches are built as json because the conditional needs one common type; an absent text
// becomes null, not an empty string.
json Optional(const std::optional<std::string>& text)
{
    return text ? json(*text) : json(nullptr);
}

// The serviceability window reads its own three fields; the concrete grade
// it takes from the beam state, which the main window's run left.
class ServiceabilityInputs final : public InputSource {
public:
    ServiceabilityInputs(const InputTexts& texts, const TBeamState& state) : texts_(texts), state_(state) {}
    [[nodiscard]] std::string Text(Input input) const override { return texts_.Text(input); }
    // A grade typed since the main run has no effect here: the position stays the one in the state
    // until the main window runs again.
    [[nodiscard]] std::int32_t ConcreteGradePosition() const override { return state_.ConcreteGradeIndex; }

private:
    // These are references, so the texts and the state must outlive this object. Calculate passes
    // it as a temporary within a single call, where both do.
    const InputTexts& texts_;
    const TBeamState& state_;
};

// A beam file's texts as the page holds them, and back.
json BeamObject(const beamfile::BeamFile& file)
{
    json inputs = json::object();
    for (const InputInfo& info : InputTable) {
        if (const auto& text = file.inputs.Given(info.input)) {
            inputs[std::string(info.key)] = *text;
        }
    }
    json check = json::object();
    for (const CheckInputInfo& info : CheckInputTable) {
        if (const auto& text = file.check.Given(info.input)) {
            check[std::string(info.key)] = *text;
        }
    }
    json title = json::object();
    for (const TitleFieldInfo& info : TitleFieldTable) {
        // Inputs and check texts are asked whether they were given; a title field is asked for its
        // text alone, so an empty one is what counts as absent here.
        if (const std::string& text = file.title.Text(info.field); !text.empty()) {
            title[std::string(info.key)] = text;
        }
    }
    return {{"inputs", inputs}, {"check", check}, {"title", title}};
}

// The separator is only noted in the file, and the texts stay as typed; ConvertToSeparator is what
// rewrites them. The beam must be a JSON object, as ParseObject ensures, because value() throws on
// other types.
beamfile::BeamFile BeamOf(const json& beam, std::string_view separator)
{
    beamfile::BeamFile file;
    file.decimalSeparator = std::string(separator);
    file.inputs = ReadInputTexts(beam.value("inputs", json::object()));
    file.check = ReadCheckTexts(beam.value("check", json::object()));
    ReadTexts(beam.value("title", json::object()), TitleFieldTable,
              [&](const TitleFieldInfo& info, std::string text) { file.title.Set(info.field, std::move(text)); });
    return file;
}

// There is no default case, so a compiler can warn when a new state is added without a name;
// NoValue leaves the switch for the last return.
std::string_view StateName(CheckState state)
{
    switch (state) {
        case CheckState::Satisfied:
            return "satisfied";
        case CheckState::Exceeded:
            return "exceeded";
        case CheckState::NotApplicable:
            return "not-applicable";
        case CheckState::NoValue:
            break;
    }
    return "no-value";
}

}  // namespace

std::string TablesJson()
{
    json inputs = json::array();
    for (const InputInfo& info : InputTable) {
        // The JSON library turns a braced list of pairs into an object when each pair starts with
        // a string, so every row arrives with named members.
        inputs.push_back({{"key", info.key},
                          {"symbol", info.symbol},
                          {"window", info.window == Window::Main ? "main" : "crack"},
                          {"kind", info.kind == InputKind::Number          ? "number"
                                   : info.kind == InputKind::ConcreteGrade ? "concrete"
                                                                           : "steel"},
                          {"unit", info.unit},
                          {"start", info.defaultText},
                          {"caption", info.caption}});
    }
    json results = json::array();
    for (const ResultInfo& info : ResultTable) {
        results.push_back({{"key", info.key},
                           {"symbol", info.symbol},
                           {"window", info.window == Window::Main ? "main" : "crack"},
                           {"unit", info.unit},
                           {"caption", info.caption}});
    }
    json checkInputs = json::array();
    for (const CheckInputInfo& info : CheckInputTable) {
        checkInputs.push_back({{"key", info.key},
                               {"symbol", info.symbol},
                               {"unit", info.unit},
                               {"start", info.defaultText},
                               {"caption", info.caption}});
    }
    json checks = json::array();
    for (const CheckInfo& info : CheckTable) {
        checks.push_back({{"key", info.key},
                          {"caption", info.caption},
                          {"demand", info.demand_symbol},
                          {"capacity", info.capacity_symbol},
                          {"unit", info.unit}});
    }
    json title = json::array();
    for (const TitleFieldInfo& info : TitleFieldTable) {
        title.push_back({{"key", info.key}, {"caption", info.caption}});
    }
    // Sent in table order, so a name's place in this array is also the position
    // CompletedConcreteGrade returns for it.
    json concrete = json::array();
    for (const ConcreteGrade& grade : ConcreteGrades) {
        concrete.push_back(grade.name);
    }
    json environments = json::array();
    // The environments are listed by hand, so a new one reaches the page only when it is added
    // here too.
    for (const Environment environment :
         {Environment::One, Environment::TwoA, Environment::TwoB, Environment::ThreeA, Environment::ThreeB}) {
        environments.push_back(EnvironmentName(environment));
    }
    json sections = json::array();
    for (const sections::SteelSection& section : sections::SectionTable()) {
        sections.push_back({{"designation", section.designation}, {"mass", section.mass_text}});
    }
    return Dump({{"inputs", inputs},
                 {"sections", sections},
                 {"results", results},
                 {"checkInputs", checkInputs},
                 {"checks", checks},
                 {"title", title},
                 {"concreteGrades", concrete},
                 {"steelGrades", SteelGrades},
                 {"environments", environments},
                 {"fileSuffix", beamfile::FileSuffix},
                 {"largestFileSize", beamfile::LargestFileSize}});
}

std::string CompleteConcreteGrade(const std::string& text)
{
    const auto position = CompletedConcreteGrade(text);
    return position ? std::string(ConcreteGrades[static_cast<std::size_t>(*position)].name) : text;
}

std::string SectionInputsJson(const std::string& designation, const std::string& textsJson)
{
    InputTexts texts = ReadInputTexts(ParseObject(textsJson));
    try {
        // Has to run before the covers are placed below, since the placing must go by the new
        // section's sizes and not by those typed before. FindSection throws for an unknown
        // designation, and then no inputs are returned.
        sections::SetSectionInputs(texts, sections::FindSection(designation));
    } catch (const sections::SectionError& error) {
        // As a beam file's section is refused.
        return Dump({{"error", "型钢截面：" + error.Chinese()}});
    }
    json inputs = json::object();
    for (const Input input : sections::SectionInputs) {
        inputs[std::string(Describe(input).key)] = texts.Text(input);
    }
    // Covers left empty are placed as a study's point or a beam file places
    // them, so that the section fits the depth.
    const CoverPlacement placed = PlaceCovers(texts);
    // Only a cover that PlaceCovers filled in is returned. One that was already typed stays out of
    // the reply, so the page has nothing to overwrite it with.
    for (const auto& [input, set] : {std::pair{Input::TensionFlangeCover, placed.tension},
                                     std::pair{Input::CompressionFlangeCover, placed.compression}}) {
        if (set) {
            inputs[std::string(Describe(input).key)] = texts.Text(input);
        }
    }
    return Dump({{"inputs", inputs}});
}

// Runs one window on the session's beam and replaces what is kept of that window. Results go into
// a record as the run proceeds, so a run that throws still returns what it had written, beside the
// error. Any window name other than "crack" is taken as the main window.
std::string PageSession::Calculate(const std::string& window, const std::string& textsJson)
{
    InputTexts texts = ReadInputTexts(ParseObject(textsJson));
    ResultRecord written;
    std::optional<std::string> error;
    std::optional<Input> errorInput;
    // The grade field completes as the windows' grade box does; a text that
    // names no grade takes the first grade's values, as the box's default
    // row does, and the checks and the sheet say so.
    const std::string concrete = texts.Text(Input::ConcreteGrade);
    const auto grade = CompletedConcreteGrade(concrete);
    // The serviceability run takes its grade from the state, so it must leave this note alone. A
    // main run sets it afresh each time, and a recognised grade clears it.
    if (window != "crack") {
        unlistedGrade_ = grade ? std::nullopt : std::optional<std::string>(concrete);
    }
    // The run reads the completed name: for "c30 " it is given "C30".
    if (grade) {
        texts.Set(Input::ConcreteGrade, std::string(ConcreteGrades[static_cast<std::size_t>(*grade)].name));
    }
    try {
        if (window == "crack") {
            // The state goes in twice: as the state the run works on and, through
            // ServiceabilityInputs, as the source of the concrete grade.
            RecordServiceability(state_, ServiceabilityInputs(texts, state_), written, runs_.serviceability);
        } else {
            // Dropped before the capacity run rather than after it, so that the old record is gone
            // even when that run throws. Otherwise Sheet could pair a new section with the
            // serviceability run of the old one.
            runs_.serviceability.reset();
            RecordCapacity(state_, texts, written, runs_.capacity);
        }
    } catch (const Exception& failure) {
        error = ErrorBoxText(failure.Message());
        errorInput = failure.FailedInput();
        // The text it quotes is cut to its beginning, as every message of
        // the page quotes at most 64 characters: a file's field may be huge.
        if (const auto input = failure.FailedInput()) {
            const std::string text = texts.Text(*input);
            // Only the first occurrence is shortened, and a message that does not quote the text
            // stays whole. The test for an empty text matters because find() reports an empty text
            // at position 0, which would put the excerpt in front of the message.
            if (const auto at = error->find(text); !text.empty() && at != std::string::npos) {
                error->replace(at, text.size(), MessageExcerpt(text));
            }
        }
    }
    // A new section makes the serviceability results of the old one stale,
    // as a new run of the main window does in the desktop program.
    if (window == "crack") {
        serviceability_ = Part{written, error, errorInput};
        // Set even when the run stopped: the flag says that the window has run, and the error in
        // its part says how it ended.
        serviceabilityRun_ = true;
    } else {
        // Both parts change together, also after a capacity run that stopped, so Checks never
        // merges results of two sections.
        capacity_ = Part{written, error, errorInput};
        serviceability_ = Part{};
        serviceabilityRun_ = false;
    }
    return Dump({{"results", ResultsObject(written)}, {"error", Optional(error)}});
}

std::string PageSession::Checks(const std::string& checkTextsJson) const
{
    CheckSettings settings;
    try {
        // The check texts are read first, so a faulty one is reported even when nothing has been
        // calculated yet.
        settings = ReadCheckSettings(ReadCheckTexts(ParseObject(checkTextsJson)));
    } catch (const ProblemError& error) {
        const Problem& problem = error.problem();
        // The key is empty when the problem belongs to no single field.
        return Dump({{"error", ChineseText(problem)},
                     {"errorInput", problem.field ? std::string(KeyOf(*problem.field)) : std::string()}});
    }
    // Nothing to check before the main window has calculated: no lines, no
    // verdict on the zeros of an empty state.
    if (!runs_.capacity && !capacity_.error) {
        // The members are those of a full reply, left empty, so the page can read it in the same
        // way.
        return Dump({{"lines", json::array()}, {"verdict", ""}, {"conclusion", ""}});
    }
    // After a capacity run that stopped, nothing of the section can be
    // checked: which input stopped it, never a verdict on a half state.
    if (capacity_.error) {
        // The same two members as for a faulty check text, but here the key names a beam input and
        // not a check input.
        return Dump(
            {{"error", ChecksAfterStopText(*capacity_.error, capacity_.errorInput)},
             {"errorInput", capacity_.errorInput ? std::string(Describe(*capacity_.errorInput).key) : std::string()}});
    }
    // What the two windows show: the capacity run's results and the
    // serviceability run's since; the error of the serviceability run.
    BeamOutcome outcome;
    // The text and the number of a result are carried over together. After a new main run the
    // second part is empty and adds nothing.
    for (const Part* part : {&capacity_, &serviceability_}) {
        for (const ResultInfo& info : ResultTable) {
            if (const auto& text = part->results.Text(info.result)) {
                outcome.results.Publish(info.result, *text, part->results.Number(info.result));
            }
        }
    }
    // Only this error can be left here, as a capacity error has already returned above.
    outcome.error = serviceability_.error;
    const RunRecord* capacity = runs_.capacity ? &*runs_.capacity : nullptr;
    const CheckReport report =
        EvaluateChecks(settings, {outcome, serviceabilityRun_, state_.Span, SectionMisfitOf(state_, capacity)});
    json lines = json::array();
    for (const CheckLine& line : report.lines) {
        // A line without a ratio sends null, which the page can tell from a ratio of zero.
        lines.push_back({{"key", Describe(line.check).key},
                         {"ratio", line.ratio ? json(FormatRatio(*line.ratio)) : json(nullptr)},
                         {"state", StateName(line.state)},
                         {"reason", line.reason}});
    }
    json reply{{"lines", lines}, {"verdict", report.VerdictText()}, {"conclusion", report.Conclusion()}};
    // The member exists only when the last main run was given a text that names no grade.
    if (unlistedGrade_) {
        reply["note"] = UnlistedGradeNote(*unlistedGrade_);
    }
    return Dump(reply);
}

std::string PageSession::ChangedSinceRuns(const std::string& textsJson) const
{
    json changed = json::array();
    // The qualification is needed: inside this method the plain name finds the member function,
    // which hides the free function of the same name.
    for (const Input input : srcbeam::ChangedSinceRuns(runs_, ReadInputTexts(ParseObject(textsJson)))) {
        changed.push_back(Describe(input).caption);
    }
    // The second member turns false again with every main run, because Calculate resets that
    // record.
    return Dump({{"changed", changed}, {"serviceability", runs_.serviceability.has_value()}});
}

std::string PageSession::Sheet(const std::string& titleJson, const std::string& checkTextsJson) const
{
    // Everything on the sheet comes from the recorded runs, and the capacity record is
    // dereferenced below, so this return has to stay ahead of it.
    if (!runs_.capacity) {
        return Dump({{"error", SheetBeforeRunText}});
    }
    CheckSettings settings;
    try {
        settings = ReadCheckSettings(ReadCheckTexts(ParseObject(checkTextsJson)));
    } catch (const ProblemError& error) {
        return Dump({{"error", ChineseText(error.problem())}});
    }
    TitleBlock title;
    // Title texts are taken as they are. A title that is not a JSON object leaves the title block
    // unfilled and is no error.
    ReadTexts(ParseObject(titleJson), TitleFieldTable,
              [&](const TitleFieldInfo& info, std::string text) { title.Set(info.field, std::move(text)); });
    // A null pointer tells BuildSheet that there is no serviceability run for this section; the
    // capacity run is required and goes in directly.
    const sheet::SheetSource source{title, settings, state_, *runs_.capacity,
                                    runs_.serviceability ? &*runs_.serviceability : nullptr};
    return Dump({{"html", PrintableSheet(sheet::BuildSheet(source))}});
}

std::string RunBeamJson(const std::string& textsJson)
{
    // The calculations alone; the page asks for the checks on their own.
    BeamCase beam;
    // The case is local to this call, so running it leaves the page's session as it was.
    beam.inputs = ReadInputTexts(ParseObject(textsJson));
    const BeamOutcome outcome = RunValidatedCase(std::move(beam), CheckSettings{}, RecordDetail::Outcome).Outcome();
    // "errorInput" is present in each reply and is empty when the run finished or when no single
    // input stopped it.
    return Dump({{"results", ResultsObject(outcome.results)},
                 {"error", Optional(outcome.error)},
                 {"errorInput", outcome.error_input ? Describe(*outcome.error_input).key : ""}});
}

std::string ReadBeamFileJson(const std::string& content, const std::string& fileName)
{
    // The page reads at most one byte more than a beam file may hold, as
    // the command does, and refuses a file that fills it.
    if (content.size() > beamfile::LargestFileSize) {
        // The size is tested before any parsing. A file of exactly the largest size passes, and
        // one byte more is refused.
        beamfile::BeamFileProblem problem;
        problem.kind = beamfile::FileProblemKind::TooLarge;
        problem.file = fileName;
        return Dump({{"error", beamfile::ChineseText(problem)}});
    }
    beamfile::BeamFile file;
    try {
        file = beamfile::ParseBeamFile(content, fileName);
    } catch (const beamfile::BeamFileError& error) {
        return Dump({{"error", beamfile::ChineseText(error.problem())}});
    }
    // The files the command refuses, refused in the windows' words.
    if (const auto problem = beamfile::FileTextsProblem(file, fileName)) {
        return Dump({{"error", ChineseText(*problem)}});
    }
    // Comes last, so that FileTextsProblem sees the texts as the file holds them, in the separator
    // the file was written with. From here on the page can treat them like texts typed now.
    beamfile::ConvertToSeparator(file, DecimalSeparator());
    return Dump(BeamObject(file));
}

std::string ConvertSeparatorJson(const std::string& beamJson, const std::string& from, const std::string& to)
{
    // The texts pass through a BeamFile, so members the tables do not know are missing from the
    // reply. From "." to ",", a text "16.5" comes back as "16,5".
    beamfile::BeamFile file = BeamOf(ParseObject(beamJson), from);
    beamfile::ConvertToSeparator(file, to);
    return Dump(BeamObject(file));
}

std::string WriteBeamFileJson(const std::string& beamJson)
{
    try {
        // The current separator is recorded in the file along with the texts, which are written as
        // typed. Building and serialising both happen inside the try, so a refusal by
        // SerializeBeamFile becomes an error reply and no partial text is returned.
        return Dump({{"text", beamfile::SerializeBeamFile(BeamOf(ParseObject(beamJson), DecimalSeparator()))}});
    } catch (const beamfile::BeamFileError& error) {
        return Dump({{"error", beamfile::ChineseText(error.problem())}});
    }
}

}  // namespace srcbeam::web
