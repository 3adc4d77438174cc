#include "ui/shell.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

WindowShell::WindowShell(QWidget* mainWindow, QWidget* secondWindow)
    : QObject(mainWindow), mainWindow_(mainWindow), secondWindow_(secondWindow)
{
    mainWindow_->installEventFilter(this);
}

bool WindowShell::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == mainWindow_) {
        if (event->type() == QEvent::Close) {
            QCoreApplication::quit();
        } else if (event->type() == QEvent::WindowStateChange) {
            if (mainWindow_->isMinimized() && secondWindow_->isVisible()) {
                hiddenWithMain_ = true;
                secondWindow_->hide();
            } else if (!mainWindow_->isMinimized() && hiddenWithMain_) {
                hiddenWithMain_ = false;
                secondWindow_->show();
            }
        }
    }
    return QObject::eventFilter(watched, event);
}
