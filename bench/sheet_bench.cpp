// The calculation sheet of the worked example: the model alone, and the
// whole PDF file (model, layout, painting, font embedding, writing), as one
// sheet of a batch costs once the program has its fonts. Goal: a PDF sheet
// at most 100 ms of CPU time.

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QTemporaryDir>

#include "bench/worked_example.h"
#include "calc/beam_record.h"
#include "calc/fpu_environment.h"
#include "sheet/sheet_model.h"
#include "sheet/sheet_writer.h"

namespace {

using namespace srcbeam;

BeamRecord WorkedRecord()
{
    BeamCase beam;
    beam.inputs = bench::WorkedExample();
    CheckSettings checks;
    checks.design_moment = 500;
    checks.design_shear = 700;
    return RunValidatedCase(std::move(beam), checks);
}

struct WorkedSheet {
    BeamRecord record = WorkedRecord();

    [[nodiscard]] sheet::SheetDocument Build() const { return sheet::BuildSheet(sheet::SourceOf(record)); }
};

void SheetModel(benchmark::State& bench)
{
    const WorkedSheet sheet;
    for (auto _ : bench) {
        benchmark::DoNotOptimize(sheet.Build());
    }
}
BENCHMARK(SheetModel)->Unit(benchmark::kMillisecond);

void PdfSheet(benchmark::State& bench)
{
    const WorkedSheet sheet;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sheet.pdf"));
    for (auto _ : bench) {
        if (const auto error = sheet::WriteSheet(sheet.Build(), path, sheet::SheetFormat::Pdf)) {
            bench.SkipWithError(error->toStdString().c_str());
        }
    }
}
BENCHMARK(PdfSheet)->Unit(benchmark::kMillisecond);

void DocxSheet(benchmark::State& bench)
{
    const WorkedSheet sheet;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sheet.docx"));
    for (auto _ : bench) {
        if (const auto error = sheet::WriteSheet(sheet.Build(), path, sheet::SheetFormat::Docx)) {
            bench.SkipWithError(error->toStdString().c_str());
        }
    }
}
BENCHMARK(DocxSheet)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    ResetFloatingPointEnvironment();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
