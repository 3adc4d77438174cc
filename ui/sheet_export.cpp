/*
 * Turns the session's recorded runs into a calculation sheet and saves, previews or prints it. The
 * export action first requires a capacity run, then shows the dialog and stores its texts in the
 * session, because document() reads them from there. Two questions may follow, one when the
 * windows no longer match the runs and one when a run stopped early; refusing either ends the
 * export. The three outputs build the sheet afresh through document(), so they show the session as
 * it stands at that moment.
 */
#include "ui/sheet_export.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextDocument>
#include <algorithm>

#include "beamfile/beam_file_problem.h"
#include "calc/problem_text.h"
#include "sheet/sheet_writer.h"
#include "sheet/zip_archive.h"
#include "ui/session.h"
#include "ui/window_fields.h"

namespace srcbeam::ui {
namespace {

const QString Title = QStringLiteral("导出计算书");

void tell(QWidget* parent, QMessageBox::Icon icon, const QString& text)
{
    QMessageBox box(icon, Title, text, QMessageBox::Ok, parent);
    // Qt would otherwise guess the format, and a path or message containing something like <b>
    // could be shown as markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

}  // namespace

SheetExport::SheetExport(Session& session, QWidget* mainWindow)
    : QObject(mainWindow),
      session_(session),
      mainWindow_(mainWindow),
      action_(new QAction(QStringLiteral("导出计算书…"), this))
{
    action_->setObjectName(QStringLiteral("exportSheetAction"));
    action_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    connect(action_, &QAction::triggered, this, &SheetExport::exportSheet);
}

SheetSettings SheetExport::settings() const
{
    SheetSettings settings;
    for (const TitleFieldInfo& info : TitleFieldTable) {
        settings.title[static_cast<std::size_t>(info.field)] = toQString(session_.title.Text(info.field));
    }
    for (const CheckInputInfo& info : CheckInputTable) {
        // A check that was not given is shown as an empty text; setSettings turns an empty text
        // back into no entry.
        settings.checks[Index(info.input)] = toQString(session_.checks.Given(info.input).value_or(""));
    }
    return settings;
}

void SheetExport::setSettings(const SheetSettings& settings)
{
    for (const TitleFieldInfo& info : TitleFieldTable) {
        session_.title.Set(info.field, settings.title[static_cast<std::size_t>(info.field)].toStdString());
    }
    for (const CheckInputInfo& info : CheckInputTable) {
        // An empty text is no text, as a beam file keeps it; so is the
        // environment class the dialog shows when none was given.
        const std::string text = settings.checks[Index(info.input)].toStdString();
        // Keeps a default the user did not choose from becoming an entry. With no environment
        // stored and the default text coming back, the entry stays absent; if one was already
        // stored, Has() is true and the text is kept even when it equals the default.
        const bool unchangedDefault = !session_.checks.Has(info.input) && text == info.defaultText;
        if (text.empty() || unchangedDefault) {
            session_.checks.Clear(info.input);
        } else {
            session_.checks.Set(info.input, text);
        }
    }
}

std::optional<sheet::SheetDocument> SheetExport::document() const
{
    const BeamRuns& runs = session_.runs;
    if (!runs.capacity) {
        return std::nullopt;
    }
    // ReadCheckSettings throws ProblemError on a text it cannot read, and this method lets it pass
    // to the caller. In the export action the dialog has already tried the texts. A null last
    // member means there is no serviceability run to describe.
    const sheet::SheetSource source{session_.title, ReadCheckSettings(session_.checks), session_.beamState,
                                    *runs.capacity, runs.serviceability ? &*runs.serviceability : nullptr};
    return sheet::BuildSheet(source);
}

bool SheetExport::runsDescribeTheWindows(QWidget* parent)
{
    const std::vector<Input> changed = session_.changedSinceRuns();
    if (changed.empty()) {
        return true;
    }
    QString names;
    for (const Input input : changed) {
        // The separator goes before the second and later captions, so two changed inputs A and B
        // read "A、B".
        names += (names.isEmpty() ? QString() : QStringLiteral("、")) + toQString(Describe(input).caption);
    }
    QMessageBox box(QMessageBox::Question, Title,
                    QStringLiteral("窗口中的输入与最近一次计算所用的不同（%1），计算书只能描述已计算的截面。"
                                   "先按窗口中的输入计算吗？")
                        .arg(names),
                    QMessageBox::NoButton, parent);
    box.setTextFormat(Qt::PlainText);
    QPushButton* calculate = box.addButton(QStringLiteral("先计算"), QMessageBox::AcceptRole);
    box.addButton(QStringLiteral("取消"), QMessageBox::RejectRole);
    box.setDefaultButton(calculate);
    box.exec();
    // Escape or closing the box counts as the cancel button, so anything but an explicit consent
    // ends here without calculating.
    if (box.clickedButton() != calculate) {
        return false;
    }
    // As the user would: "计算" in the main window and, when the crack
    // window had been calculated or has loads typed, in that window too.
    const bool withCrack = session_.runs.serviceability.has_value() ||
                           std::any_of(InputTable.begin(), InputTable.end(), [this](const InputInfo& info) {
                               // Evaluated only when no serviceability run is recorded. Asking for
                               // crackWindow() builds that window if it does not exist, so its
                               // fields can be read.
                               return IsLoad(info.input) && !fieldText(session_.crackWindow(), info.input).isEmpty();
                           });
    // The main window has to come first: the crack window calculates on the section the capacity
    // run leaves, and its run is recorded only when a capacity run is there.
    for (QWidget* window : {session_.mainWindow(), withCrack ? session_.crackWindow() : nullptr}) {
        if (window == nullptr) {
            continue;
        }
        for (auto* button : window->findChildren<QPushButton*>(QStringLiteral("Button1"))) {
            // findChildren also descends into dialogs and windows parented to this one, so a
            // Button1 that belongs to another window is left out.
            if (button->window() == window) {
                // click() runs the connected slots before it returns, so the records can be
                // examined right after the loop.
                button->click();
            }
        }
    }
    // Checked again because calculating does not guarantee a match. A recorded run that stopped
    // early is not judged here but in exportDespiteFailure.
    return session_.runs.capacity.has_value() && session_.changedSinceRuns().empty();
}

// Returns nothing on success and the message to show otherwise; it opens no dialog itself, which
// leaves the reporting to the caller.
std::optional<QString> SheetExport::save(const QString& path) const
{
    const auto format = sheet::FormatOfPath(path);
    const auto built = document();
    if (!format || !built) {
        return QStringLiteral("无法保存 %1：计算书须保存为 PDF、HTML 或 Word（.docx）文件。")
            .arg(QDir::toNativeSeparators(path));
    }
    // Tested before writing, so the user is told which library to install and which formats work
    // without it. PDF and HTML skip the test.
    if (*format == sheet::SheetFormat::Docx && !sheet::ZipLibraryAvailable()) {
        return QStringLiteral(
                   "无法保存 %1：保存 Word 文档需要 zip 库 libminizip.so.1（Debian 软件包 libminizip1），本机未安装。"
                   "请安装后再保存，或保存为 PDF 或 HTML。")
            .arg(QDir::toNativeSeparators(path));
    }
    const auto failure = sheet::TryWriteSheet(*built, path, *format);
    if (!failure) {
        return std::nullopt;
    }
    // Worded as a beam file that cannot be saved.
    beamfile::BeamFileProblem problem;
    // The path and the system's reason are put into a beam file problem so that ChineseText words
    // both kinds of failed save alike.
    problem.kind = beamfile::FileProblemKind::CannotWrite;
    problem.file = QDir::toNativeSeparators(path).toStdString();
    problem.reason = failure->reason.toStdString();
    problem.error = failure->code;
    problem.saving = true;
    return toQString(ChineseText(problem));
}

// Returns true at once when no run stopped. Otherwise it names the window, the input being read if
// that is known, and the error, and lets the user decide.
bool SheetExport::exportDespiteFailure(QWidget* parent)
{
    const RunRecord* stopped = session_.runs.Stopped();
    if (stopped == nullptr) {
        return true;
    }
    const QString where =
        stopped->error_input
            ? QStringLiteral("读取“%1”时中止").arg(toQString(Describe(*stopped->error_input).caption).trimmed())
            : QStringLiteral("中止");
    const QString which =
        stopped->calculation == Calculation::Capacity ? QStringLiteral("主窗口") : QStringLiteral("裂缝、挠度窗口");
    // The three-argument arg() fills all places in one pass, so a "%1" inside the quoted error
    // text is left as it is and not replaced.
    QMessageBox box(QMessageBox::Warning, Title,
                    QStringLiteral("%1最近一次计算没有算完，在%2：%3\n计算书中此后的结果都将写作“—（计算中止）”。"
                                   "仍要导出吗？")
                        .arg(which, where, toQString(stopped->error.value_or(std::string()))),
                    QMessageBox::NoButton, parent);
    box.setTextFormat(Qt::PlainText);
    QPushButton* go = box.addButton(QStringLiteral("仍要导出"), QMessageBox::AcceptRole);
    QPushButton* cancel = box.addButton(QStringLiteral("取消"), QMessageBox::RejectRole);
    // Cancel is the default, so pressing Enter without reading does not export an incomplete
    // sheet.
    box.setDefaultButton(cancel);
    box.exec();
    return box.clickedButton() == go;
}

// Runs the whole export in a fixed order. The offer to recalculate comes before the question about
// a stopped run, since a new calculation may replace the run that failed.
void SheetExport::exportSheet()
{
    // Taken once, before a dialog opens, so the dialogs that follow belong to the window the user
    // was working in, which may be the crack window.
    QWidget* parent = QApplication::activeWindow() != nullptr ? QApplication::activeWindow() : mainWindow_;
    if (!session_.runs.capacity) {
        tell(parent, QMessageBox::Information, toQString(SheetBeforeRunText));
        return;
    }
    SheetDialog dialog(settings(), parent);
    const int choice = dialog.exec();
    if (choice == QDialog::Rejected) {
        return;
    }
    // Stored before the questions that follow, so the typed texts are kept even if the user then
    // cancels the export.
    setSettings(dialog.settings());
    // Then what was chosen, on runs that describe the windows: 先计算 goes
    // on to save, preview or print.
    if (!runsDescribeTheWindows(parent) || !exportDespiteFailure(parent)) {
        return;
    }
    switch (choice) {
        case SheetDialog::Save:
            saveWithDialog(parent);
            break;
        case SheetDialog::Preview:
            preview(parent);
            break;
        case SheetDialog::Print:
            print(parent);
            break;
        default:
            break;
    }
}

void SheetExport::saveWithDialog(QWidget* parent)
{
    QString name = toQString(session_.title.Text(TitleField::Member)).trimmed();
    // Replaces characters that file systems reserve: a member named KL1/2 is offered as KL1_2.pdf.
    // Left in, the slash would be taken as a folder.
    name.replace(QRegularExpression(QStringLiteral("[\\\\/:*?\"<>|]")), QStringLiteral("_"));
    if (name.isEmpty()) {
        name = QStringLiteral("计算书");
    }
    // Beside the beam file, until a sheet has been saved somewhere.
    QString folder = lastDirectory_;
    if (folder.isEmpty()) {
        // With no beam file yet, the home directory is the starting point.
        folder = session_.currentFile().isEmpty() ? QDir::homePath() : QFileInfo(session_.currentFile()).absolutePath();
    }
    // The filter the user picks is not passed on; save() goes by the extension of the returned
    // path alone.
    const QString path = QFileDialog::getSaveFileName(
        parent, QStringLiteral("保存计算书"), QDir(folder).filePath(name + QStringLiteral(".pdf")),
        QStringLiteral("PDF 文件 (*.pdf);;HTML 文件 (*.html *.htm);;Word 文档 (*.docx)"));
    // Qt returns an empty path when the user cancels.
    if (path.isEmpty()) {
        return;
    }
    // Remembered before writing, so after a failed save the next attempt starts in the same
    // folder.
    lastDirectory_ = QFileInfo(path).absolutePath();
    if (const auto error = save(path)) {
        tell(parent, QMessageBox::Critical, *error);
    }
}

void SheetExport::paintOn(QPrinter& printer) const
{
    // Without a capacity run there is no document, and nothing is painted.
    if (const auto built = document()) {
        sheet::PaintSheet(*built, printer);
    }
}

void SheetExport::preview(QWidget* parent)
{
    QPrinter printer(QPrinter::HighResolution);
    // Set before the dialog is created, so the preview starts with the sheet's own page size and
    // margins.
    printer.setPageLayout(sheet::SheetPageLayout());
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("计算书预览"));
    // The preview emits this signal whenever it needs its pages, for example after the page setup
    // changes, so the sheet may be built and painted several times.
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* target) { paintOn(*target); });
    dialog.exec();
}

void SheetExport::print(QWidget* parent)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(sheet::SheetPageLayout());
    QPrintDialog dialog(&printer, parent);
    // Painting waits for the dialog to be accepted, by which time the printer carries the user's
    // settings.
    if (dialog.exec() == QDialog::Accepted) {
        paintOn(printer);
    }
}

}  // namespace srcbeam::ui
