/*
 * Sends keys to the combo boxes and checks the text, the selected entry and the highlighted rest
 * after them; the last test compares a newly built box with a plain QComboBox. A typed beginning
 * is completed with the first entry that matches, and the added part is highlighted so that the
 * next key replaces it. An index of -1 means that the text is no entry of the list, which is
 * allowed and must still reach the calculation.
 */
#include <QAbstractItemView>
#include <QCompleter>
#include <QTest>

#include "tests/ui/error_box_catcher.h"
#include "tests/ui/ui_tests.h"
#include "tests/ui/windows_fixture.h"
#include "ui/auto_complete_combo_box.h"

// Typing into the combo boxes as a user entering them with Tab.
class ComboBoxTest : public QObject {
    Q_OBJECT

private:
    // The focus goes to another field first, so that entering the box is a real change of focus.
    // The Tab reason makes the line edit select its whole text, and the first key typed then
    // replaces it.
    static QComboBox* enterWithTab(Windows& w, const char* name)
    {
        QComboBox* box = w.combo(name);
        w.control1("LabeledEdit12")->setFocus(Qt::OtherFocusReason);
        box->setFocus(Qt::TabFocusReason);
        return box;
    }

    // The position is -1 when the text is no entry; highlighted is the part added by completion,
    // empty when there is none.
    static void expect(QComboBox* box, const QString& text, int position, const QString& highlighted)
    {
        QCOMPARE(box->currentText(), text);
        QCOMPARE(box->currentIndex(), position);
        QCOMPARE(box->lineEdit()->selectedText(), highlighted);
    }

private slots:
    void tabSelectsTheWholeText()
    {
        Windows w;
        QComboBox* box = enterWithTab(w, "ComboBox1");
        QCOMPARE(box->lineEdit()->selectedText(), QStringLiteral("C25"));
    }

    void keysReachTheBoxThroughRealFocus()
    {
        // Tab and typing as the keyboard delivers them: to whatever widget
        // has the focus, not to the box directly.
        Windows w;
        // Steps out and back in, so that the box is entered by a real Tab key. The focus widget is
        // asked for again before each key because these two move it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QComboBox* box = w.combo("ComboBox1");
        QCOMPARE(box->lineEdit()->selectedText(), QStringLiteral("C25"));
        QTest::keyClick(QApplication::focusWidget(), 'C');
        QTest::keyClick(QApplication::focusWidget(), '3');
        expect(box, "C30", 2, "0");
    }

    void concreteGradeCompletesAndBackspaceDeselects()
    {
        Windows w;
        QComboBox* box = enterWithTab(w, "ComboBox1");
        QTest::keyClick(box, 'C');
        // C replaces the selected C25 and is completed with the first entry that begins with it,
        // C20 at index 0.
        expect(box, "C20", 0, "20");
        // The 3 replaces the highlighted 20, giving C3, which C30 at index 2 completes.
        QTest::keyClick(box, Qt::Key_3);
        expect(box, "C30", 2, "0");
        // Removes only the highlighted 0. Completing again here would bring C30 straight back, and
        // the user could never get to C3.
        QTest::keyClick(box, Qt::Key_Backspace);
        expect(box, "C3", -1, "");
        // Now the text is a whole entry, so it is selected at index 3 with nothing left to
        // highlight.
        QTest::keyClick(box, Qt::Key_5);
        expect(box, "C35", 3, "");
    }

    void typedTextThatBeginsNoEntrySelectsNone()
    {
        Windows w;
        QComboBox* diameter = enterWithTab(w, "ComboBox4");
        QTest::keyClick(diameter, Qt::Key_2);
        expect(diameter, "20", 4, "0");
        // The 8 takes the place of the highlighted 0. No entry begins with 28, so the text stays
        // as typed and no entry is selected.
        QTest::keyClick(diameter, Qt::Key_8);
        expect(diameter, "28", -1, "");

        QComboBox* count = enterWithTab(w, "ComboBox3");
        QTest::keyClick(count, Qt::Key_8);
        expect(count, "8", -1, "");
        // The typed 8 was not added to the list.
        QCOMPARE(count->count(), 5);
    }

    void typedLettersKeepTheirCase()
    {
        Windows w;
        QComboBox* steel = enterWithTab(w, "ComboBox2");
        // The match ignores case, but only the missing 235 is added, so the typed q stays as it
        // is.
        QTest::keyClicks(steel, QStringLiteral("q"));
        QCOMPARE(steel->currentText(), QStringLiteral("q235"));
        QCOMPARE(steel->lineEdit()->selectedText(), QStringLiteral("235"));
        // Enter neither picks the upper-case entry nor adds a new one.
        QTest::keyClick(steel, Qt::Key_Return);
        QCOMPARE(steel->currentText(), QStringLiteral("q235"));
        QCOMPARE(steel->count(), 2);
    }

    void typedBarValuesReachTheCalculation()
    {
        Windows w;
        w.typeWorkedExample();
        QTest::keyClick(enterWithTab(w, "ComboBox3"), Qt::Key_8);
        QComboBox* diameter = enterWithTab(w, "ComboBox4");
        QTest::keyClicks(diameter, QStringLiteral("28"));
        QComboBox* steel = enterWithTab(w, "ComboBox2");
        QTest::keyClicks(steel, QStringLiteral("q"));
        // The lower-case grade matches no strength table, so the run stops
        // after storing the inputs.
        ErrorBoxCatcher catcher;
        QTest::mouseClick(w.control1<QPushButton>("Button1"), Qt::LeftButton);
        QCOMPARE(catcher.text, QStringLiteral("'q235' is not a valid steel grade."));
        // Neither 8 nor 28 is in its list, so these values can only come from the typed text, not
        // from a selected entry.
        QCOMPARE(w.state.TopBarCount, 8.0);
        QCOMPARE(w.state.TopBarDiameter, 28.0);
        QCOMPARE(w.state.SteelGrade, std::string("q235"));
    }

    void arrowKeysPickEntries()
    {
        Windows w;
        QComboBox* box = enterWithTab(w, "ComboBox1");
        // From C25 at index 1 to the next entry.
        QTest::keyClick(box, Qt::Key_Down);
        QCOMPARE(box->currentIndex(), 2);
        QCOMPARE(box->currentText(), QStringLiteral("C30"));
    }

    // The box is made editable without the completer QComboBox would build
    // for it; everything else must be as setEditable(true) leaves a box, down
    // to the pixels of the box and of its open list.
    void builtLikeAStandardEditableBoxWithoutACompleter()
    {
        const QStringList entries{QStringLiteral("C20"), QStringLiteral("C25"), QStringLiteral("C30")};
        QWidget boxWindow;
        QWidget referenceWindow;
        // Both boxes are children of windows on the stack, which delete them.
        auto* box = new AutoCompleteComboBox(entries, 1, &boxWindow);
        auto* reference = new QComboBox(&referenceWindow);
        reference->setEditable(true);
        reference->setInsertPolicy(QComboBox::NoInsert);
        // Must follow setEditable(true), which builds the completer that is taken away here.
        reference->setCompleter(nullptr);
        reference->setMaxVisibleItems(8);
        reference->addItems(entries);
        reference->setCurrentIndex(1);
        QCOMPARE(box->sizeHint(), reference->sizeHint());
        QCOMPARE(box->minimumSizeHint(), reference->minimumSizeHint());

        QVERIFY(box->isEditable());
        QCOMPARE(box->completer(), nullptr);
        // A null completer() alone would not show one that was built and then merely detached from
        // the line edit.
        QVERIFY(box->findChildren<QCompleter*>().isEmpty());
        QCOMPARE(box->itemDelegate()->metaObject()->className(), reference->itemDelegate()->metaObject()->className());
        QCOMPARE(box->view()->verticalScrollBarPolicy(), reference->view()->verticalScrollBarPolicy());
        QCOMPARE(box->focusPolicy(), reference->focusPolicy());
        QCOMPARE(box->insertPolicy(), reference->insertPolicy());
        QCOMPARE(box->lineEdit()->palette(), reference->lineEdit()->palette());
        QCOMPARE(box->lineEdit()->hasFrame(), reference->lineEdit()->hasFrame());
        QCOMPARE(box->lineEdit()->contextMenuPolicy(), reference->lineEdit()->contextMenuPolicy());
        // Compared with the box itself, since each line edit has its own box as focus proxy.
        QCOMPARE(box->lineEdit()->focusProxy(), box);
        QCOMPARE(box->testAttribute(Qt::WA_InputMethodEnabled), reference->testAttribute(Qt::WA_InputMethodEnabled));

        // Each in a window of its own, drawn under the same conditions: the
        // boxes before any window is shown, the open lists one after the
        // other.
        box->setGeometry(8, 8, 49, 21);
        reference->setGeometry(8, 8, 49, 21);
        QCOMPARE(box->grab().toImage(), reference->grab().toImage());
        QList<QImage> lists;
        // The cast gives the list a single element type; the two pointers differ in type without
        // it.
        for (QComboBox* each : {static_cast<QComboBox*>(box), reference}) {
            each->window()->show();
            QVERIFY(QTest::qWaitForWindowExposed(each->window()));
            each->showPopup();
            // The view's window is the popup around the list, so its frame is compared as well.
            lists << each->view()->window()->grab().toImage();
            each->hidePopup();
            each->window()->hide();
        }
        QCOMPARE(lists[0], lists[1]);
    }
};

REGISTER_UI_TEST(ComboBoxTest)
#include "combo_box_test.moc"
