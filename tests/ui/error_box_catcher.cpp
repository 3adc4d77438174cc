/*
 * Reads and closes modal message boxes from a repeating 5 ms timer, which keeps firing inside a
 * box's own event loop, so a test may block in the call that opened it.
 */
#include "tests/ui/error_box_catcher.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>

ErrorBoxCatcher::ErrorBoxCatcher()
{
    connect(&timer_, &QTimer::timeout, this, &ErrorBoxCatcher::poll);
    timer_.start(5);
}

void ErrorBoxCatcher::poll()
{
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible()) {
        return;
    }
    ++count;
    text = box->text();
    title = box->windowTitle();
    icon = box->icon();
    buttons = box->standardButtons();
    modality = box->windowModality();
    format = box->textFormat();
    if (const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
        labelFormat = label->textFormat();
        labelText = label->text();
    }
    // Comes last, since the click closes the box.
    box->button(QMessageBox::Ok)->click();
}
