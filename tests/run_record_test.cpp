// The record a calculation leaves through its observer.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "calc/beam_record.h"
#include "calc/capacity.h"
#include "tests/calc_fixture.h"

namespace srcbeam {
namespace {

// Sets the inputs alone and leaves the checks at their defaults. RunCase without a detail argument
// keeps the reads, stores and branches that the tests below look at.
BeamRecord RunInputs(const InputTexts& inputs)
{
    BeamCase beam;
    beam.inputs = inputs;
    return RunCase(beam);
}

// Starts from the texts that include the serviceability inputs, so either calculation can be made
// to stop by changing one text.
InputTexts WorkedExampleWith(Input input, const std::string& text)
{
    InputTexts inputs = test::WorkedExampleTexts(true);
    inputs.Set(input, text);
    return inputs;
}

// Covers both runs of the worked example together: the reads are added up across them, and the
// stores are compared with the state as it stands after both.
TEST(RunRecord, OneRunReadsEachInputOnceAndKeepsEveryStore)
{
    const BeamRecord record = RunInputs(test::WorkedExampleTexts(true));
    // The runs are optional, and the loop below dereferences both, so this has to be an ASSERT.
    ASSERT_TRUE(record.runs.capacity && record.runs.serviceability);
    std::map<Input, int> reads;
    for (const RunRecord* run : {&*record.runs.capacity, &*record.runs.serviceability}) {
        for (const auto& [input, text] : run->reads) {
            // One counter serves both runs, so an input read once by each of them would count as 2
            // and fail below.
            ++reads[input];
        }
        // The last value stored in each field is the one the state holds.
        for (const BeamStateField& field : BeamStateFields()) {
            // get_if gives null for a field whose member is not a plain double, and such fields
            // are skipped. So are fields this run did not store, which guarantees that the search
            // below finds an entry.
            const auto* member = std::get_if<double TBeamState::*>(&field.member);
            if (member == nullptr || !run->WasStored(*member)) {
                continue;
            }
            // Stores are kept in the order they were made, so searching from the back finds the
            // last one.
            const auto last = std::find_if(run->stored.rbegin(), run->stored.rend(),
                                           [&](const auto& stored) { return stored.first == *member; });
            EXPECT_EQ(last->second, record.state.**member) << field.name;
        }
    }
    for (const InputInfo& info : InputTable) {
        // The concrete grade is taken as a list position, not as a text.
        EXPECT_EQ(reads[info.input], info.kind == InputKind::ConcreteGrade ? 0 : 1) << info.key;
    }
}

// The neutral axis depth is stored more than once. The branch must carry the first value, and the
// last line shows that the final depth is a different one, so reading the state instead would give
// the wrong number.
TEST(RunRecord, TrialDepthIsTheFirstDepthTheRunStored)
{
    const BeamRecord record = RunInputs(test::WorkedExampleTexts(false));
    const RunRecord& capacity = *record.runs.capacity;
    const auto first = std::find_if(capacity.stored.begin(), capacity.stored.end(),
                                    [](const auto& stored) { return stored.first == &TBeamState::NeutralAxisDepth; });
    ASSERT_NE(first, capacity.stored.end());
    EXPECT_EQ(capacity.Took(Branch::DepthThroughWeb), first->second);
    EXPECT_FALSE(capacity.Took(Branch::NeutralAxisAboveSteel));
    EXPECT_NE(record.state.NeutralAxisDepth, first->second);
}

TEST(RunRecord, BranchesCarryTheirValues)
{
    // A small moment leaves ψ below its lower bound; Ec comes by grade.
    const BeamRecord record = RunInputs(WorkedExampleWith(Input::ShortTermMoment, "20"));
    const RunRecord& service = *record.runs.serviceability;
    // Took gives an optional, so the branch must be known to be taken before its value is read.
    ASSERT_TRUE(service.Took(Branch::PsiLowerBound));
    // The branch carries what the formula gave, below 0.4, while the state holds the bound that
    // replaced it. Neither can be worked out from the other.
    EXPECT_LT(*service.Took(Branch::PsiLowerBound), 0.4);
    EXPECT_EQ(record.state.Psi, 0.4);
    EXPECT_FALSE(service.Took(Branch::PsiUpperBound));
    EXPECT_EQ(service.Took(Branch::EcByGrade), 1.0);
}

// Each case spoils one input of the worked example and checks which calculation stopped, at which
// state field, because of which input and with what message.
TEST(RunRecord, StopsNameTheirStepAndInput)
{
    struct Case {
        Input input;
        std::string text;
        Calculation calculation;
        // The state field the run was working on when it stopped.
        std::optional<StateField> step;
        // Empty when the input was read without trouble and the arithmetic failed later. A width
        // of 0, for instance, is a valid number and stops the run at the division for
        // NeutralAxisDepth.
        std::optional<Input> stoppedInput;
        std::string message;
    };
    const std::vector<Case> cases = {
        {Input::Depth, "1e400", Calculation::Capacity, &TBeamState::Depth, Input::Depth, "Floating point overflow"},
        {Input::Width, "x", Calculation::Capacity, &TBeamState::Width, Input::Width,
         "'x' is not a valid floating point value"},
        {Input::SteelGrade, "Q999", Calculation::Capacity, &TBeamState::Fa, Input::SteelGrade,
         "'Q999' is not a valid steel grade"},
        {Input::Width, "0", Calculation::Capacity, &TBeamState::NeutralAxisDepth, std::nullopt,
         "Floating point division by zero"},
        {Input::Span, "1e306", Calculation::Serviceability, &TBeamState::Span, Input::Span, "Floating point overflow"},
        {Input::BottomBarCount, "0", Calculation::Serviceability, &TBeamState::Theta, std::nullopt,
         "Floating point division by zero"},
    };
    for (const Case& c : cases) {
        const BeamRecord record = RunInputs(WorkedExampleWith(c.input, c.text));
        const RunRecord* stopped = record.runs.Stopped();
        // Stopped gives a null pointer when no run stopped, so this must hold before the lines
        // below use it.
        ASSERT_NE(stopped, nullptr) << c.text;
        ASSERT_TRUE(stopped->stop);
        EXPECT_EQ(stopped->calculation, c.calculation) << c.text;
        EXPECT_EQ(stopped->stop->step, c.step) << c.text;
        EXPECT_EQ(stopped->stop->input, c.stoppedInput) << c.text;
        // The recorded error is the message with a full stop added, so the table holds it without
        // one.
        EXPECT_EQ(stopped->error, c.message + ".") << c.text;
    }
}

// The batch records the outcome alone, reads each result from the runs where
// they stand and leaves the checks out when it shows none: what it reads must
// be what the outcome holds, whichever run wrote or stopped.
TEST(RunRecord, AnOutcomeRecordKeepsTheResultsAndStopAloneAndSkippedChecksChangeNothingElse)
{
    struct Case {
        std::string name;
        InputTexts inputs;
    };
    const std::vector<Case> cases = {
        {"both runs", test::WorkedExampleTexts(true)},
        {"capacity alone", test::WorkedExampleTexts(false)},
        {"capacity stopped", WorkedExampleWith(Input::Width, "0")},
        {"serviceability stopped", WorkedExampleWith(Input::BottomBarCount, "0")},
        {"serviceability stopped reading", WorkedExampleWith(Input::Span, "x")},
    };
    for (const Case& c : cases) {
        BeamCase beam;
        beam.inputs = c.inputs;
        // A design moment gives the checks something to evaluate. Without it, an empty list of
        // lines in the skipped record would prove nothing.
        beam.checks.Set(CheckInput::DesignMoment, "100");
        const BeamRecord checked = RunCase(beam, RecordDetail::Outcome, CheckDetail::Evaluated);
        const BeamRecord skipped = RunCase(beam, RecordDetail::Outcome, CheckDetail::Skipped);
        const BeamOutcome outcome = checked.Outcome();
        // Both records are compared with the outcome of the checked one, so a result that depended
        // on evaluating the checks would differ here.
        for (const ResultInfo& info : ResultTable) {
            EXPECT_EQ(checked.runs.ResultText(info.result), outcome.results.Text(info.result)) << c.name << info.key;
            EXPECT_EQ(skipped.runs.ResultText(info.result), outcome.results.Text(info.result)) << c.name << info.key;
            EXPECT_EQ(checked.runs.ResultNumber(info.result), outcome.results.Number(info.result))
                << c.name << info.key;
        }
        EXPECT_EQ(skipped.Outcome().error, outcome.error) << c.name;
        // The checks leave lines even in the cases where a run stopped.
        EXPECT_FALSE(checked.checks.lines.empty()) << c.name;
        EXPECT_TRUE(skipped.checks.lines.empty()) << c.name;
        // Skipped checks report NothingToCheck although a design moment was given, so this verdict
        // alone does not mean that the case had no checks.
        EXPECT_EQ(skipped.checks.verdict, Verdict::NothingToCheck) << c.name;
        EXPECT_TRUE(skipped.settings.has_value()) << c.name;
        // The outcome alone keeps no step: no read, store or branch.
        for (const RunRecord* run : {&*skipped.runs.capacity, &*checked.runs.capacity}) {
            // Each case must have a capacity run for this, even the one where that run stops,
            // since the loop dereferences it unchecked.
            EXPECT_TRUE(run->reads.empty() && run->stored.empty() && run->branches.empty()) << c.name;
        }
    }
}

}  // namespace
}  // namespace srcbeam
