// A parametric study of 10,000 points: the calculation alone, and building
// and drawing the charts of all of them, as the study window does after a
// run. Drawing is measured into an image, which is the work the window's
// paint event does.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QChart>
#include <QImage>
#include <QPainter>

#include "bench/worked_example.h"
#include "calc/fpu_environment.h"
#include "study/study.h"
#include "study_charts/chart_export.h"
#include "study_charts/study_chart.h"

namespace {

using namespace srcbeam;

study::Study TenThousandPoints()
{
    // The worked example with h left to the study.
    InputTexts base = bench::WorkedExample();
    base.Clear(Input::Depth);
    CheckSettings settings;
    settings.design_moment = 500.0;
    settings.design_shear = 300.0;
    return {base, settings, study::ParseSweep("h=400:1399.9:0.1")};
}

void StudyCalculation(benchmark::State& state)
{
    for (auto _ : state) {
        study::Study study = TenThousandPoints();
        study.RunAll();
        benchmark::DoNotOptimize(study.Points().data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(study::MaxPoints));
}
BENCHMARK(StudyCalculation)->Unit(benchmark::kMillisecond);

// Every chart of the study built and painted once at the window's size.
void StudyChartsDrawing(benchmark::State& state)
{
    study::Study study = TenThousandPoints();
    study.RunAll();
    QImage image(charts::ChartSize, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        for (const Result result : study.Results()) {
            const auto chart = charts::createStudyChart(study, result);
            QPainter painter(&image);
            charts::paintChart(*chart, painter, charts::ChartSize);
        }
    }
}
BENCHMARK(StudyChartsDrawing)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    ResetFloatingPointEnvironment();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
