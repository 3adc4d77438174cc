/*
 * Checks behaviour that belongs to the program as a whole: how it ends, how its windows minimise
 * together, the language of Qt's own texts, the decimal separator and the icon. Tests that need
 * windows build a fresh Windows fixture and drive it with clicks, keys and window states. The
 * others go straight to Qt widgets, qApp or srcbeam functions, whose state is shared by the whole
 * process.
 */
#include <QDialogButtonBox>
#include <QMenu>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include "calc/decimal_separator.h"
#include "drawing/program_icon.h"
#include "tests/ui/ui_tests.h"
#include "tests/ui/windows_fixture.h"
#include "ui/app.h"
#include "ui/study_window.h"

class ShellTest : public QObject {
    Q_OBJECT

private slots:
    void closingTheMainWindowEndsTheProgram()
    {
        Windows w;
        QTest::mouseClick(w.control1<QPushButton>("Button2"), Qt::LeftButton);
        // With the second window open, closing the main one does not close the last visible
        // window, so the loop has to end for another reason.
        QVERIFY(w.form2.isVisible());
        // Closing the main window inside the event loop must end that loop at
        // once; the second timer only guards against a hang.
        QTimer::singleShot(0, &w.form1, [&] { w.form1.close(); });
        // Exit code 7 differs from the 0 expected below, so a loop stopped by this guard fails the
        // comparison.
        QTimer::singleShot(2000, qApp, [] { QCoreApplication::exit(7); });
        QCOMPARE(QCoreApplication::exec(), 0);
    }

    void minimisingTheMainWindowTakesTheOpenWindowsAlong()
    {
        Windows w;
        installStudyWindow(w.shell, &w.form1, &w.form2);
        QTest::mouseClick(w.control1<QPushButton>("Button2"), Qt::LeftButton);
        QTest::keyClick(&w.form1, Qt::Key_T, Qt::ControlModifier);
        StudyWindow* study = findStudyWindow(w.shell);
        QVERIFY(study != nullptr && study->isVisible());
        // The crack window minimised on its own comes back minimised.
        w.form2.setWindowState(Qt::WindowMinimized);
        // Window states may change only after events are handled, so the checks poll. A minimised
        // window still counts as visible in Qt, which is why isVisible() and isMinimized() can
        // both hold after the restore.
        QTRY_VERIFY(w.form2.isMinimized());
        w.form1.setWindowState(Qt::WindowMinimized);
        QTRY_VERIFY(!w.form2.isVisible());
        QVERIFY(!study->isVisible());
        w.form1.setWindowState(Qt::WindowNoState);
        QTRY_VERIFY(w.form2.isVisible());
        QVERIFY(w.form2.isMinimized());
        QVERIFY(study->isVisible());
        QVERIFY(!study->isMinimized());

        // A window closed before stays closed.
        study->close();
        w.form1.setWindowState(Qt::WindowMinimized);
        // The closed study window is hidden already and proves nothing here; the crack window
        // shows that the minimising took effect.
        QTRY_VERIFY(!w.form2.isVisible());
        w.form1.setWindowState(Qt::WindowNoState);
        QTRY_VERIFY(w.form2.isVisible());
        QVERIFY(!study->isVisible());
    }

    void qtsOwnTextsAreChinese()
    {
        // Whatever the locale (the tests run in C.UTF-8): standard buttons,
        // and the edit boxes' context menu.
        QMessageBox box(QMessageBox::Critical, QStringLiteral("标题"), QStringLiteral("文字"), QMessageBox::Ok);
        QCOMPARE(box.button(QMessageBox::Ok)->text(), QStringLiteral("确定"));
        QDialogButtonBox buttons(QDialogButtonBox::Save | QDialogButtonBox::Cancel);
        QCOMPARE(buttons.button(QDialogButtonBox::Save)->text(), QStringLiteral("保存"));
        QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("取消"));
        QLineEdit edit;
        const std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
        QStringList texts;
        for (const QAction* action : menu->actions()) {
            if (!action->isSeparator()) {
                // Qt puts the shortcut after a tab in the action's text; only the part before it
                // is compared.
                texts << action->text().section(QLatin1Char('\t'), 0, 0);
            }
        }
        QCOMPARE(texts, QStringList({QStringLiteral("撤消(&U)"), QStringLiteral("重做(&R)"), QStringLiteral("剪切(&T)"),
                                     QStringLiteral("复制(&C)"), QStringLiteral("粘贴(&P)"), QStringLiteral("删除"),
                                     QStringLiteral("全选")}));
    }

    void localeChangeRereadsTheSeparator()
    {
        // Qt refreshes its system locale when the system announces a change;
        // the application then reads the separator again.
        srcbeam::SetDecimalSeparator("x");
        // sendEvent() delivers at once, so the separator must already be reread when the next line
        // compares it. Only a reread can replace the "x".
        QEvent change(QEvent::LocaleChange);
        QCoreApplication::sendEvent(qApp, &change);
        QCOMPARE(QString::fromStdString(std::string(srcbeam::DecimalSeparator())), QLocale::system().decimalPoint());
    }

    void programIcon()
    {
        const QImage icon = srcbeam::drawing::programIcon();
        QCOMPARE(icon.size(), QSize(32, 32));
        QCOMPARE(icon.pixelColor(0, 0), QColor(0, 255, 255));
        QCOMPARE(icon.pixelColor(1, 1), QColor(Qt::white));
        // Coordinates are x, y from the top left. Black at (15, 16) beside white at (14, 16) would
        // expose a shift by one column.
        QCOMPARE(icon.pixelColor(7, 4), QColor(Qt::black));
        QCOMPARE(icon.pixelColor(23, 27), QColor(Qt::black));
        QCOMPARE(icon.pixelColor(15, 16), QColor(Qt::black));
        QCOMPARE(icon.pixelColor(20, 24), QColor(Qt::black));
        QCOMPARE(icon.pixelColor(14, 16), QColor(Qt::white));
        QVERIFY(!QApplication::windowIcon().isNull());
    }
};

// The class with Q_OBJECT lives in a .cpp, so its .moc has to be included after it.
REGISTER_UI_TEST(ShellTest)
#include "shell_test.moc"
