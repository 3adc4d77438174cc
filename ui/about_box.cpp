/*
 * Hooks a menu command to a message box whose text is put together when the command is triggered.
 */
#include "ui/about_box.h"

#include <QAction>
#include <QApplication>
#include <QMessageBox>

#include "calc/method_statement.h"
#include "ui/shell.h"
#include "ui/window_fields.h"

namespace srcbeam::ui {

void installAboutBox(WindowShell& shell, QWidget* mainWindow)
{
    auto* action = new QAction(QStringLiteral("关于 srcbeam…"), mainWindow);
    action->setObjectName(QStringLiteral("aboutAction"));
    QObject::connect(action, &QAction::triggered, mainWindow, [mainWindow] {
        // The box belongs to whichever window is active, so it appears over the window in use;
        // with none active, the main window stands in.
        QWidget* parent = QApplication::activeWindow() != nullptr ? QApplication::activeWindow() : mainWindow;
        QMessageBox::about(parent, QStringLiteral("关于 srcbeam"),
                           QStringLiteral("srcbeam %1\n型钢混凝土梁计算\n\n%2")
                               .arg(QStringLiteral(SRCBEAM_VERSION), toQString(MethodSummary)));
    });
    shell.addMenuGroup({action});
}

}  // namespace srcbeam::ui
