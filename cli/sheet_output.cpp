#include "cli/sheet_output.h"

#include <QGuiApplication>
#include <cstdio>

#include "cli/exit_status.h"
#include "sheet/sheet_model.h"
#include "sheet/sheet_writer.h"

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

}  // namespace

void CheckSheetPath(const std::string& path)
{
    if (!sheet::FormatOfPath(QString::fromStdString(path))) {
        throw UsageError("--sheet '" + path + "' must end in .pdf, .html or .docx");
    }
}

void WriteSheet(const std::string& path, const BeamRecord& record)
{
    const auto format = sheet::FormatOfPath(QString::fromStdString(path));
    if (!format) {
        throw UsageError("--sheet '" + path + "' must end in .pdf, .html or .docx");
    }
    EnsureGuiApplication();
    const sheet::SheetDocument document = sheet::BuildSheet(sheet::SourceOf(record));
    if (const auto error = sheet::WriteSheet(document, QString::fromStdString(path), *format)) {
        throw CommandError(ExitStatus::InputOutput, "cannot write the sheet '" + path + "': " + error->toStdString());
    }
}

}  // namespace srcbeam::cli
