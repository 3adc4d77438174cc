#include "ui/shell.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

namespace srcbeam::ui {

WindowShell::WindowShell(QWidget* mainWindow, const QList<QWidget*>& secondaryWindows)
    : QObject(mainWindow), mainWindow_(mainWindow)
{
    mainWindow_->installEventFilter(this);
    offerActions(mainWindow_);
    for (QWidget* window : secondaryWindows) {
        addSecondaryWindow(window);
    }
}

void WindowShell::addSecondaryWindow(QWidget* window)
{
    secondaryWindows_.append(window);
    offerActions(window);
    window->addActions(actions_);
}

void WindowShell::addMenuAction(QAction* action)
{
    // A window shortcut of an action shared by several windows fires in
    // whichever of them is active.
    action->setShortcutContext(Qt::WindowShortcut);
    actions_.append(action);
    mainWindow_->addAction(action);
    for (QWidget* window : secondaryWindows_) {
        window->addAction(action);
    }
}

void WindowShell::offerActions(QWidget* window)
{
    // Edit boxes keep their own context menu; the window's background shows
    // the program's commands.
    window->setContextMenuPolicy(Qt::ActionsContextMenu);
}

bool WindowShell::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == mainWindow_) {
        if (event->type() == QEvent::Close) {
            QCoreApplication::quit();
        } else if (event->type() == QEvent::WindowStateChange) {
            if (mainWindow_->isMinimized()) {
                for (QWidget* window : secondaryWindows_) {
                    if (window->isVisible()) {
                        hiddenWithMain_.append(window);
                        window->hide();
                    }
                }
            } else {
                for (QWidget* window : std::exchange(hiddenWithMain_, {})) {
                    window->show();
                }
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace srcbeam::ui
