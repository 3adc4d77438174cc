#pragma once

#include <QList>
#include <QObject>

class QAction;
class QWidget;

namespace srcbeam::ui {

// Ties the windows together as one application: closing the main window ends
// the program at once, even while a secondary window is open, and minimising
// the main window takes every open secondary window along. The commands
// beyond the windows' own buttons live in one context menu that every window
// shows on a right click on its background, with their shortcuts active in
// every window.
class WindowShell : public QObject {
    Q_OBJECT

public:
    WindowShell(QWidget* mainWindow, const QList<QWidget*>& secondaryWindows);

    void addSecondaryWindow(QWidget* window);
    // Adds a command to the context menu of every window, present and future.
    void addMenuAction(QAction* action);

    [[nodiscard]] QWidget* mainWindow() const { return mainWindow_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void offerActions(QWidget* window);

    QWidget* mainWindow_;
    QList<QWidget*> secondaryWindows_;
    QList<QWidget*> hiddenWithMain_;
    QList<QAction*> actions_;
};

}  // namespace srcbeam::ui
