#include "ui/dialog_return.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <algorithm>

#include "ui/task_bar.h"
#include "ui/window_activation.h"

namespace srcbeam::ui {

bool isDialog(const QWidget* widget)
{
    const Qt::WindowType type = widget->windowType();
    return widget->isWindow() && (type == Qt::Dialog || type == Qt::Sheet);
}

DialogReturn::DialogReturn(QObject* parent) : QObject(parent)
{
    qApp->installEventFilter(this);
}

DialogReturn::~DialogReturn()
{
    qApp->removeEventFilter(this);
}

bool DialogReturn::eventFilter(QObject* watched, QEvent* event)
{
    // Only the showing and hiding of widgets matter, and only Qt's own: a
    // spontaneous one follows the window manager's mapping.
    const auto type = event->type();
    if ((type == QEvent::Show || type == QEvent::Hide) && !event->spontaneous() && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (isDialog(widget)) {
            if (type == QEvent::Show) {
                opened(widget);
            } else {
                closed(widget);
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

void DialogReturn::opened(QWidget* dialog)
{
    // Sent before the dialog is mapped, while the window the user was in is
    // still the active one.
    leaveOffTaskBar(dialog);
    QWidget* window = QApplication::activeWindow();
    if (window == nullptr || window == dialog) {
        return;
    }
    open_.append({dialog, window, window->focusWidget()});
}

void DialogReturn::closed(QWidget* dialog)
{
    const auto found =
        std::find_if(open_.begin(), open_.end(), [dialog](const Opened& o) { return o.dialog == dialog; });
    if (found == open_.end()) {
        return;
    }
    const Opened opened = *found;
    open_.erase(found);
    open_.removeIf([](const Opened& o) { return o.dialog.isNull(); });
    QWidget* window = opened.window;
    // A window closed or minimised meanwhile stays so, and another modal
    // dialog still open keeps the keyboard.
    const QWidget* modal = QApplication::activeModalWidget();
    if (window == nullptr || !window->isVisible() || window->isMinimized() || (modal != nullptr && modal != window)) {
        return;
    }
    if (opened.focus != nullptr && opened.focus->window() == window && opened.focus->isVisible() &&
        opened.focus->isEnabled()) {
        opened.focus->setFocus(Qt::ActiveWindowFocusReason);
    }
    activateForUser(window);
}

}  // namespace srcbeam::ui
