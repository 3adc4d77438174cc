#pragma once
// The one place where errors of event handlers are caught and shown.

#include <QString>
#include <functional>

class QWidget;

namespace srcbeam::ui {

// Runs an event handler. An error that leaves it is shown in the error box
// (application-modal, the message with its full stop, the title as caption,
// one OK button, the error icon); afterwards the program runs on.
void runGuarded(const std::function<void()>& handler);

// The error box itself. The message is plain text, shown character for
// character: a field text that looks like markup must not be rendered.
void showErrorBox(const QString& message);

}  // namespace srcbeam::ui
