#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QWidget;

namespace srcbeam::ui {

// Dialogs and message boxes of the program, whoever opens them: they stay off
// the task bar, which keeps the main window's one entry, and when one closes
// the window the user was in when it opened is active again with the focus
// on the control that had it. Window managers choose differently which
// window to activate when a dialog goes (openbox takes the main window even
// when the dialog belonged to the crack window in front of it), so the
// program asks for that window itself.
class DialogReturn : public QObject {
    Q_OBJECT

public:
    explicit DialogReturn(QObject* parent);
    ~DialogReturn() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Opened {
        QPointer<QWidget> dialog;
        QPointer<QWidget> window;
        QPointer<QWidget> focus;
    };

    void opened(QWidget* dialog);
    void closed(QWidget* dialog);

    QList<Opened> open_;
};

// Whether a top-level widget is a dialog or message box, as opposed to one
// of the program's windows, a menu or a tooltip.
[[nodiscard]] bool isDialog(const QWidget* widget);

}  // namespace srcbeam::ui
