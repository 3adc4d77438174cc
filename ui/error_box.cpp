/*
 * Runs handlers so that an exception ends in a modal message instead of leaving the event loop;
 * the box opens only after the catch block has ended, from the copied message text.
 */
#include "ui/error_box.h"

#include <QApplication>
#include <QMessageBox>

#include "calc/errors.h"
#include "calc/fpu_environment.h"
#include "ui/application_title.h"

namespace srcbeam::ui {

void showErrorBox(const QString& message)
{
    QMessageBox box(QMessageBox::Critical, applicationTitle(), message, QMessageBox::Ok, QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

void runGuarded(const std::function<void()>& handler)
{
    std::string message;
    try {
        handler();
        return;
    } catch (const Exception& error) {
        message = error.Message();
    } catch (const std::exception& error) {
        message = error.what();
    }
    // Reached only after an error, and before the box, whose own event loop would otherwise run in
    // the floating-point state the handler left.
    ResetFloatingPointEnvironment();
    showErrorBox(QString::fromStdString(ErrorBoxText(message)));
}

}  // namespace srcbeam::ui
