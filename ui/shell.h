#pragma once

#include <QObject>

class QWidget;

// Ties the two windows together as one application: closing the main window
// ends the program at once, even while the crack and deflection window is
// open, and minimising the main window takes that window along.
class WindowShell : public QObject {
    Q_OBJECT

public:
    WindowShell(QWidget* mainWindow, QWidget* secondWindow);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* mainWindow_;
    QWidget* secondWindow_;
    bool hiddenWithMain_ = false;
};
