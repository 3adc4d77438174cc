// Reading a beam file full of problems: 1 MiB of unknown keys, of one key
// given again and again, and of values of the wrong type, each on its own
// line. Only the first problem is reported, with its line, and reading must
// stay linear in the file's length: a reader that counted the lines from the
// start for every problem took minutes on such a file. The floor is sixteen
// files of a sixteenth of the size, the same bytes in all; a linear reader
// takes the same time for both, a quadratic one sixteen times as long. For
// information, the JSON library parsing the same 1 MiB into a document.

#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <string>

#include "beamfile/beam_file.h"
#include "bench/ratio_reporter.h"

namespace {

using namespace srcbeam;

constexpr std::size_t LargeFile = std::size_t{1} << 20U;
constexpr std::size_t Pieces = 16;

// A beam file's head, then entries made by the function until the file has
// the size given, inside the section named.
template <typename Entry>
std::string ProblemFile(const std::string& section, Entry entry, std::size_t size = LargeFile)
{
    std::string text = "{\n\"format\": \"srcbeam-beam\",\n\"version\": 1,\n\"decimal-separator\": \".\",\n\"" +
                       section + "\": {\n\"h\": \"600\"";
    for (std::size_t i = 0; text.size() < size - 64; ++i) {
        text += ",\n" + entry(i);
    }
    return text + "\n}\n}\n";
}

std::string UnknownKeys(std::size_t size)
{
    return ProblemFile(
        "inputs", [](std::size_t i) { return "\"unknown-" + std::to_string(i) + "\": \"1\""; }, size);
}

std::string RepeatedKey(std::size_t size)
{
    return ProblemFile(
        "inputs", [](std::size_t) { return std::string("\"h\": \"600\""); }, size);
}

std::string WrongTypes(std::size_t size)
{
    return ProblemFile(
        "check", [](std::size_t) { return std::string("\"design-moment\": 5"); }, size);
}

void ReadOnce(const std::string& text)
{
    try {
        (void)beamfile::ParseBeamFile(text, "b.srcbeam");
    } catch (const beamfile::BeamFileError& error) {
        benchmark::DoNotOptimize(error.what());
    }
}

void Read(benchmark::State& state, std::string (*make)(std::size_t))
{
    const std::string text = make(LargeFile);
    for (auto _ : state) {
        ReadOnce(text);
    }
}

void ReadInPieces(benchmark::State& state, std::string (*make)(std::size_t))
{
    const std::string text = make(LargeFile / Pieces);
    for (auto _ : state) {
        for (std::size_t piece = 0; piece < Pieces; ++piece) {
            ReadOnce(text);
        }
    }
}

void Document(benchmark::State& state, std::string (*make)(std::size_t))
{
    const std::string text = make(LargeFile);
    for (auto _ : state) {
        benchmark::DoNotOptimize(nlohmann::json::parse(text));
    }
}

BENCHMARK_CAPTURE(Read, UnknownKeys, UnknownKeys)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ReadInPieces, UnknownKeys, UnknownKeys)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Document, UnknownKeys, UnknownKeys)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Read, RepeatedKey, RepeatedKey)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ReadInPieces, RepeatedKey, RepeatedKey)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Read, WrongTypes, WrongTypes)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ReadInPieces, WrongTypes, WrongTypes)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* file : {"UnknownKeys", "RepeatedKey", "WrongTypes"}) {
        reporter.PrintRatio(std::string("Read/") + file, std::string("ReadInPieces/") + file, 1.5);
    }
    reporter.PrintRatio("Read/UnknownKeys", "Document/UnknownKeys");
    benchmark::Shutdown();
    return 0;
}
