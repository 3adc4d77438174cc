/*
 * Draws widgets and actions from one seeded generator until 3000 events are done, then enters the
 * worked example and compares the results of both windows. One ErrorBoxCatcher lives through the
 * whole test; without it the first modal box would halt the run.
 */
#include <QKeyEvent>
#include <QTest>
#include <random>

#include "tests/calc_fixture.h"
#include "tests/ui/error_box_catcher.h"
#include "tests/ui/ui_tests.h"
#include "tests/ui/windows_fixture.h"

// A seeded, bounded run of random typing, Tab, Backspace, list picks, button
// presses and closing across both windows, every error box closed as it
// comes. Afterwards both windows must still calculate a known-good input.
class MonkeyTest : public QObject {
    Q_OBJECT

    // QTest types ASCII only; other characters arrive as text without a key.
    static void typeCharacter(QWidget* target, QChar character)
    {
        if (character.unicode() < 0x80) {
            QTest::keyClicks(target, QString(character));
            return;
        }
        // sendEvent delivers at once and does not take ownership, so the events can live on the
        // stack.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(character));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(character));
        QApplication::sendEvent(target, &press);
        QApplication::sendEvent(target, &release);
    }

private slots:
    void randomUseLeavesBothWindowsWorking()
    {
        Windows w;
        ErrorBoxCatcher catcher;
        // The standard fixes the output of mt19937 for a seed, and plain remainders are used below
        // because the library distributions may differ between implementations.
        std::mt19937 random(1216);
        const QString keys = QStringLiteral("0123456789.,eE+- CQcq中");
        const QList<QWidget*> targets = w.form1.findChildren<QWidget*>() + w.form2.findChildren<QWidget*>();
        const QList<QPushButton*> buttons = {w.control1<QPushButton>("Button1"), w.control1<QPushButton>("Button2"),
                                             w.control2<QPushButton>("Button1")};
        constexpr int Events = 3000;
        int performed = 0;
        while (performed < Events) {
            QWidget* target = targets[static_cast<int>(random() % static_cast<std::uint64_t>(targets.size()))];
            // Checked at each draw, since form2 comes and goes during the run. A draw passed over
            // here does not count as an event. Only form2 is closed by the loop, so form1 goes on
            // offering targets.
            if (!target->isVisible() || !(target->focusPolicy() & Qt::TabFocus)) {
                continue;
            }
            ++performed;
            // Values 5 to 7 fall to default, so three events in eight type a character. Case 4
            // closes form2 in one of 20 draws, about one event in 160, and otherwise does nothing,
            // yet still counts.
            switch (random() % 8) {
                case 0:
                    QTest::keyClick(target, Qt::Key_Tab);
                    break;
                case 1:
                    QTest::keyClick(target, Qt::Key_Backspace);
                    break;
                case 2:
                    QTest::keyClick(target, (random() & 1U) != 0 ? Qt::Key_Down : Qt::Key_Up);
                    break;
                case 3:
                    QTest::mouseClick(buttons[static_cast<int>(random() % static_cast<std::uint64_t>(buttons.size()))],
                                      Qt::LeftButton);
                    break;
                case 4:
                    if (random() % 20 == 0) {
                        w.form2.close();
                    }
                    break;
                default:
                    target->setFocus(Qt::TabFocusReason);
                    typeCharacter(target, keys[static_cast<int>(random() % static_cast<std::uint64_t>(keys.size()))]);
                    break;
            }
        }
        QVERIFY(srcbeam::test::AllFinite(w.state));

        // Known-good input through both windows.
        for (const char* name : {"ComboBox1", "ComboBox2", "ComboBox3", "ComboBox4", "ComboBox5", "ComboBox6"}) {
            // Clears away whatever the run picked or typed. With the two lines after the loop, the
            // lists stand where a new window has them: ComboBox1 at 1, ComboBox6 at 4, the rest at
            // 0.
            w.combo(name)->setCurrentIndex(0);
        }
        w.combo("ComboBox1")->setCurrentIndex(1);
        w.combo("ComboBox6")->setCurrentIndex(4);
        w.typeWorkedExample();
        QTest::mouseClick(w.control1<QPushButton>("Button1"), Qt::LeftButton);
        QCOMPARE(w.control1("LabeledEdit11")->text(), QStringLiteral("578.234916206075"));
        QCOMPARE(w.control1("LabeledEdit12")->text(), QStringLiteral("613.884"));
        // Follows the calculation, in the order that the caption of Label13 in the main window
        // asks for.
        QTest::mouseClick(w.control1<QPushButton>("Button2"), Qt::LeftButton);
        w.typeInto(w.control2("LabeledEdit1"), QStringLiteral("200"));
        w.typeInto(w.control2("LabeledEdit2"), QStringLiteral("150"));
        w.typeInto(w.control2("LabeledEdit3"), QStringLiteral("6"));
        QTest::mouseClick(w.control2<QPushButton>("Button1"), Qt::LeftButton);
        QCOMPARE(w.control2("LabeledEdit6")->text(), QStringLiteral("7.83655234487835"));
        QVERIFY(srcbeam::test::AllFinite(w.state));
        qInfo("monkey: %d events, %d error boxes closed", Events, catcher.count);
    }
};

REGISTER_UI_TEST(MonkeyTest)
#include "monkey_test.moc"
