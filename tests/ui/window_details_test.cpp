#include <QAction>
#include <QTest>

#include "tests/ui/ui_tests.h"
#include "tests/ui/windows_fixture.h"

// What a user meets first: long texts kept whole, typing at start replacing
// the concrete grade, one program window with the crack window owned by it,
// and the program's commands on both windows' background menu.
class WindowDetailsTest : public QObject {
    Q_OBJECT

private slots:
    void fieldsKeepTextsOfAnyLength()
    {
        Windows w;
        const QString longText(40000, QLatin1Char('7'));
        QList<QLineEdit*> edits;
        for (QWidget* window : {static_cast<QWidget*>(&w.form1), static_cast<QWidget*>(&w.form2)}) {
            for (QLineEdit* edit : window->findChildren<QLineEdit*>()) {
                if (edit->window() == window) {
                    edits.append(edit);
                }
            }
        }
        QCOMPARE(edits.size(), 10 + 6 + 6);
        for (QLineEdit* edit : edits) {
            edit->setText(longText);
            QCOMPARE(edit->text().size(), longText.size());
        }
        // Typed, not only set: one character past Qt's default limit.
        QLineEdit* depth = w.control1("LabeledEdit1");
        depth->setText(QString(32767, QLatin1Char('1')));
        depth->end(false);
        QTest::keyClick(depth, '2');
        QCOMPARE(depth->text().size(), 32768);
    }

    void typingAtStartReplacesTheConcreteGrade()
    {
        Windows w;
        QComboBox* concrete = w.combo("ComboBox1");
        QCOMPARE(QApplication::focusWidget(), concrete);
        QCOMPARE(concrete->lineEdit()->selectedText(), QStringLiteral("C25"));
        QTest::keyClick(QApplication::focusWidget(), 'C');
        QTest::keyClick(QApplication::focusWidget(), '3');
        QCOMPARE(concrete->currentText(), QStringLiteral("C30"));
        QCOMPARE(concrete->currentIndex(), 2);
    }

    void crackWindowBelongsToTheMainWindow()
    {
        Windows w;
        QVERIFY(w.form2.isWindow());
        QCOMPARE(w.form2.parentWidget(), &w.form1);
        // The dialog type is what makes window systems mark it as owned
        // (transient for the main window), while it keeps the usual buttons.
        QCOMPARE(w.form2.windowType(), Qt::Dialog);
        QVERIFY(w.form2.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
        QTest::mouseClick(w.control1<QPushButton>("Button2"), Qt::LeftButton);
        QVERIFY(w.form2.isVisible());
        QVERIFY(w.form2.windowHandle() != nullptr);
        QCOMPARE(w.form2.windowHandle()->transientParent(), w.form1.windowHandle());
    }

    void menuCommandsReachEveryWindow()
    {
        Windows w;
        QWidget third;
        w.shell.addSecondaryWindow(&third);
        int triggered = 0;
        QAction command(QStringLiteral("命令"));
        command.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
        connect(&command, &QAction::triggered, [&triggered] { ++triggered; });
        w.shell.addMenuAction(&command);
        for (QWidget* window : {static_cast<QWidget*>(&w.form1), static_cast<QWidget*>(&w.form2), &third}) {
            QCOMPARE(window->contextMenuPolicy(), Qt::ActionsContextMenu);
            QVERIFY(window->actions().contains(&command));
        }
        QTest::keyClick(&w.form1, Qt::Key_K, Qt::ControlModifier);
        QCOMPARE(triggered, 1);
    }
};

REGISTER_UI_TEST(WindowDetailsTest)
#include "window_details_test.moc"
