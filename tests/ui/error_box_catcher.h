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
    // How the box and the label that shows its text treat markup.
    Qt::TextFormat format = Qt::AutoText;
    Qt::TextFormat labelFormat = Qt::AutoText;
    QString labelText;

private:
    void poll();
    QTimer timer_;
};
