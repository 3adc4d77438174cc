/*
 * Tests the choice of a standard steel section, from the dialog down to the results computed with
 * it. SectionWindows opens the dialog with Ctrl+H, filters its table and presses its button; the
 * tests then read the four steel fields of the main window. Further tests carry a section into the
 * calculation, the study window and a beam file, and compare with the command line program or with
 * fixed values. A closed dialog lingers until its deferred deletion is delivered, so a test that
 * opens a second one delivers it first.
 */
#include <QAction>
#include <QLabel>
#include <QSignalSpy>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <fstream>

#include "sections/designation.h"
#include "tests/process.h"
#include "tests/separator_guard.h"
#include "tests/ui/error_box_catcher.h"
#include "tests/ui/ui_tests.h"
#include "tests/ui/windows_fixture.h"
#include "ui/beam_file_actions.h"
#include "ui/section_dialog.h"
#include "ui/study_window.h"

namespace {

// hs, bs, tf, tw in the main window.
constexpr const char* SteelDepthEdit = "LabeledEdit5";
constexpr const char* FlangeWidthEdit = "LabeledEdit6";
constexpr const char* FlangeThicknessEdit = "LabeledEdit7";
constexpr const char* WebThicknessEdit = "LabeledEdit8";

struct SectionWindows : Windows {
    // The base fixture is complete before this body runs, so shell and form1 already exist when
    // the dialog command is attached to them.
    SectionWindows() { installSectionDialog(shell, &form1); }

    // Opens the dialog as a user does: Ctrl+H while typing in a field of
    // the window.
    SectionDialog* open(QWidget& window, QWidget* focus)
    {
        // The shortcut goes to the focused widget of the active window, so both are set before the
        // key is sent.
        QApplication::setActiveWindow(&window);
        focus->setFocus();
        // The key click has to return while the dialog is still open, since the tests go on to
        // work in it. The dialog is looked up under form1 even when form2 was the window typed in.
        QTest::keyClick(focus, Qt::Key_H, Qt::ControlModifier);
        return form1.findChild<SectionDialog*>();
    }

    // The dialog's widgets are reached by object name. A name changed in the dialog but not here
    // makes the lookup return null.
    static QTableWidget* table(SectionDialog& dialog) { return dialog.findChild<QTableWidget*>("sections"); }

    // Filtering hides rows and leaves them in the table, so rowCount() stays the same and the
    // hidden rows have to be skipped.
    static QStringList shown(SectionDialog& dialog)
    {
        QStringList designations;
        QTableWidget* rows = table(dialog);
        for (int row = 0; row < rows->rowCount(); ++row) {
            if (!rows->isRowHidden(row)) {
                designations << rows->item(row, 0)->text();
            }
        }
        return designations;
    }

    // Types key by key after clearing, so the filter also runs on each shorter text, as it would
    // for a user. An empty text just removes the filter.
    static void filter(SectionDialog& dialog, const QString& text)
    {
        QLineEdit* edit = dialog.findChild<QLineEdit*>("filter");
        edit->clear();
        QTest::keyClicks(edit, text);
    }

    // Narrows to one section and presses 选用.
    void choose(SectionDialog& dialog, const QString& designation)
    {
        filter(dialog, designation);
        // A failed comparison in a helper returns only from the helper: the failure is recorded,
        // but the calling test goes on.
        QCOMPARE(shown(dialog), QStringList{designation});
        // No row is clicked first; with one row left, the button takes that one.
        QTest::mouseClick(dialog.findChild<QPushButton*>("choose"), Qt::LeftButton);
    }

    QStringList steelFields()
    {
        // Web before flange thickness, as in a designation: HN600×200×11×17 gives 600, 200, 11,
        // 17, although the flange field has the lower number.
        return {control1(SteelDepthEdit)->text(), control1(FlangeWidthEdit)->text(), control1(WebThicknessEdit)->text(),
                control1(FlangeThicknessEdit)->text()};
    }
};

class StandardSectionsTest : public QObject {
    Q_OBJECT

private slots:
    void ctrlHOpensTheDialogFromBothWindows()
    {
        SectionWindows w;
        SectionDialog* dialog = w.open(w.form1, w.control1("LabeledEdit1"));
        QVERIFY(dialog != nullptr);
        QVERIFY(dialog->isVisible());
        // No filter is set yet, so this is the full list of all series.
        QCOMPARE(SectionWindows::shown(*dialog).size(), 130);
        dialog->reject();
        // deleteLater() takes effect only when its event is delivered. Without this line the
        // rejected dialog would still be found below, and again by the next open().
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(w.form1.findChild<SectionDialog*>() == nullptr);

        w.form2.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w.form2));
        QVERIFY(w.open(w.form2, w.control2("LabeledEdit1")) != nullptr);
        // The command is in the context menu of both windows.
        for (QWidget* window : {static_cast<QWidget*>(&w.form1), static_cast<QWidget*>(&w.form2)}) {
            bool offered = false;
            for (const QAction* action : window->actions()) {
                offered = offered || action->text() == QStringLiteral("选择型钢截面…");
            }
            QVERIFY(offered);
        }
    }

    void filterNarrowsAsYouType()
    {
        SectionWindows w;
        SectionDialog* dialog = w.open(w.form1, w.control1("LabeledEdit1"));
        SectionWindows::filter(*dialog, QStringLiteral("HN4"));
        const QStringList hn4 = SectionWindows::shown(*dialog);
        QCOMPARE(hn4.size(), 11);
        for (const QString& designation : hn4) {
            QVERIFY2(designation.startsWith(QStringLiteral("HN4")), qPrintable(designation));
        }
        // The sign ×, a small x and a capital X between spaces must all match, and the text may
        // start inside the designation, after the series letters.
        for (const QString& typed :
             {QStringLiteral("400×200"), QStringLiteral("400x200"), QStringLiteral("400 X 200")}) {
            SectionWindows::filter(*dialog, typed);
            QCOMPARE(SectionWindows::shown(*dialog), QStringList{QStringLiteral("HN400×200×8×13")});
        }
        // The text filter is emptied first, so that the 27 rows come from the series alone.
        SectionWindows::filter(*dialog, QString());
        auto* series = dialog->findChild<QComboBox*>("series");
        series->setCurrentIndex(series->findText(QStringLiteral("HT 薄壁")));
        QCOMPARE(SectionWindows::shown(*dialog).size(), 27);
        // Text and series apply together: 400×200 exists in HN but not in HT, so nothing is left
        // and there is nothing to choose.
        SectionWindows::filter(*dialog, QStringLiteral("400×200"));
        QVERIFY(SectionWindows::shown(*dialog).isEmpty());
        QVERIFY(!dialog->findChild<QPushButton*>("choose")->isEnabled());
    }

    // The standard's values, with the window's decimal separator; the other
    // fields as they were, and the four still free to edit.
    void choosingFillsTheFourFields()
    {
        SectionWindows w;
        w.typeWorkedExample();
        const QString depth = w.control1("LabeledEdit1")->text();
        const QString cover = w.control1("LabeledEdit9")->text();
        w.choose(*w.open(w.form1, w.control1("LabeledEdit1")), QStringLiteral("HN600×200×11×17"));
        QCOMPARE(w.steelFields(), (QStringList{"600", "200", "11", "17"}));
        QCOMPARE(w.control1("LabeledEdit1")->text(), depth);
        QCOMPARE(w.control1("LabeledEdit9")->text(), cover);
        // The dialog may be gone or just hidden and waiting for deletion; both count as closed.
        QVERIFY(w.form1.findChild<SectionDialog*>() == nullptr || !w.form1.findChild<SectionDialog*>()->isVisible());

        {
            const srcbeam::test::SeparatorGuard comma(",");
            // Removes the first dialog before the next is opened, as open() returns whichever one
            // it finds first.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            // The designation keeps its point whatever the separator, while the fields take the
            // comma: 151.5 is filtered for and 151,5 is filled in.
            w.choose(*w.open(w.form1, w.control1("LabeledEdit1")), QStringLiteral("HN475×151.5×8.5×15.5"));
            QCOMPARE(w.steelFields(), (QStringList{"475", "151,5", "8,5", "15,5"}));
        }
        w.typeInto(w.control1(FlangeWidthEdit), QStringLiteral("150"));
        QCOMPARE(w.control1(FlangeWidthEdit)->text(), QStringLiteral("150"));
    }

    // A beam of HN500×200×10×16 computes exactly as the command computes it.
    void chosenSectionComputesLikeTheCommand()
    {
        SectionWindows w;
        w.typeWorkedExample();
        w.choose(*w.open(w.form1, w.control1("LabeledEdit1")), QStringLiteral("HN500×200×10×16"));
        QTest::mouseClick(w.control1<QPushButton>("Button1"), Qt::LeftButton);
        // The separator is passed explicitly so that the output does not follow the system's
        // locale. Inputs not named here are left to the command and must agree with the worked
        // example typed in the window.
        const auto run = srcbeam::test::RunProcess(
            SRCBEAM_CALC_EXE, {"--decimal-separator=.", "h=600", "b=300", "section=HN500×200×10×16", "as=100",
                               "as-prime=100", "bottom-count=4"});
        // Compares texts, not numbers, so both programs must also format the results with the same
        // digits.
        QCOMPARE(QString::fromStdString(run.out),
                 QStringLiteral("bending=%1\nshear=%2\n")
                     .arg(w.control1("LabeledEdit11")->text(), w.control1("LabeledEdit12")->text()));
    }

    // The study window varies the section through a whole series and marks
    // the lightest that passes, as the command finds it.
    void studyWindowFindsTheLightestSection()
    {
        SectionWindows w;
        installStudyWindow(w.shell, &w.form1, &w.form2);
        w.typeWorkedExample();
        // With both covers empty the study places each section at (h − hs)/2. For h = 600 and
        // HN504×153×10×18 that is (600 − 504)/2 = 48 mm.
        w.control1("LabeledEdit9")->clear();
        w.control1("LabeledEdit10")->clear();
        QTest::keyClick(&w.form1, Qt::Key_T, Qt::ControlModifier);
        auto* window = findStudyWindow(w.shell);
        QVERIFY(window != nullptr);
        auto* inputs = window->findChild<QComboBox*>("variedInput");
        inputs->setCurrentIndex(inputs->findText(QStringLiteral("型钢截面"), Qt::MatchStartsWith));
        // Picking the section as the varied input puts a series name in the list and locks the
        // range, since sections have no step from one to the next.
        QCOMPARE(window->findChild<QLineEdit*>("list")->text(), QStringLiteral("HN"));
        QVERIFY(!window->findChild<QLineEdit*>("from")->isEnabled());
        window->findChild<QLineEdit*>("design-moment")->setText(QStringLiteral("500"));
        window->findChild<QLineEdit*>("design-shear")->setText(QStringLiteral("700"));
        QSignalSpy finished(window, &StudyWindow::finished);
        QTest::mouseClick(window->findChild<QPushButton*>("run"), Qt::LeftButton);
        QVERIFY(finished.wait(20000));

        const srcbeam::study::Study* study = window->currentStudy();
        QCOMPARE(study->Points().size(), std::size_t{59});
        // FirstSatisfied() holds an index into Points(), or nothing if no point passes, so it is
        // tested before it is dereferenced. The first is also the lightest only if the points run
        // from light to heavy.
        QVERIFY(study->FirstSatisfied());
        QCOMPARE(study->Points()[*study->FirstSatisfied()].value.text, std::string("HN504×153×10×18"));
        QVERIFY(window->findChild<QLabel*>("status")->text().contains(
            QStringLiteral("；最轻的满足截面 HN504×153×10×18（")));
        const QAbstractItemModel* table = window->findChild<QTableView*>()->model();
        QCOMPARE(table->headerData(0, Qt::Horizontal).toString(), QStringLiteral("型钢截面"));
        QCOMPARE(table->index(table->rowCount() - 1, 0).data().toString(), QStringLiteral("HN1008×302×21×40"));
        // M/Mu, V/Vu and the verdict of a section deeper than the beam.
        for (int column = table->columnCount() - 4; column < table->columnCount() - 2; ++column) {
            QCOMPARE(table->index(table->rowCount() - 1, column).data().toString(), QStringLiteral("不适用"));
        }
        QVERIFY(table->index(table->rowCount() - 1, table->columnCount() - 2)
                    .data()
                    .toString()
                    .startsWith(QStringLiteral("不适用：型钢伸出截面底面：as = ")));
        // The windows keep what was typed.
        QCOMPARE(w.steelFields(), (QStringList{"400", "200", "10", "14"}));
    }

    // A beam file may name its section; the four fields show it, and a file
    // that also gives one of them is explained and changes nothing.
    void beamFileWithASectionOpensAsItsFourFields()
    {
        SectionWindows w;
        BeamFileActions files{w.shell, w.session};
        w.typeWorkedExample();
        QTemporaryDir folder;
        const auto write = [&folder](const char* name, const std::string& inputs) {
            const QString path = folder.filePath(QLatin1String(name));
            // The stream is a temporary, so the file is written and closed at the end of this
            // statement, before the path is handed out.
            std::ofstream(path.toStdString())
                << R"({"format": "srcbeam-beam", "version": 1, "decimal-separator": ".", "inputs": {)" << inputs
                << "}}";
            return path;
        };
        const QStringList before = w.steelFields();
        ErrorBoxCatcher catcher;
        QVERIFY(!files.openFile(write("both.srcbeam", R"("section": "HN400×200×8×13", "tw": "8")")));
        QCOMPARE(catcher.count, 1);
        QVERIFY(catcher.text.contains(QStringLiteral("第 1 行：同时给出了型钢截面和腹板厚度")));
        QCOMPARE(w.steelFields(), before);

        // Small letters and x are accepted for the section here too, and h is read beside it.
        QVERIFY(files.openFile(write("section.srcbeam", R"("h": "800", "section": "hn600x200x11x17")")));
        QCOMPARE(w.steelFields(), (QStringList{"600", "200", "11", "17"}));
        QCOMPARE(w.control1("LabeledEdit1")->text(), QStringLiteral("800"));
    }

    void cancelLeavesTheFields()
    {
        SectionWindows w;
        w.typeWorkedExample();
        const QStringList before = w.steelFields();
        SectionDialog* dialog = w.open(w.form1, w.control1("LabeledEdit1"));
        // Narrowing the list first gives the dialog a state that Escape has to discard.
        SectionWindows::filter(*dialog, QStringLiteral("HW1"));
        QTest::keyClick(dialog, Qt::Key_Escape);
        QCOMPARE(w.steelFields(), before);
    }
};

}  // namespace

REGISTER_UI_TEST(StandardSectionsTest)
#include "standard_sections_test.moc"
