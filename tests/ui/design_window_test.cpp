/*
 * Runs the design search from its own window and compares the outcome with the command's table,
 * the two calculation windows and the exported files. A test opens the window with Ctrl+D, fills
 * in fields found by object name and presses run; the search goes on after the click, so the rows
 * are read once finished has been signalled. Choosing a candidate writes its beam back into both
 * windows and calculates them. The separator is set to a full stop before the windows are built,
 * as the expected texts are written with it.
 */
#include "ui/design_window.h"

#include <QAction>
#include <QChart>
#include <QChartView>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QScatterSeries>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>

#include "tests/process.h"
#include "tests/separator_guard.h"
#include "tests/ui/file_dialog_answer.h"
#include "tests/ui/ui_tests.h"
#include "tests/ui/windows_fixture.h"
#include "ui/window_fields.h"

namespace {

// The windows of the fixture with the design window installed. Both record their runs in the
// session, where a test can see whether a window has calculated and whether its inputs have
// changed since.
struct DesignWindows : Windows {
    DesignWindows()
    {
        form1.recordRunsIn(&session.runs);
        form2.recordRunsIn(&session.runs);
        installDesignWindow(shell, session, nullptr);
    }

    // Opens the design window as a user does, with Ctrl+D in the main window.
    DesignWindow* open()
    {
        QTest::keyClick(&form1, Qt::Key_D, Qt::ControlModifier);
        return findDesignWindow(shell);
    }

    // Each field is named after the command's key for the same value, such as bottom-count, so
    // these tests and the command's arguments use the same words. findChild gives null for a name
    // it does not find, so the key has to match exactly.
    static QLineEdit* field(DesignWindow& window, const char* key)
    {
        return window.findChild<QLineEdit*>(QLatin1String(key));
    }

    static QPushButton* button(DesignWindow& window, const char* name)
    {
        return window.findChild<QPushButton*>(QLatin1String(name));
    }

    static QString status(DesignWindow& window) { return window.findChild<QLabel*>(QStringLiteral("status"))->text(); }

    static void runToEnd(DesignWindow& window)
    {
        // The spy has to be connected before the click, or a signal sent early would be missed.
        // wait() keeps the event loop running while the search works, for at most 60 seconds.
        QSignalSpy finished(&window, &DesignWindow::finished);
        QTest::mouseClick(button(window, "run"), Qt::LeftButton);
        QVERIFY(finished.wait(60000));
    }

    // The beam of the issue: b = 300 mm, the design actions and the loads
    // given, the covers left to the placement rule; the HN series, h from
    // 500 to 900 mm and two to eight bottom bars searched.
    DesignWindow* openWorkedExample()
    {
        // Typed before the design window is opened, because its fields start from the texts the
        // two windows hold at that moment.
        typeInto(control1("LabeledEdit2"), QStringLiteral("300"));
        typeInto(control2("LabeledEdit1"), QStringLiteral("200"));
        typeInto(control2("LabeledEdit2"), QStringLiteral("150"));
        typeInto(control2("LabeledEdit3"), QStringLiteral("6"));
        DesignWindow* window = open();
        field(*window, "section")->setText(QStringLiteral("HN"));
        // First, last and step: 500:900:50 stands for nine depths, and 2:8:1 below for seven bar
        // counts.
        field(*window, "h")->setText(QStringLiteral("500:900:50"));
        field(*window, "bottom-count")->setText(QStringLiteral("2:8:1"));
        field(*window, "design-moment")->setText(QStringLiteral("500"));
        field(*window, "design-shear")->setText(QStringLiteral("700"));
        return window;
    }
};

// The command given every text the window holds: the windows' combo boxes
// always hold a bar count, a diameter and the two grades.
const std::vector<std::string> WorkedExampleArguments{"--decimal-separator=.",
                                                      "--design",
                                                      "b=300",
                                                      "top-count=2",
                                                      "top-diameter=12",
                                                      "bottom-diameter=20",
                                                      "concrete=C25",
                                                      "steel=Q235",
                                                      "design-moment=500",
                                                      "design-shear=700",
                                                      "ms=200",
                                                      "ml=150",
                                                      "span=6",
                                                      "section=HN",
                                                      "h=500:900:50",
                                                      "bottom-count=2:8:1"};

// Slots run in the order declared. The one that leaves a price behind for later windows stands
// last, so within a run its price does not enter the searches compared with the command.
class DesignWindowTest : public QObject {
    Q_OBJECT

private slots:
    void theWorkedExampleHasTheCommandsWinnerAndTable()
    {
        srcbeam::test::SeparatorGuard separator(".");
        DesignWindows w;
        DesignWindow* window = w.openWorkedExample();
        QVERIFY(window != nullptr);
        QVERIFY(window->isVisible());
        // The fields start from the windows' texts.
        QCOMPARE(DesignWindows::field(*window, "b")->text(), QStringLiteral("300"));
        QCOMPARE(DesignWindows::field(*window, "span")->text(), QStringLiteral("6"));
        // With a section series typed in, the steel's sizes come from the section, so the steel
        // depth cannot be typed as well.
        QVERIFY(!DesignWindows::field(*window, "hs")->isEnabled());
        DesignWindows::runToEnd(*window);

        // The status is printed on failure, since it tells which candidate won instead.
        QVERIFY2(DesignWindows::status(*window).contains(QStringLiteral("section=HN500×152×9×16 h=700 bottom-count=2")),
                 qPrintable(DesignWindows::status(*window)));
        // Nine depths times seven bar counts make 63 combinations for each section, so 3717 means
        // that 59 sections were searched.
        QVERIFY(DesignWindows::status(*window).contains(QStringLiteral("搜索了 3717 个方案")));
        const auto command = srcbeam::test::RunProcess(SRCBEAM_CALC_EXE, WorkedExampleArguments);
        QCOMPARE(command.exit_code, 0);
        // The whole text is compared, so the columns, the order of the rows and the rounding must
        // all agree with the command.
        QCOMPARE(QString::fromStdString(window->tableCsv()), QString::fromStdString(command.out));

        const auto* table = window->findChild<QTableWidget*>(QStringLiteral("candidates"));
        // The table shows ten rows, although far more candidates pass, as the chart below shows.
        QCOMPARE(table->rowCount(), 10);
        // Row 0 is the winner named in the status; column 1 holds the section and column 2 the
        // depth.
        QCOMPARE(table->item(0, 1)->text(), QStringLiteral("HN500×152×9×16"));
        QCOMPARE(table->item(0, 2)->text(), QStringLiteral("700"));
        // Every passing candidate drawn, and the cheapest at each depth
        // with one: 600 to 900 mm, none passing at 500 and 550 mm.
        const auto series = window->chartView()->chart()->series();
        QCOMPARE(series.size(), 2);
        QCOMPARE(qobject_cast<QScatterSeries*>(series[0])->count(), 693);
        // From 600 to 900 mm in steps of 50 there are seven depths, hence seven points.
        QCOMPARE(qobject_cast<QScatterSeries*>(series[1])->count(), 7);
    }

    void chooseFillsBothWindowsAndCalculatesThem()
    {
        srcbeam::test::SeparatorGuard separator(".");
        DesignWindows w;
        // Results of another beam on screen, which must not survive.
        w.typeWorkedExample();
        QTest::mouseClick(w.control1<QPushButton>("Button1"), Qt::LeftButton);
        DesignWindow* window = w.openWorkedExample();
        // The covers typed for that beam are left to the placement rule, as
        // in the command.
        DesignWindows::field(*window, "as")->clear();
        DesignWindows::field(*window, "as-prime")->clear();
        // Calculates the crack window too, so that both windows hold old results before a
        // candidate is chosen.
        QTest::mouseClick(w.control2<QPushButton>("Button1"), Qt::LeftButton);
        // Makes sure that there is an old run to be replaced; without one the checks after the
        // choice would prove less.
        QVERIFY(w.session.runs.serviceability.has_value());
        DesignWindows::runToEnd(*window);
        // The third candidate: one bar more than the winner.
        auto* table = window->findChild<QTableWidget*>(QStringLiteral("candidates"));
        // Rows count from 0, so this is the same candidate as rows()[2] below. It has three bottom
        // bars, the winner two, so taking the first row by mistake would show.
        table->selectRow(2);
        QTest::mouseClick(DesignWindows::button(*window, "choose"), Qt::LeftButton);

        const srcbeam::BeamRecord& chosen = window->rows()[2].record;
        // Goes through the whole table, so that each input is compared in the window it belongs
        // to. The fixed texts further down guard against both sides being wrong in the same way.
        for (const srcbeam::InputInfo& info : srcbeam::InputTable) {
            QWidget* form = info.window == srcbeam::Window::Main ? static_cast<QWidget*>(&w.form1) : &w.form2;
            QCOMPARE(fieldText(form, info.input), toQString(chosen.beam.inputs.Text(info.input)));
        }
        QCOMPARE(fieldText(&w.form1, srcbeam::Input::Depth), QStringLiteral("700"));
        QCOMPARE(fieldText(&w.form1, srcbeam::Input::SteelDepth), QStringLiteral("500"));
        QCOMPARE(fieldText(&w.form1, srcbeam::Input::BottomBarCount), QStringLiteral("3"));
        // The placed covers are typed in, so the windows calculate this beam.
        QCOMPARE(fieldText(&w.form1, srcbeam::Input::TensionFlangeCover), QStringLiteral("100"));
        QCOMPARE(fieldText(&w.form2, srcbeam::Input::Span), QStringLiteral("6"));

        // Both windows calculated on these inputs, with this beam's results.
        QVERIFY(w.session.runs.capacity.has_value());
        QVERIFY(w.session.runs.serviceability.has_value());
        // Empty only if no input was changed after the runs, which ties the results on screen to
        // the inputs just compared.
        QVERIFY(w.session.changedSinceRuns().empty());
        const srcbeam::BeamOutcome outcome = chosen.Outcome();
        for (const srcbeam::ResultInfo& info : srcbeam::ResultTable) {
            QWidget* form = info.window == srcbeam::Window::Main ? static_cast<QWidget*>(&w.form1) : &w.form2;
            // A result that the outcome does not have must be shown as an empty field, hence the
            // empty text in its place.
            QCOMPARE(resultText(form, info.result), toQString(outcome.results.Text(info.result).value_or("")));
        }
        // The design shear is not one of the inputs compared above; the session keeps it, and it
        // has to arrive there with the chosen beam.
        QCOMPARE(w.session.checks.Given(srcbeam::CheckInput::DesignShear).value_or(""), std::string("700"));
    }

    void exportsTheTableAsCsvOrAWorkbook()
    {
        srcbeam::test::SeparatorGuard separator(".");
        DesignWindows w;
        DesignWindow* window = w.openWorkedExample();
        DesignWindows::runToEnd(*window);
        // A folder for this test alone, deleted with the exported files when the test ends.
        const QTemporaryDir folder;
        // The file type picked, the name typed and the file written: the
        // type's suffix is added to a name without one.
        const struct {
            const char* type;
            const char* typed;
            const char* written;
        } rows[] = {{"CSV", "table", "table.csv"},
                    {"Excel", "book", "book.xlsx"},
                    {"CSV", "typed.xlsx", "typed.xlsx"},
                    {"Excel", "typed.csv", "typed.csv"}};
        // A suffix typed by the user wins over the file type picked: typed.xlsx stays as it is
        // under CSV, and so does typed.csv under Excel. Only a name without a suffix takes that of
        // the type.
        for (const auto& row : rows) {
            saveThroughFileDialog(DesignWindows::button(*window, "exportTable"), QLatin1String(row.type),
                                  folder.filePath(QLatin1String(row.typed)));
            const QString written = folder.filePath(QLatin1String(row.written));
            // The status has to show the name as written, with the added suffix, not the name as
            // typed.
            QCOMPARE(DesignWindows::status(*window), QStringLiteral("已导出 ") + QDir::toNativeSeparators(written));
            QFile file(written);
            QVERIFY2(file.open(QIODevice::ReadOnly), row.written);
            const QByteArray bytes = file.readAll();
            // The contents follow the suffix of the written file, not the type picked, so
            // typed.xlsx has to be a workbook although CSV was chosen.
            if (written.endsWith(QStringLiteral(".csv"))) {
                QCOMPARE(bytes, QByteArray::fromStdString(window->tableCsv()));
            } else {
                // A workbook is a ZIP archive, and these four bytes begin one.
                QVERIFY2(bytes.startsWith("PK\x03\x04"), row.written);
            }
        }
    }

    void cancelStopsAndShowsNoPartialWinner()
    {
        srcbeam::test::SeparatorGuard separator(".");
        DesignWindows w;
        DesignWindow* window = w.openWorkedExample();
        // This makes 1001 depths instead of nine, or 7007 combinations for each section, so that
        // the search is still at work when cancel is pressed.
        DesignWindows::field(*window, "h")->setText(QStringLiteral("400:1400:1"));
        QTest::mouseClick(DesignWindows::button(*window, "run"), Qt::LeftButton);
        QVERIFY(window->isRunning());
        QVERIFY(!DesignWindows::button(*window, "run")->isEnabled());
        // Lets the event loop run for a moment, so that the cancel arrives in the middle of the
        // search and not before it has begun.
        QTest::qWait(50);
        QTest::mouseClick(DesignWindows::button(*window, "cancel"), Qt::LeftButton);
        // Checked without waiting: the window must no longer count as running when the click
        // returns.
        QVERIFY(!window->isRunning());
        QVERIFY(DesignWindows::status(*window).startsWith(QStringLiteral("已取消")));
        // What had been found up to then is dropped, so there is nothing to choose or export, and
        // the window is ready for a new search.
        QVERIFY(window->rows().empty());
        QVERIFY(!DesignWindows::button(*window, "choose")->isEnabled());
        QVERIFY(!DesignWindows::button(*window, "exportTable")->isEnabled());
        QVERIFY(DesignWindows::button(*window, "run")->isEnabled());
    }

    void refusedSearchesSayWhyAndRunNothing_data()
    {
        // Each row names one field, the text that spoils it and a piece of the explanation
        // expected in the status. An empty text clears the field: without the design moment this
        // search has nothing left to check.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("said");
        QTest::newRow("price") << "steel-price"
                               << "-5"
                               << "材料单价";
        QTest::newRow("nothing to check") << "design-moment"
                                          << ""
                                          << "没有可验算的内容";
        QTest::newRow("section") << "section"
                                 << "HN1×2"
                                 << "HN";
    }

    void refusedSearchesSayWhyAndRunNothing()
    {
        QFETCH(QString, key);
        QFETCH(QString, text);
        QFETCH(QString, said);
        srcbeam::test::SeparatorGuard separator(".");
        DesignWindows w;
        DesignWindow* window = w.open();
        // These four texts make a search that would run, as the price test below does with the
        // same ones. The refusal can then have no other cause than the field changed next.
        DesignWindows::field(*window, "b")->setText(QStringLiteral("300"));
        DesignWindows::field(*window, "h")->setText(QStringLiteral("600:700:100"));
        DesignWindows::field(*window, "section")->setText(QStringLiteral("HN500×200×10×16"));
        DesignWindows::field(*window, "design-moment")->setText(QStringLiteral("300"));
        // Has to come last, as it replaces one of the texts set above in two of the rows.
        DesignWindows::field(*window, key.toUtf8().constData())->setText(text);
        QTest::mouseClick(DesignWindows::button(*window, "run"), Qt::LeftButton);
        // Asked straight after the click, with no waiting: a refused search must not start at all.
        QVERIFY(!window->isRunning());
        QVERIFY2(DesignWindows::status(*window).contains(said), qPrintable(DesignWindows::status(*window)));
        QVERIFY(window->rows().empty());
    }

    void pricesAreRememberedForTheNextWindow()
    {
        srcbeam::test::SeparatorGuard separator(".");
        {
            DesignWindows w;
            DesignWindow* window = w.open();
            DesignWindows::field(*window, "b")->setText(QStringLiteral("300"));
            DesignWindows::field(*window, "h")->setText(QStringLiteral("600:700:100"));
            DesignWindows::field(*window, "section")->setText(QStringLiteral("HN500×200×10×16"));
            DesignWindows::field(*window, "design-moment")->setText(QStringLiteral("300"));
            DesignWindows::field(*window, "rebar-price")->setText(QStringLiteral("4500"));
            // The search is run to its end before the block destroys the windows, so the price has
            // been used as well as typed.
            DesignWindows::runToEnd(*window);
        }
        // Wholly new windows, so the price can reach them only from where it was stored, not from
        // a window still open.
        DesignWindows w;
        DesignWindow* window = w.open();
        QCOMPARE(DesignWindows::field(*window, "rebar-price")->text(), QStringLiteral("4500"));
        // This price was not typed here; remembering one price must leave the others as they are.
        QCOMPARE(DesignWindows::field(*window, "concrete-price")->text(), QStringLiteral("600"));
    }
};

}  // namespace

// The class is in an unnamed namespace, which other source files cannot reach. Registering it and
// including its moc output both have to happen in this file.
REGISTER_UI_TEST(DesignWindowTest)
#include "design_window_test.moc"
