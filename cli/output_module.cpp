// The output module: the sheet and chart writers, which need Qt, built as a
// shared object that srcbeam-calc loads on first use (see output_module.h).
#include "cli/output_module.h"

#include <QApplication>
#include <QChart>
#include <QGuiApplication>
#include <QStringList>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "calc/decimal_separator.h"
#include "cli/module_build_section.h"
#include "sheet/sheet_model.h"
#include "sheet/sheet_writer.h"
#include "study_charts/chart_export.h"
#include "study_charts/study_chart.h"

namespace srcbeam::cli {
namespace {

// Fonts and painting need an application object; the command makes one the
// first time a sheet is written, on the offscreen platform, so it runs
// without a display.
void EnsureGuiApplication()
{
    if (QGuiApplication::instance() != nullptr) {
        return;
    }
    static int argc = 1;
    static char name[] = "srcbeam-calc";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt's notes about the desktop session it runs without are no concern of
    // the command's user; its own errors still reach standard error.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type == QtCriticalMsg || type == QtFatalMsg) {
            std::fputs(qPrintable(message + QLatin1Char('\n')), stderr);
        }
    });
    // Kept until the process ends, like the application of a program's main.
    static const QGuiApplication* const application = new QGuiApplication(argc, argv);
    (void)application;
}

OutputFailure BadSheetName(const std::string& path)
{
    return {ExitStatus::Usage, "--sheet '" + path + "' must end in .pdf, .html or .docx"};
}

void SetSeparator(const std::string& separator)
{
    (void)SetDecimalSeparator(separator);
}

OutputOutcome CheckSheetPath(const std::string& path)
{
    if (!sheet::FormatOfPath(QString::fromStdString(path))) {
        return BadSheetName(path);
    }
    return std::nullopt;
}

OutputOutcome WriteSheet(const std::string& path, const BeamRecord& record)
{
    const auto format = sheet::FormatOfPath(QString::fromStdString(path));
    if (!format) {
        return BadSheetName(path);
    }
    EnsureGuiApplication();
    const sheet::SheetDocument document = sheet::BuildSheet(sheet::SourceOf(record));
    if (const auto error = sheet::WriteSheet(document, QString::fromStdString(path), *format)) {
        return OutputFailure{ExitStatus::InputOutput, "cannot write the sheet '" + path + "': " + error->toStdString()};
    }
    return std::nullopt;
}

// Which charts a failed write left: those before it new, it and those after
// it not written.
std::string ChartsLeft(const std::vector<std::pair<QString, QByteArray>>& files, std::size_t failed)
{
    const auto names = [&](std::size_t from, std::size_t to) {
        QStringList list;
        for (std::size_t i = from; i < to; ++i) {
            list << QLatin1Char('\'') + files[i].first + QLatin1Char('\'');
        }
        return list.join(QStringLiteral(", ")).toStdString();
    };
    std::string text = "not written: " + names(failed, files.size());
    if (failed > 0) {
        text += "; written: " + names(0, failed);
    }
    return text;
}

OutputOutcome WritePlots(const study::Study& study, const std::string& path)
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
    // Every chart is drawn before the first is written, so one that cannot
    // be drawn leaves every old chart as it was.
    std::vector<std::pair<QString, QByteArray>> files;
    for (const Result result : study.Results()) {
        const auto chart = charts::createStudyChart(study, result);
        const QString file = charts::chartFileName(QString::fromStdString(path), result);
        auto bytes = charts::chartBytes(*chart, file, charts::ChartSize);
        if (const auto* problem = std::get_if<QString>(&bytes)) {
            return OutputFailure{ExitStatus::InputOutput, problem->toStdString() + "; no chart was written"};
        }
        files.emplace_back(file, std::get<QByteArray>(std::move(bytes)));
    }
    // A file can still fail to be written; the message says which charts
    // are new and which are not.
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (const QString problem = charts::writeChartFile(files[i].second, files[i].first); !problem.isEmpty()) {
            return OutputFailure{ExitStatus::InputOutput, problem.toStdString() + "; " + ChartsLeft(files, i)};
        }
    }
    return std::nullopt;
}

// The build this module belongs to, where the command reads it before
// loading the module.
[[gnu::used, gnu::section(".srcbeam_build")]] const char BuildSection[] = SRCBEAM_OUTPUT_BUILD;
static_assert(std::string_view(ModuleBuildSection) == ".srcbeam_build");

const OutputModule Module{
    .interface_version = OutputModuleInterface,
    .record_size = sizeof(BeamRecord),
    .study_size = sizeof(study::Study),
    .build = SRCBEAM_OUTPUT_BUILD,
    .set_decimal_separator = SetSeparator,
    .check_sheet_path = CheckSheetPath,
    .write_sheet = WriteSheet,
    .write_plots = WritePlots,
};

}  // namespace
}  // namespace srcbeam::cli

// The module's one exported symbol; everything else stays inside it.
extern "C" __attribute__((visibility("default"))) const srcbeam::cli::OutputModule* srcbeam_calc_output_module()
{
    return &srcbeam::cli::Module;
}
