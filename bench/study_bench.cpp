// A parametric study of 10,000 points: the calculation alone, and building
// and drawing the charts of all of them, as the study window does after a
// run. Drawing is measured into an image, which is the work the window's
// paint event does.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QChart>
#include <QImage>
#include <QPainter>

#include "calc/fpu_environment.h"
#include "study/study.h"
#include "study_charts/chart_export.h"
#include "study_charts/study_chart.h"

namespace {

using namespace srcbeam;

study::Study TenThousandPoints()
{
    InputTexts base;
    for (const auto& [input, text] : std::vector<std::pair<Input, std::string>>{{Input::Width, "300"},
                                                                                {Input::SteelDepth, "400"},
                                                                                {Input::FlangeWidth, "200"},
                                                                                {Input::FlangeThickness, "14"},
                                                                                {Input::WebThickness, "10"},
                                                                                {Input::TensionFlangeCover, "100"},
                                                                                {Input::CompressionFlangeCover, "100"},
                                                                                {Input::BottomBarCount, "4"},
                                                                                {Input::ShortTermMoment, "200"},
                                                                                {Input::LongTermMoment, "150"},
                                                                                {Input::Span, "6"}}) {
        base.Set(input, text);
    }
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
