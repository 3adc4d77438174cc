#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <memory>
#include <vector>

class QAction;
class QWidget;

namespace srcbeam::ui {

// Ties the windows together as one application. Every window is an ordinary
// top-level window, so any of them can lie in front of the others and none
// stays on top; the secondary windows leave the task bar to the main window.
// Closing the main window ends the program at once, even while a secondary
// window is open; minimising it hides the secondary windows that are open,
// and restoring it brings back exactly those, each in the state it had,
// behind the main window.
// The commands beyond the windows' own buttons live in one context menu that
// every window shows on a right click on its background, with their
// shortcuts active in every window.
class WindowShell : public QObject {
    Q_OBJECT

public:
    WindowShell(QWidget* mainWindow, const QList<QWidget*>& secondaryWindows);
    ~WindowShell() override;

    void addSecondaryWindow(QWidget* window);
    // A secondary window the shell owns from now on, destroyed with it.
    void adoptSecondaryWindow(std::unique_ptr<QWidget> window);
    // Adds a command to the context menu of every window, present and future.
    void addMenuAction(QAction* action);
    // Adds related commands, set apart from those before by a separator.
    void addMenuGroup(const QList<QAction*>& actions);

    [[nodiscard]] QWidget* mainWindow() const { return mainWindow_; }
    [[nodiscard]] QList<QWidget*> secondaryWindows() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void offerActions(QWidget* window);
    void mainWindowStateChanged();
    void noteActivation(QWidget* window);

    QWidget* mainWindow_;
    QList<QPointer<QWidget>> secondaryWindows_;
    QList<QPointer<QWidget>> hiddenWithMain_;
    // The control each of those had the focus on: a window manager may
    // activate a window just hidden (icewm passes the focus on from the
    // minimised main window), and Qt then moves its focus to the next
    // control, since the one it had is no longer visible.
    QHash<QWidget*, QPointer<QWidget>> focusWhenHidden_;
    // Every window, the one activated last at the end.
    QList<QPointer<QWidget>> activationOrder_;
    // An action may go before the shell, with the object that offers it.
    QList<QPointer<QAction>> actions_;
    std::vector<std::unique_ptr<QWidget>> owned_;
};

// What a window's button or menu entry does: shows the window, restores it
// when it was minimised on its own, and brings it to the front.
void bringToFront(QWidget* window);

}  // namespace srcbeam::ui
