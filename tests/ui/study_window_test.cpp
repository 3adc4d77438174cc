/*
 * Tests the study window, which varies one input over a range or list and shows the outcome as a
 * status line, a table and charts. StudyWindows supplies the common path: type the worked example,
 * open the window with Ctrl+T, set the range, press run and wait for finished. The tests then
 * compare the study's points with what the widgets, the clipboard and the exported files show.
 * Others cover refused ranges, a bad field in the main window and cancelling. A run proceeds in
 * the event loop, so results may be read only after finished or once cancel() has returned.
 */
#include "ui/study_window.h"

#include <QAction>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QMimeData>
#include <QScatterSeries>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QValueAxis>

#include "tests/ui/file_dialog_answer.h"
#include "tests/ui/ui_tests.h"
#include "tests/ui/windows_fixture.h"
#include "ui/sheet_dialog.h"
#include "ui/window_fields.h"

namespace {

struct StudyWindows : Windows {
    // Attaches the study command to both windows of the base fixture, which are already built at
    // this point.
    StudyWindows() { installStudyWindow(shell, &form1, &form2); }

    // Opens the study window as a user does, with Ctrl+T in the main window.
    StudyWindow* open()
    {
        // Pressing the shortcut again brings back the same window, so open() may be called more
        // than once in a test.
        QTest::keyClick(&form1, Qt::Key_T, Qt::ControlModifier);
        return findStudyWindow(shell);
    }

    // Only fills the three fields; nothing is calculated until a run is started. The values are
    // passed as texts, so a test can also enter a range that must be refused.
    static void setRange(StudyWindow& window, const QString& from, const QString& to, const QString& step)
    {
        window.findChild<QLineEdit*>(QStringLiteral("from"))->setText(from);
        window.findChild<QLineEdit*>(QStringLiteral("to"))->setText(to);
        window.findChild<QLineEdit*>(QStringLiteral("step"))->setText(step);
    }

    // The worked example with loads, its covers deleted so that the study
    // places the steel at (h − hs)/2, h from 400 to 1000 mm and a design
    // moment of 500 kN·m: below 500 mm the bottom bars reach the flange, and
    // 500 mm is the first depth passing every check.
    StudyWindow* runWorkedExample()
    {
        // The example comes first because it fills in the covers that the loop then deletes.
        typeWorkedExample();
        for (const char* cover : {"LabeledEdit9", "LabeledEdit10"}) {
            QLineEdit* edit = control1(cover);
            edit->setFocus(Qt::TabFocusReason);
            edit->selectAll();
            // A real key press in the focused field, rather than clear(), so the field sees the
            // deletion as it would from a user.
            QTest::keyClick(edit, Qt::Key_Backspace);
        }
        typeInto(control2("LabeledEdit1"), QStringLiteral("200"));
        typeInto(control2("LabeledEdit2"), QStringLiteral("150"));
        typeInto(control2("LabeledEdit3"), QStringLiteral("6"));
        StudyWindow* window = open();
        // This gives (1000 − 400)/25 + 1 = 25 points, so the point at index i has h = 400 + 25·i.
        // Several tests rely on these indices.
        setRange(*window, QStringLiteral("400"), QStringLiteral("1000"), QStringLiteral("25"));
        window->findChild<QLineEdit*>(QStringLiteral("design-moment"))->setText(QStringLiteral("500"));
        runToEnd(*window);
        return window;
    }

    static QString status(StudyWindow& window) { return window.findChild<QLabel*>(QStringLiteral("status"))->text(); }

    static void runToEnd(StudyWindow& window)
    {
        // wait() counts only signals that arrive after it has started. The helper therefore works
        // for runs that finish from the event loop, and not for a range refused inside the click
        // itself; those tests click the button directly.
        QSignalSpy finished(&window, &StudyWindow::finished);
        QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("run")), Qt::LeftButton);
        // A timeout is recorded as a failure but returns only from this helper, and the calling
        // test goes on.
        QVERIFY(finished.wait(20000));
    }
};

class StudyWindowTest : public QObject {
    Q_OBJECT

private slots:
    void ctrlTOpensOneModelessWindow()
    {
        StudyWindows w;
        StudyWindow* window = w.open();
        QVERIFY(window != nullptr);
        QVERIFY(window->isVisible());
        QVERIFY(window->isWindow());
        QCOMPARE(window->windowModality(), Qt::NonModal);
        QCOMPARE(w.open(), window);
        int studyWindows = 0;
        // Looks through every top-level widget, because findStudyWindow() returns one window and
        // would not reveal a second.
        for (const QWidget* topLevel : QApplication::topLevelWidgets()) {
            studyWindows += qobject_cast<const StudyWindow*>(topLevel) != nullptr ? 1 : 0;
        }
        QCOMPARE(studyWindows, 1);
    }

    void runsFromTheWindowsTextsAndLeavesThemAlone()
    {
        StudyWindows w;
        StudyWindow* window = w.runWorkedExample();

        const srcbeam::study::Study* study = window->currentStudy();
        QVERIFY(study != nullptr);
        QCOMPARE(study->Points().size(), std::size_t{25});
        QCOMPARE(window->chartViews().size(), 5);
        QCOMPARE(window->findChild<QTableView*>()->model()->rowCount(), 25);
        QVERIFY(study->FirstSatisfied());
        QCOMPARE(study->Points()[*study->FirstSatisfied()].value.text, std::string("500"));
        // Index 3 is h = 475 mm, the last depth at which the section cannot be placed; 500 mm at
        // index 4 passes. At index 8 the centred steel gets (600 − 400)/2 = 100 mm on either side,
        // the covers of the worked example, so the moment is the same.
        QVERIFY(!study->Points()[3].fits);
        // The point at h = 600 is the worked example of the main window.
        QCOMPARE(*study->Points()[8].outcome.results.Text(srcbeam::Result::Bending), std::string("578.234916206075"));
        QCOMPARE(w.control1("LabeledEdit1")->text(), QStringLiteral("600"));
        // The result field is still empty: the study calculates from the texts but writes nothing
        // back to the main window.
        QCOMPARE(w.control1("LabeledEdit11")->text(), QString());

        // For a spreadsheet, cells split by tabs; the CSV rides along.
        window->copyTable();
        const QString cells = QApplication::clipboard()->text();
        QVERIFY(cells.startsWith(QStringLiteral("h\tb\t")));
        // One header line and 25 points, each ended by a line break, the last one too.
        QCOMPARE(cells.count(QStringLiteral("\r\n")), 26);
        // The break after the last row would otherwise give an empty row without tabs and fail the
        // count below.
        const QStringList rows = cells.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        for (const QString& row : rows) {
            // Equal numbers of tabs in all rows mean that no cell brings in a tab of its own and
            // shifts the columns.
            QCOMPARE(row.count(QLatin1Char('\t')), rows.front().count(QLatin1Char('\t')));
        }
        // Row 0 is the header, so the point at index 8 is found in row 9.
        QVERIFY(rows[9].startsWith(QStringLiteral("600\t300\t")));
        const QString csv = QString::fromUtf8(QApplication::clipboard()->mimeData()->data(QStringLiteral("text/csv")));
        QVERIFY(csv.startsWith(QStringLiteral("h,b,")));
        QCOMPARE(csv.count(QStringLiteral("\r\n")), 26);

        // The same CSV exported to a file, or the table as a workbook.
        const QTemporaryDir folder;
        auto* exportTable = window->findChild<QPushButton*>(QStringLiteral("exportTable"));
        // The name is given without an extension; the chosen file type has to add it. The same
        // name therefore yields study.csv here and study.xlsx below.
        saveThroughFileDialog(exportTable, QStringLiteral("CSV"), folder.filePath(QStringLiteral("study")));
        QFile exported(folder.filePath(QStringLiteral("study.csv")));
        QVERIFY(exported.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(exported.readAll()), csv);
        saveThroughFileDialog(exportTable, QStringLiteral("Excel"), folder.filePath(QStringLiteral("study")));
        QCOMPARE(StudyWindows::status(*window),
                 QStringLiteral("已导出 ") + QDir::toNativeSeparators(folder.filePath(QStringLiteral("study.xlsx"))));
    }

    void thePassingValueNamesTheCheckThatGovernsIt()
    {
        StudyWindows w;
        StudyWindow* window = w.runWorkedExample();
        // The four points that cannot be built are h = 400, 425, 450 and 475 mm.
        QCOMPARE(StudyWindows::status(*window),
                 QStringLiteral("计算了 25 个点；最小满足值 h = 500 mm（受弯承载力控制）；as、as′ 未给出，取 (h − "
                                "hs)/2；4 个点截面不能成立，不适用"));
        // Every chart marks the value; only the bending chart stars its
        // curve there, where it crosses the design moment.
        const QList<QChartView*> views = window->chartViews();
        // The charts stand in the order of Results(), so views[i] shows results[i].
        const QList<srcbeam::Result> results(window->currentStudy()->Results().begin(),
                                             window->currentStudy()->Results().end());
        for (qsizetype i = 0; i < views.size(); ++i) {
            int lines = 0;
            int stars = 0;
            for (QAbstractSeries* series : views[i]->chart()->series()) {
                // The marks are counted rather than merely found, so a mark drawn twice fails as
                // well as a missing one.
                lines += series->name().startsWith(QStringLiteral("最小满足值 h = 500 mm（受弯承载力控制）")) ? 1 : 0;
                // The cast gives null for series that are not scatter series, and those cannot be
                // stars.
                const auto* scatter = qobject_cast<QScatterSeries*>(series);
                stars += scatter != nullptr && scatter->markerShape() == QScatterSeries::MarkerShapeStar ? 1 : 0;
            }
            QCOMPARE(lines, 1);
            QCOMPARE(stars, results[i] == srcbeam::Result::Bending ? 1 : 0);
        }
    }

    void largeValuesAreDrawnInAScaledUnit()
    {
        StudyWindows w;
        StudyWindow* window = w.runWorkedExample();
        const auto results = window->currentStudy()->Results();
        // The distance from the start of the results is also the index of the chart, as both have
        // the same order.
        const auto stiffness = std::find(results.begin(), results.end(), srcbeam::Result::Stiffness) - results.begin();
        const auto axes = window->chartViews()[stiffness]->chart()->axes(Qt::Vertical);
        QCOMPARE(axes.size(), 1);
        const auto* axis = qobject_cast<QValueAxis*>(axes.front());
        // Stiffnesses from 4.8·10¹³ N·mm² up past 10¹⁴ read as 0.48 and so
        // on in a unit of 10¹⁴ N·mm², not as 2e+14.
        QCOMPARE(axis->titleText(), QStringLiteral("长期刚度 Bl (×10¹⁴ N.mm2)"));
        QVERIFY(axis->min() >= 0.0);
        // An upper end below 10 shows that the power of ten fits the values: 2·10¹⁴ reads as 2
        // here, but would read as 20 in a unit of 10¹³.
        QVERIFY(axis->max() < 10.0);
    }

    void theTableShowsEveryTextWhole()
    {
        StudyWindows w;
        StudyWindow* window = w.runWorkedExample();
        auto* table = window->findChild<QTableView*>();
        // With wrapping on, a long text could break onto a second line that the row does not show.
        QVERIFY(!table->wordWrap());
        const QFontMetrics metrics(table->font());
        for (int column = 0; column < table->model()->columnCount(); ++column) {
            int widest = 0;
            for (int row = 0; row < table->model()->rowCount(); ++row) {
                const QString text = table->model()->index(row, column).data().toString();
                widest = std::max(widest, metrics.horizontalAdvance(text));
            }
            // Strictly wider than the longest text, since a cell also needs room for its margins.
            // The column number is printed on failure.
            QVERIFY2(table->columnWidth(column) > widest, qPrintable(QString::number(column)));
        }
    }

    void aRefusedRunClearsTheResults()
    {
        StudyWindows w;
        // A complete run comes first, so that there are points, charts and rows for the refused
        // one to clear.
        StudyWindow* window = w.runWorkedExample();
        QVERIFY(!window->chartViews().isEmpty());
        StudyWindows::setRange(*window, QStringLiteral("400"), QStringLiteral("1000"), QStringLiteral("0"));
        QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("run")), Qt::LeftButton);
        // The refusal is reported during the click, so there is no finished signal to wait for.
        QCOMPARE(StudyWindows::status(*window), QStringLiteral("步长不能为 0"));
        QVERIFY(window->chartViews().isEmpty());
        // The old study is dropped along with its display, so nothing can be copied or exported
        // that does not belong to the range now entered.
        QVERIFY(window->currentStudy() == nullptr);
        QCOMPARE(window->findChild<QTableView*>()->model()->rowCount(), 0);
        for (const QString& command : {QStringLiteral("复制表格"), QStringLiteral("导出图表…")}) {
            for (const QPushButton* button : window->findChildren<QPushButton*>()) {
                if (button->text() == command) {
                    QVERIFY(!button->isEnabled());
                }
            }
        }
    }

    void theEnvironmentClassIsPickedFromTheSheetDialogsList()
    {
        StudyWindows w;
        StudyWindow* window = w.open();
        const auto* study = window->findChild<QComboBox*>(QStringLiteral("environment"));
        // The dialog is only constructed, never shown; its list is filled by then.
        srcbeam::ui::SheetDialog dialog({}, &w.form1);
        const auto* sheet = dialog.findChild<QComboBox*>(QStringLiteral("environment"));
        QVERIFY(study != nullptr && sheet != nullptr);
        QCOMPARE(study->count(), 5);
        for (int i = 0; i < sheet->count(); ++i) {
            // The loop runs over the sheet dialog's entries. If that list grew alone, itemText()
            // would return an empty text for the extra index and the comparison would fail.
            QCOMPARE(study->itemText(i), sheet->itemText(i));
        }
        QCOMPARE(study->currentText(), QStringLiteral("一"));
    }

    void fitsASmallScreenAtTwiceTheScale()
    {
        // 1366 x 768 at 100 % and 1920 x 1080 at 200 % (960 x 540 logical),
        // less a panel and the title bar.
        StudyWindows w;
        StudyWindow* window = w.open();
        // The window must stay free to grow; small minimum sizes alone would also be met by a
        // window of fixed size.
        QVERIFY(window->maximumSize().width() > 2000);
        // 480 is the 540 logical pixels of the smaller screen less 60 for the panel and title bar.
        // The actual size is printed on failure.
        QVERIFY2(window->minimumWidth() <= 960 && window->minimumHeight() <= 480,
                 qPrintable(QStringLiteral("%1 x %2").arg(window->minimumWidth()).arg(window->minimumHeight())));
        QVERIFY(window->screen()->availableGeometry().contains(window->geometry()));
    }

    void theConcreteGradeIsTheOneTheMainWindowSelected()
    {
        StudyWindows w;
        w.typeWorkedExample();
        QComboBox* grade = w.combo("ComboBox1");
        grade->setCurrentIndex(3);
        // setEditText() changes the text but not the selected index, and the typed small c must
        // still reach the study as C35.
        grade->setEditText(QStringLiteral("c35"));
        StudyWindow* window = w.open();
        // Start and end are equal, so a single point is calculated, which is enough to obtain a
        // study to inspect.
        StudyWindows::setRange(*window, QStringLiteral("600"), QStringLiteral("600"), QStringLiteral("1"));
        StudyWindows::runToEnd(*window);
        QCOMPARE(window->currentStudy()->Base().Text(srcbeam::Input::ConcreteGrade), std::string("C35"));
    }

    void aBadRangeIsExplainedAndNothingRuns()
    {
        StudyWindows w;
        StudyWindow* window = w.open();
        StudyWindows::setRange(*window, QStringLiteral("400"), QStringLiteral("1000"), QStringLiteral("0"));
        QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("run")), Qt::LeftButton);
        QVERIFY(!window->isRunning());
        // No study is left behind, so the range is refused before any point could be added to one.
        QVERIFY(window->currentStudy() == nullptr);
        QCOMPARE(window->findChild<QLabel*>(QStringLiteral("status"))->text(), QStringLiteral("步长不能为 0"));
    }

    void aRangeThatPassesFromItsStartSaysSo()
    {
        StudyWindows w;
        StudyWindow* window = w.runWorkedExample();
        // 600 to 1000 mm all pass 500 kN·m; 450 mm is no smallest value.
        StudyWindows::setRange(*window, QStringLiteral("600"), QStringLiteral("1000"), QStringLiteral("100"));
        // The second run replaces the first: 600, 700, 800, 900 and 1000 mm give 5 points. Because
        // the very first passes, a smaller value might pass too, and the status claims no minimum.
        StudyWindows::runToEnd(*window);
        QCOMPARE(StudyWindows::status(*window), QStringLiteral("计算了 5 个点；范围内各值均满足（起点以下未计算）；"
                                                               "as、as′ 未给出，取 (h − hs)/2"));
    }

    void aBadFieldStopsTheStudyWithOneMessage()
    {
        StudyWindows w;
        w.typeWorkedExample();
        // Two capital letters O instead of zeros, so the width is not a number.
        w.typeInto(w.control1("LabeledEdit2"), QStringLiteral("3OO"));
        StudyWindow* window = w.open();
        StudyWindows::setRange(*window, QStringLiteral("400"), QStringLiteral("1000"), QStringLiteral("25"));
        window->findChild<QLineEdit*>(QStringLiteral("design-moment"))->setText(QStringLiteral("500"));
        // The range itself is valid, so this run starts and still has to emit finished although no
        // value can be calculated.
        StudyWindows::runToEnd(*window);
        const QString status = StudyWindows::status(*window);
        QVERIFY2(status.startsWith(QStringLiteral("未能分析：主窗口的“截面宽度”使每个取值的计算都中止")),
                 qPrintable(status));
        // A calculation that could not be made must not be reported as a beam that fails its
        // checks.
        QVERIFY(!status.contains(QStringLiteral("没有满足")));
        QCOMPARE(window->findChild<QTableView*>()->model()->rowCount(), 0);
        QVERIFY(window->chartViews().isEmpty());
    }

    void theListSeparatorIsShownAndEnterRuns()
    {
        StudyWindows w;
        w.typeWorkedExample();
        StudyWindow* window = w.open();
        bool labelled = false;
        for (const QLabel* label : window->findChildren<QLabel*>()) {
            labelled = labelled ||
                       label->text() ==
                           QStringLiteral("或取值列表（以“%1”分隔）").arg(toQString(srcbeam::study::ListSeparator()));
        }
        QVERIFY(labelled);
        auto* list = window->findChild<QLineEdit*>(QStringLiteral("list"));
        // The separator is asked for rather than written out, so the test holds whichever one is
        // in use.
        list->setText(QStringLiteral("500") + toQString(srcbeam::study::ListSeparator()) + QStringLiteral("600"));
        // Created before the key press because Return in the list field must start the run by
        // itself, without the button.
        QSignalSpy finished(window, &StudyWindow::finished);
        QTest::keyClick(list, Qt::Key_Return);
        QVERIFY(finished.wait(20000));
        QCOMPARE(window->currentStudy()->Points().size(), std::size_t{2});
    }

    void cancelKeepsThePointsAlreadyCalculated()
    {
        StudyWindows w;
        w.typeWorkedExample();
        StudyWindow* window = w.open();
        // 10399 − 400 + 1 = 10000 points, meant to be far more than one slice can finish, so the
        // run is still under way when it is cancelled.
        StudyWindows::setRange(*window, QStringLiteral("400"), QStringLiteral("10399"), QStringLiteral("1"));
        window->run();
        QVERIFY(window->isRunning());
        QCoreApplication::processEvents();  // one slice
        QVERIFY(!window->currentStudy()->Points().empty());
        window->cancel();
        QVERIFY(!window->isRunning());
        const std::size_t done = window->currentStudy()->Points().size();
        QVERIFY(done < 10000);
        // The table has to keep exactly the points calculated so far, neither emptied nor filled
        // up to the planned 10000.
        QCOMPARE(window->findChild<QTableView*>()->model()->rowCount(), static_cast<int>(done));
        QVERIFY(window->findChild<QLabel*>(QStringLiteral("status"))->text().startsWith(QStringLiteral("已取消")));
    }
};

}  // namespace

REGISTER_UI_TEST(StudyWindowTest)
#include "study_window_test.moc"
