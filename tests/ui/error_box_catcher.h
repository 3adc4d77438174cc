#pragma once

#include <QMessageBox>
#include <QObject>
#include <QTimer>

// Watches for the application-modal error box, records what it shows and
// presses its OK button, as a user would.
class ErrorBoxCatcher : public QObject {
    Q_OBJECT

public:
    ErrorBoxCatcher();

    int count = 0;
    QString text;
    QString title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    Qt::WindowModality modality = Qt::NonModal;

private:
    void poll();
    QTimer timer_;
};
