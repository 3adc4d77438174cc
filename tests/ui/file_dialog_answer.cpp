/*
 * Answers a modal save dialog from a callback that runs inside the dialog's own event loop.
 */
#include "tests/ui/file_dialog_answer.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>

void saveThroughFileDialog(QPushButton* button, const QString& type, const QString& name)
{
    // Queued before the click below, which does not return until the dialog closes.
    QTimer::singleShot(0, button, [type, name] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog != nullptr);
        for (const QString& filter : dialog->nameFilters()) {
            if (filter.startsWith(type)) {
                dialog->selectNameFilter(filter);
            }
        }
        dialog->selectFile(name);
        // This child exists only in Qt's own widget dialog, not in a native one.
        auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        QTest::mouseClick(buttons->button(QDialogButtonBox::Save), Qt::LeftButton);
    });
    QTest::mouseClick(button, Qt::LeftButton);
}
