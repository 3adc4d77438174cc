// In-process benchmarks: the checked extended-precision calculation against
// the same calculation on plain doubles (same stores, reads, conversions and
// checks) and, for information, against the bare formulas; the two text
// conversions against the standard library's.
#include <benchmark/benchmark.h>

#include <array>
#include <charconv>
#include <cstdlib>

#include "bench/plain_formulas.h"
#include "bench/ratio_reporter.h"
#include "bench/worked_example.h"
#include "calc/beam_record.h"
#include "calc/beam_run.h"
#include "calc/capacity.h"
#include "calc/extended_decimal.h"
#include "calc/fpu_environment.h"
#include "calc/input_texts.h"
#include "calc/numeric_field.h"
#include "calc/plain_double.h"
#include "calc/serviceability.h"

namespace {

using namespace srcbeam;

// The grades and the top row as typed too, not taken from the start texts.
InputTexts WorkedExample()
{
    InputTexts inputs = bench::WorkedExample();
    inputs.Set(Input::ConcreteGrade, "C25");
    inputs.Set(Input::SteelGrade, "Q235");
    inputs.Set(Input::TopBarCount, "2");
    return inputs;
}

class Discard final : public ResultSink {
public:
    void Publish(Result /*result*/, std::string_view text, std::optional<double> number) override
    {
        benchmark::DoNotOptimize(text.data());
        benchmark::DoNotOptimize(number);
    }
};

void CheckedCalculation(benchmark::State& bench)
{
    const InputTexts inputs = WorkedExample();
    Discard results;
    TBeamState state;
    for (auto _ : bench) {
        CalculateCapacity(state, inputs, results);
        CalculateServiceability(state, inputs, results);
        benchmark::DoNotOptimize(state);
    }
}
BENCHMARK(CheckedCalculation);

// An observer that is told every step and keeps nothing: the cost of the
// calls alone, beside CheckedCalculation, which passes no observer.
class IgnoringObserver final : public CalculationObserver {
public:
    void Read(Input /*input*/, std::string_view text) override { benchmark::DoNotOptimize(text.data()); }
    void Stored(StateField /*field*/, double value) override { benchmark::DoNotOptimize(value); }
    void Took(const BranchTaken& branch) override { benchmark::DoNotOptimize(branch.value); }
    void Stopped(const StopPoint& /*stop*/, std::string_view message) override
    {
        benchmark::DoNotOptimize(message.data());
    }
};

void ObservedCalculation(benchmark::State& bench)
{
    const InputTexts inputs = WorkedExample();
    Discard results;
    IgnoringObserver observer;
    TBeamState state;
    for (auto _ : bench) {
        CalculateCapacity(state, inputs, results, &observer);
        CalculateServiceability(state, inputs, results, &observer);
        benchmark::DoNotOptimize(state);
    }
}
BENCHMARK(ObservedCalculation);

// Both runs recorded step by step, as for a calculation sheet.
void RecordedCalculation(benchmark::State& bench)
{
    BeamCase beam;
    beam.inputs = WorkedExample();
    for (auto _ : bench) {
        benchmark::DoNotOptimize(RunCase(beam, RecordDetail::Steps));
    }
}
BENCHMARK(RecordedCalculation);

// The same source on SSE doubles: what is left is the cost of the
// extended-precision rule.
void DoubleCalculation(benchmark::State& bench)
{
    const InputTexts inputs = WorkedExample();
    Discard results;
    TBeamState state;
    for (auto _ : bench) {
        CalculateCapacityIn<PlainDouble>(state, inputs, results);
        CalculateServiceabilityIn<PlainDouble>(state, inputs, results);
        benchmark::DoNotOptimize(state);
    }
}
BENCHMARK(DoubleCalculation);

// The text work both calculations above share: every input read and
// converted, the five results formatted. Taken off both sides it leaves the
// arithmetic alone.
void TextWorkAlone(benchmark::State& bench)
{
    const InputTexts inputs = WorkedExample();
    ResultRecord record;
    TBeamState state;
    CalculateCapacity(state, inputs, record);
    CalculateServiceability(state, inputs, record);
    Discard results;
    for (auto _ : bench) {
        for (const InputInfo& info : InputTable) {
            if (info.kind == InputKind::Number) {
                benchmark::DoNotOptimize(ReadNumericField(inputs.Text(info.input)));
            }
        }
        benchmark::DoNotOptimize(inputs.ConcreteGradePosition());
        benchmark::DoNotOptimize(inputs.Text(Input::SteelGrade));
        for (const ResultInfo& info : ResultTable) {
            const double value = record.Number(info.result).value_or(0.0);
            results.Publish(info.result, FormatResultField(value), value);
        }
    }
}
BENCHMARK(TextWorkAlone);

void PlainDoubleFormulas(benchmark::State& bench)
{
    PlainSection section{600, 300, 2, 12, 4, 20, 400, 200, 14, 10, 100, 100, 12.5, 1.75, 215, 28000, 200, 150, 6};
    for (auto _ : bench) {
        benchmark::DoNotOptimize(section);
        benchmark::DoNotOptimize(PlainRun(section));
    }
}
BENCHMARK(PlainDoubleFormulas);

const std::array<const char*, 8> Texts{"600",  "12.5", "  0.0872517147907575 ", "-2.5e-3", "71664167517114.7",
                                       "1E15", ".5",   "578.234916206075"};

void ReadNumericFieldTexts(benchmark::State& bench)
{
    for (auto _ : bench) {
        for (const char* text : Texts) {
            benchmark::DoNotOptimize(ReadNumericField(text));
        }
    }
}
BENCHMARK(ReadNumericFieldTexts);

void StrtoldTexts(benchmark::State& bench)
{
    for (auto _ : bench) {
        for (const char* text : Texts) {
            benchmark::DoNotOptimize(std::strtold(text, nullptr));
        }
    }
}
BENCHMARK(StrtoldTexts);

const std::array<Ext, 8> Values{
    578.234916206075_ext, 613.884_ext, 0.0872517147907575_ext, 7.17e13_ext, Ext(2) / 3, 1e-5_ext, 150, -2.5_ext};

// The same values for the library's conversion.
const std::array<long double, 8> LongDoubleValues{
    578.234916206075L, 613.884L, 0.0872517147907575L, 7.17e13L, 2.0L / 3.0L, 1e-5L, 150.0L, -2.5L};

void FormatResultFieldValues(benchmark::State& bench)
{
    for (auto _ : bench) {
        for (const Ext value : Values) {
            benchmark::DoNotOptimize(FormatResultField(value));
        }
    }
}
BENCHMARK(FormatResultFieldValues);

void ToCharsValues(benchmark::State& bench)
{
    std::array<char, 64> buffer{};
    for (auto _ : bench) {
        for (const long double value : LongDoubleValues) {
            benchmark::DoNotOptimize(
                std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::general, 15));
        }
    }
}
BENCHMARK(ToCharsValues);

}  // namespace

int main(int argc, char** argv)
{
    ResetFloatingPointEnvironment();
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("CheckedCalculation", "DoubleCalculation", 1.5);
    reporter.PrintRatioBeyond("CheckedCalculation", "DoubleCalculation", "TextWorkAlone");
    reporter.PrintRatio("ObservedCalculation", "CheckedCalculation");
    reporter.PrintRatio("RecordedCalculation", "CheckedCalculation");
    reporter.PrintRatio("CheckedCalculation", "PlainDoubleFormulas");
    reporter.PrintRatio("ReadNumericFieldTexts", "StrtoldTexts", 2.0);
    reporter.PrintRatio("FormatResultFieldValues", "ToCharsValues", 2.0);
    benchmark::Shutdown();
    return 0;
}
