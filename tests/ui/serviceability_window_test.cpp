/*
 * Exercises the crack and deflection window through the Windows fixture: its layout and tab order,
 * the results of the worked example, what an error leaves behind, and what survives closing. Each
 * test makes its own fixture, so its fields start afresh. The order of calls matters, because a
 * calculation here builds on a capacity run made in the main window; calculateWorkedExample
 * therefore presses the main window's button before opening this window and typing the loads.
 */
#include <QLabel>
#include <QTest>

#include "tests/ui/error_box_catcher.h"
#include "tests/ui/ui_tests.h"
#include "tests/ui/windows_fixture.h"

class ServiceabilityWindowTest : public QObject {
    Q_OBJECT

private:
    // A failed QVERIFY returns only from this helper; the calling test is marked as failed but
    // carries on.
    static void openSecondWindow(Windows& w)
    {
        QTest::mouseClick(w.control1<QPushButton>("Button2"), Qt::LeftButton);
        QVERIFY(w.form2.isVisible());
        (void)QTest::qWaitForWindowExposed(&w.form2);
    }

    static void typeLoads(Windows& w, const QString& ms, const QString& ml, const QString& span)
    {
        w.typeInto(w.control2("LabeledEdit1"), ms);
        w.typeInto(w.control2("LabeledEdit2"), ml);
        w.typeInto(w.control2("LabeledEdit3"), span);
    }

    static void calculate(Windows& w) { QTest::mouseClick(w.control2<QPushButton>("Button1"), Qt::LeftButton); }

    // The typical use: the worked example in the main window, then Ms 200,
    // Ml 150 and L 6 in this one.
    static void calculateWorkedExample(Windows& w)
    {
        w.typeWorkedExample();
        QTest::mouseClick(w.control1<QPushButton>("Button1"), Qt::LeftButton);
        openSecondWindow(w);
        typeLoads(w, "200", "150", "6");
        calculate(w);
    }

    // The crack width comes first although its field has the highest number. That puts the value
    // the calculation writes first at index 0, and mid(1) yields the two written after it.
    static QStringList results(Windows& w)
    {
        return {w.control2("LabeledEdit7")->text(), w.control2("LabeledEdit5")->text(),
                w.control2("LabeledEdit6")->text()};
    }

private slots:
    void layoutAndFirstFocus()
    {
        Windows w;
        openSecondWindow(w);
        QCOMPARE(w.form2.windowTitle(), QStringLiteral("裂缝、挠度"));
        QCOMPARE(w.control2<QLabel>("Label2")->text(), QStringLiteral("(按照简支梁,均布荷载计算)         "));
        QCOMPARE(w.control2("LabeledEdit5")->geometry(), QRect(208, 280, 121, 21));
        // A lower bound only, so that larger fonts or styles may widen the window.
        QVERIFY(w.form2.width() >= 536 && w.form2.height() >= 325);
        QCOMPARE(w.form2.focusWidget(), w.control2<QPushButton>("Button1"));
        const QStringList order = {"Button1",      "LabeledEdit1", "LabeledEdit2", "LabeledEdit3",
                                   "LabeledEdit5", "LabeledEdit6", "LabeledEdit7", "Button1"};
        QWidget* current = w.control2<QPushButton>("Button1");
        for (const QString& name : order.mid(1)) {
            // The focus chain also holds widgets that Tab does not stop at and unnamed inner ones;
            // both are passed over. The expected list ends with Button1 again, which proves that
            // the order closes into a ring.
            do {
                current = current->nextInFocusChain();
            } while (!(current->focusPolicy() & Qt::TabFocus) || current->objectName().isEmpty());
            QCOMPARE(current->objectName(), name);
        }
    }

    void typicalUse()
    {
        Windows w;
        calculateWorkedExample(w);
        QCOMPARE(results(w), QStringList({"0.0872517147907575", "71664167517114.7", "7.83655234487835"}));
    }

    void beforeAnyCapacityRunChangesNoResult()
    {
        Windows w;
        openSecondWindow(w);
        // The focus starts on the button: Enter presses it with the inputs empty.
        ErrorBoxCatcher catcher;
        // Reading the empty text fails before the missing capacity run can matter, hence this
        // message and not the one further down.
        QTest::keyClick(w.control2<QPushButton>("Button1"), Qt::Key_Return);
        QCOMPARE(catcher.count, 1);
        QCOMPARE(catcher.text, QStringLiteral("'' is not a valid floating point value."));

        typeLoads(w, "200", "150", "6");
        calculate(w);
        // The count runs on over both attempts. The loads are now valid, so what fails is the
        // calculation without a capacity run, and no result field has been touched.
        QCOMPARE(catcher.count, 2);
        QCOMPARE(catcher.text, QStringLiteral("Invalid floating point operation."));
        QCOMPARE(results(w), QStringList({"", "", ""}));
    }

    void failureAfterTheCrackWidthKeepsTheOtherResults()
    {
        Windows w;
        calculateWorkedExample(w);
        // Recalculate the main window without bottom bars.
        w.combo("ComboBox5")->setEditText(QStringLiteral("0"));
        QTest::mouseClick(w.control1<QPushButton>("Button1"), Qt::LeftButton);
        // A new run in the main window leaves the texts shown here alone; they change only when
        // this window calculates.
        QCOMPARE(results(w), QStringList({"0.0872517147907575", "71664167517114.7", "7.83655234487835"}));
        ErrorBoxCatcher catcher;
        calculate(w);
        QCOMPARE(catcher.text, QStringLiteral("Floating point division by zero."));
        const QStringList after = results(w);
        // With no bottom bars the crack width is still computed and written, then the division by
        // zero ends the run. So the first field changes while the other two keep the values of the
        // earlier run.
        QVERIFY(after[0] != "0.0872517147907575");
        QCOMPARE(after.mid(1), QStringList({"71664167517114.7", "7.83655234487835"}));
    }

    void closingOnlyHides()
    {
        Windows w;
        openSecondWindow(w);
        typeLoads(w, "1", "2", "3");
        // Focus goes to a field other than the initial Button1, so that a window reset on
        // reopening would be noticed.
        w.control2("LabeledEdit2")->setFocus();
        w.form2.move(300, 200);
        // Read back after the move instead of assuming 300, 200, as the window system may place
        // the window elsewhere.
        const QPoint where = w.form2.pos();
        w.form2.close();
        QVERIFY(!w.form2.isVisible());
        QVERIFY(w.form1.isVisible());
        openSecondWindow(w);
        QCOMPARE(w.control2("LabeledEdit3")->text(), QStringLiteral("3"));
        QCOMPARE(w.form2.pos(), where);
        QCOMPARE(w.form2.focusWidget(), w.control2("LabeledEdit2"));
        // Pressing the button again while shown changes nothing.
        openSecondWindow(w);
        QCOMPARE(w.control2("LabeledEdit1")->text(), QStringLiteral("1"));
    }
};

REGISTER_UI_TEST(ServiceabilityWindowTest)
#include "serviceability_window_test.moc"
