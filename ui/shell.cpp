#include "ui/shell.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include "ui/application_title.h"
#include "ui/dialog_return.h"
#include "ui/task_bar.h"
#include "ui/window_activation.h"

namespace srcbeam::ui {

WindowShell::WindowShell(QWidget* mainWindow, const QList<QWidget*>& secondaryWindows)
    : QObject(mainWindow), mainWindow_(mainWindow)
{
    mainWindow_->installEventFilter(this);
    // The text of the task-bar entry, which some task bars show in place of
    // the window's caption.
    mainWindow_->setWindowIconText(applicationTitle());
    new DialogReturn(this);
    activationOrder_.append(mainWindow_);
    offerActions(mainWindow_);
    for (QWidget* window : secondaryWindows) {
        addSecondaryWindow(window);
    }
}

WindowShell::~WindowShell() = default;

void WindowShell::addSecondaryWindow(QWidget* window)
{
    secondaryWindows_.append(window);
    activationOrder_.prepend(window);
    window->installEventFilter(this);
    offerActions(window);
    for (QAction* action : actions_) {
        if (action != nullptr) {
            window->addAction(action);
        }
    }
}

void WindowShell::adoptSecondaryWindow(std::unique_ptr<QWidget> window)
{
    addSecondaryWindow(window.get());
    owned_.push_back(std::move(window));
}

QList<QWidget*> WindowShell::secondaryWindows() const
{
    QList<QWidget*> windows;
    for (const QPointer<QWidget>& window : secondaryWindows_) {
        if (window) {
            windows.append(window);
        }
    }
    return windows;
}

void WindowShell::addMenuAction(QAction* action)
{
    // A window shortcut of an action shared by several windows fires in
    // whichever of them is active.
    action->setShortcutContext(Qt::WindowShortcut);
    actions_.append(action);
    mainWindow_->addAction(action);
    for (QWidget* window : secondaryWindows()) {
        window->addAction(action);
    }
}

void WindowShell::addMenuGroup(const QList<QAction*>& actions)
{
    if (!actions_.isEmpty()) {
        auto* separator = new QAction(this);
        separator->setSeparator(true);
        addMenuAction(separator);
    }
    for (QAction* action : actions) {
        addMenuAction(action);
    }
}

void WindowShell::offerActions(QWidget* window)
{
    // Edit boxes keep their own context menu; the window's background shows
    // the program's commands.
    window->setContextMenuPolicy(Qt::ActionsContextMenu);
}

void WindowShell::noteActivation(QWidget* window)
{
    activationOrder_.removeAll(window);
    activationOrder_.append(window);
}

void WindowShell::mainWindowStateChanged()
{
    if (mainWindow_->isMinimized()) {
        // A window minimised on its own is still open: it goes too, and
        // comes back minimised.
        for (QWidget* window : secondaryWindows()) {
            if (window->isVisible()) {
                hiddenWithMain_.append(window);
                focusWhenHidden_.insert(window, window->focusWidget());
                window->hide();
            }
        }
        return;
    }
    const QList<QPointer<QWidget>> back = std::exchange(hiddenWithMain_, {});
    const QHash<QWidget*, QPointer<QWidget>> focus = std::exchange(focusWhenHidden_, {});
    // The window manager has just restored and activated the main window;
    // the others come back behind it without taking the focus (which a
    // window manager would refuse or turn into a call for attention), in
    // the order they were last used.
    for (const QPointer<QWidget>& window : activationOrder_) {
        if (window && back.contains(window)) {
            const bool withoutActivating = window->testAttribute(Qt::WA_ShowWithoutActivating);
            window->setAttribute(Qt::WA_ShowWithoutActivating);
            window->show();
            window->setAttribute(Qt::WA_ShowWithoutActivating, withoutActivating);
            if (const QPointer<QWidget> had = focus.value(window); had && had->window() == window) {
                had->setFocus(Qt::ActiveWindowFocusReason);
            }
            if (!window->isMinimized()) {
                window->raise();
            }
        }
    }
    if (!back.isEmpty()) {
        mainWindow_->raise();
        // Mapping the others may draw the window manager's focus to one of
        // them (icewm does); the user restored the main window and types
        // into it.
        activateForUser(mainWindow_);
    }
}

bool WindowShell::eventFilter(QObject* watched, QEvent* event)
{
    auto* window = qobject_cast<QWidget*>(watched);
    if (window == nullptr || !window->isWindow()) {
        return QObject::eventFilter(watched, event);
    }
    switch (event->type()) {
        case QEvent::Close:
            if (window == mainWindow_) {
                QCoreApplication::quit();
            }
            break;
        case QEvent::WindowStateChange:
            if (window == mainWindow_) {
                mainWindowStateChanged();
            }
            break;
        case QEvent::WindowActivate:
            noteActivation(window);
            break;
        case QEvent::Show:
            // Sent before the window is mapped; a spontaneous one follows
            // the window manager's own mapping, which keeps the state.
            if (window != mainWindow_ && !event->spontaneous()) {
                leaveOffTaskBar(window);
            }
            break;
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}

void bringToFront(QWidget* window)
{
    window->show();
    if (window->isMinimized()) {
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    }
    window->raise();
    activateForUser(window);
}

}  // namespace srcbeam::ui
