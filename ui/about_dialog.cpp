/*
 * Shows the version, the method summary and two licence texts in one dialog, opened from a menu
 * command. The command brings forward a dialog already open under the main window, or else creates
 * one that deletes itself on closing, so there is no second copy. The constructor reads the
 * licence texts from the program's resources each time a dialog is built.
 */
#include "ui/about_dialog.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QFile>
#include <QFontDatabase>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QVBoxLayout>

#include "calc/method_statement.h"
#include "ui/shell.h"
#include "ui/window_fields.h"

namespace srcbeam::ui {
namespace {

// A resource that cannot be opened gives an empty string, so its tab is blank and the dialog still
// opens.
QString resourceText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The licence texts are laid out in columns of fixed-width characters.
QPlainTextEdit* textPage(const QString& path)
{
    auto* page = new QPlainTextEdit(resourceText(path));
    // The part after the last slash names the page: ":/srcbeam/NOTICE" gives "NOTICE".
    page->setObjectName(path.section(QLatin1Char('/'), -1));
    page->setReadOnly(true);
    page->setLineWrapMode(QPlainTextEdit::NoWrap);
    page->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    return page;
}

}  // namespace

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutDialog"));
    setWindowTitle(QStringLiteral("关于 srcbeam"));
    // What the method is comes first: the reader of a result needs it more
    // than the licence.
    auto* summary = new QLabel(QStringLiteral("srcbeam %1\n型钢混凝土梁承载力及裂缝、挠度计算\n\n%2\n\n"
                                              "按 Apache License 2.0 许可。所含第三方部分"
                                              "（字体、图表库等）及其许可证见“第三方声明”。")
                                   .arg(QStringLiteral(SRCBEAM_VERSION), toQString(MethodSummary())));
    summary->setWordWrap(true);
    summary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* pages = new QTabWidget;
    pages->addTab(textPage(QStringLiteral(":/srcbeam/NOTICE")), QStringLiteral("第三方声明"));
    pages->addTab(textPage(QStringLiteral(":/srcbeam/LICENSE")), QStringLiteral("Apache License 2.0"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    // The Close button has the reject role, so the button box emits rejected, not accepted.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(summary);
    layout->addWidget(pages, 1);
    layout->addWidget(buttons);
    resize(680, 520);
}

void installAboutDialog(WindowShell& shell, QWidget* mainWindow)
{
    auto* action = new QAction(QStringLiteral("关于 srcbeam…"), mainWindow);
    action->setObjectName(QStringLiteral("aboutAction"));
    QObject::connect(action, &QAction::triggered, mainWindow, [mainWindow] {
        // The empty name matches any direct child of this type. WA_DeleteOnClose below removes
        // closed dialogs, so one found here is still in use.
        if (auto* open = mainWindow->findChild<AboutDialog*>(QString(), Qt::FindDirectChildrenOnly)) {
            open->raise();
            open->activateWindow();
            return;
        }
        auto* dialog = new AboutDialog(mainWindow);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        // open() returns at once, so the dialog has to live on the heap beyond this call.
        dialog->open();
    });
    shell.addMenuGroup({action});
}

}  // namespace srcbeam::ui
