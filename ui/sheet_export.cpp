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
#include <QRegularExpression>
#include <QTextDocument>

#include "sheet/sheet_writer.h"
#include "ui/window_fields.h"

namespace srcbeam::ui {
namespace {

const QString Title = QStringLiteral("导出计算书");

void tell(QWidget* parent, QMessageBox::Icon icon, const QString& text)
{
    QMessageBox box(icon, Title, text, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

}  // namespace

SheetExport::SheetExport(const TBeamState& state, const BeamRuns& runs, QWidget* mainWindow)
    : QObject(mainWindow),
      state_(state),
      runs_(runs),
      mainWindow_(mainWindow),
      action_(new QAction(QStringLiteral("导出计算书…"), this)),
      lastDirectory_(QDir::homePath())
{
    action_->setObjectName(QStringLiteral("exportSheetAction"));
    action_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    connect(action_, &QAction::triggered, this, &SheetExport::exportSheet);
}

std::optional<sheet::SheetDocument> SheetExport::document() const
{
    if (!runs_.capacity) {
        return std::nullopt;
    }
    TitleBlock title;
    for (const TitleFieldInfo& info : TitleFieldTable) {
        title.Set(info.field, settings_.title[static_cast<std::size_t>(info.field)].toStdString());
    }
    CheckTexts texts;
    for (const CheckInputInfo& info : CheckInputTable) {
        texts.Set(info.input, settings_.checks[Index(info.input)].toStdString());
    }
    const sheet::SheetSource source{title, ReadCheckSettings(texts), state_, *runs_.capacity,
                                    runs_.serviceability ? &*runs_.serviceability : nullptr};
    return sheet::BuildSheet(source);
}

std::optional<QString> SheetExport::save(const QString& path) const
{
    const auto format = sheet::FormatOfPath(path);
    const auto built = document();
    if (!format || !built) {
        return QStringLiteral("计算书须保存为 PDF、HTML 或 Word（.docx）文件。");
    }
    return sheet::WriteSheet(*built, path, *format);
}

void SheetExport::exportSheet()
{
    QWidget* parent = QApplication::activeWindow() != nullptr ? QApplication::activeWindow() : mainWindow_;
    if (!runs_.capacity) {
        tell(parent, QMessageBox::Information,
             QStringLiteral("请先在主窗口中按“计算”，计算书描述最近一次计算的截面。"));
        return;
    }
    SheetDialog dialog(settings_, parent);
    const int choice = dialog.exec();
    if (choice == QDialog::Rejected) {
        return;
    }
    settings_ = dialog.settings();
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
    QString name = settings_.title[static_cast<std::size_t>(TitleField::Member)].trimmed();
    name.replace(QRegularExpression(QStringLiteral("[\\\\/:*?\"<>|]")), QStringLiteral("_"));
    if (name.isEmpty()) {
        name = QStringLiteral("计算书");
    }
    const QString path = QFileDialog::getSaveFileName(
        parent, QStringLiteral("保存计算书"), QDir(lastDirectory_).filePath(name + QStringLiteral(".pdf")),
        QStringLiteral("PDF 文件 (*.pdf);;HTML 文件 (*.html *.htm);;Word 文档 (*.docx)"));
    if (path.isEmpty()) {
        return;
    }
    lastDirectory_ = QFileInfo(path).absolutePath();
    if (const auto error = save(path)) {
        tell(parent, QMessageBox::Critical, QStringLiteral("无法保存计算书：") + *error);
    }
}

void SheetExport::paintOn(QPrinter& printer) const
{
    if (const auto built = document()) {
        sheet::PaintSheet(*built, printer);
    }
}

void SheetExport::preview(QWidget* parent)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(sheet::SheetPageLayout());
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("计算书预览"));
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* target) { paintOn(*target); });
    dialog.exec();
}

void SheetExport::print(QWidget* parent)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(sheet::SheetPageLayout());
    QPrintDialog dialog(&printer, parent);
    if (dialog.exec() == QDialog::Accepted) {
        paintOn(printer);
    }
}

}  // namespace srcbeam::ui
