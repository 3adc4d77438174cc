#include "cli/plot_output.h"

#include <QApplication>
#include <QChart>

#include "cli/exit_status.h"
#include "study_charts/chart_export.h"
#include "study_charts/study_chart.h"

namespace srcbeam::cli {

bool CanWritePlots() noexcept
{
    return true;
}

void WritePlots(const study::Study& study, const std::string& path)
{
    // Qt Charts needs an application object; the offscreen platform draws
    // without a display, so the command works on a server.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt's own notes (no runtime directory, font fallbacks) are no concern
    // of the command's user; a file that cannot be written is reported below.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    int argc = 1;
    char name[] = "srcbeam-calc";
    char* argv[] = {name, nullptr};
    QApplication application(argc, argv);
    for (const Result result : study.Results()) {
        const auto chart = charts::createStudyChart(study, result);
        const QString file = charts::chartFileName(QString::fromStdString(path), result);
        if (const QString problem = charts::saveChart(*chart, file, charts::ChartSize); !problem.isEmpty()) {
            throw CommandError(ExitStatus::InputOutput, problem.toStdString());
        }
    }
}

}  // namespace srcbeam::cli
