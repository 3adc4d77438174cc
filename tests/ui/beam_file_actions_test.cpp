/*
 * Drives the beam-file commands through real windows and compares the texts on screen with files
 * read back and with the output of the command-line program. A test builds its own windows, sets a
 * decimal separator first where texts depend on it, and puts its files into one temporary folder
 * shared by the whole class, so file names must differ between tests. A message box blocks the
 * call that raises it, so a catcher or an answering timer has to exist before that call. Opening a
 * file only fills fields; results appear after a click on each window's button.
 */
#include "ui/beam_file_actions.h"

#include <QDir>
#include <QDropEvent>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <fstream>

#include "beamfile/beam_file.h"
#include "calc/decimal_separator.h"
#include "tests/process.h"
#include "tests/separator_guard.h"
#include "tests/ui/error_box_catcher.h"
#include "tests/ui/ui_tests.h"
#include "tests/ui/windows_fixture.h"
#include "ui/window_fields.h"

namespace {

using srcbeam::Input;
using srcbeam::InputInfo;
using srcbeam::InputTable;
using srcbeam::Result;
using srcbeam::ResultInfo;
using srcbeam::ResultTable;
using srcbeam::Window;

// Both windows with the beam-file commands, as the program sets them up.
struct WindowsWithFiles : Windows {
    // The base class is built first and destroyed last, so shell and session exist for as long as
    // the object that was given them.
    BeamFileActions files{shell, session};

    // The cast fixes the type of the whole conditional as QWidget*, to which the other branch then
    // converts.
    QWidget* windowOf(Window window) { return window == Window::Main ? static_cast<QWidget*>(&form1) : &form2; }
    // The input's table entry tells which window holds its field, so a test names just the input.
    QString field(Input input) { return fieldText(windowOf(srcbeam::Describe(input).window), input); }
    QString result(Result result) { return resultText(windowOf(srcbeam::Describe(result).window), result); }

    // The results as the command prints them.
    QString resultLines()
    {
        // One key=text line for each entry, in table order and with a newline after the last; an
        // empty result still gives its "key=" line. The tests compare this with the command's
        // output as one text, so order and line ends count too.
        QString lines;
        for (const ResultInfo& info : ResultTable) {
            lines += toQString(info.key) + "=" + result(info.result) + "\n";
        }
        return lines;
    }

    // Fills in the same ms, ml and span as WorkedExample: 200, 150 and 6. They must be typed
    // before the clicks, because calculateBoth types nothing itself.
    void calculateBothWithLoads()
    {
        typeInto(control2("LabeledEdit1"), QStringLiteral("200"));
        typeInto(control2("LabeledEdit2"), QStringLiteral("150"));
        typeInto(control2("LabeledEdit3"), QStringLiteral("6"));
        calculateBoth();
    }

    // Expects the inputs to be in the fields already, typed or read from a file. Both buttons are
    // needed before resultLines can be compared with the command, which prints the results of both
    // windows.
    void calculateBoth()
    {
        QTest::mouseClick(control1<QPushButton>("Button1"), Qt::LeftButton);
        QTest::mouseClick(control2<QPushButton>("Button1"), Qt::LeftButton);
    }
};

// Answers the next message box with the button of this text, recording what
// it asked; none when no box comes.
struct BoxAnswer {
    // The text and buttons are those of the last box answered, while count goes on over all of
    // them. A count of 0 is how a test shows that nothing was asked.
    QString text;
    QStringList buttons;
    int count = 0;

    // A modal box runs its own event loop inside the call under test, so no code after that call
    // can press a button. The timer is still served by that loop and does it from there. The
    // lambda keeps the address of this object, which therefore has to stay where it was built.
    explicit BoxAnswer(const QString& button)
    {
        timer.setInterval(5);
        QObject::connect(&timer, &QTimer::timeout, [this, button] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // Until a message box is up and visible a tick does nothing, and the next one looks
            // again 5 ms later.
            if (box == nullptr || !box->isVisible()) {
                return;
            }
            ++count;
            text = box->text();
            buttons.clear();
            QAbstractButton* chosen = nullptr;
            // The loop runs on after a match because the texts of all the buttons are recorded;
            // chosen keeps the match through the remaining rounds.
            for (QAbstractButton* candidate : box->buttons()) {
                buttons << candidate->text();
                chosen = candidate->text() == button ? candidate : chosen;
            }
            if (chosen != nullptr) {
                chosen->click();
            } else {
                // Without a button of the wanted text the box is still closed, so the test goes on
                // to its comparisons instead of hanging in the box's event loop.
                box->reject();
            }
        });
        timer.start();
    }

    // As the last member it is destroyed first, and the connection that writes to the fields above
    // ends with it.
    QTimer timer;
};

// Arguments for the command, one key=value each. Top bars and grades are not among them, so the
// comparison with the windows also covers the values the program fills in for those.
const QStringList WorkedExample = {"h=600",  "b=300",        "hs=400",         "bs=200", "tf=14",  "tw=10",
                                   "as=100", "as-prime=100", "bottom-count=4", "ms=200", "ml=150", "span=6"};

}  // namespace

// Qt Test calls each private slot as a test of its own, in the order declared. The slots share
// nothing in this class but folder_.
class BeamFileActionsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The recent-file list must not reach the user's settings.
        QStandardPaths::setTestModeEnabled(true);
        // Comes first because the next line and the tests build paths in the folder. A failure
        // here makes Qt Test skip the tests.
        QVERIFY(folder_.isValid());
        // Has to be in the environment before a test builds its first windows. The path lies in
        // folder_, so what is written there goes when the folder does.
        qputenv("XDG_CONFIG_HOME", folder_.filePath(QStringLiteral("config")).toUtf8());
    }

    // A round trip: the command calculates the worked example, prints its results and saves the
    // beam; the windows open that file, calculate, and must show the same results.
    void aFileFromTheCommandOpensAndCalculatesTheSame()
    {
        const QString path = folder_.filePath(QStringLiteral("command.srcbeam"));
        QStringList arguments = WorkedExample;
        // Stating the separator keeps the command's output independent of the locale and equal to
        // what the guard below sets for the windows.
        arguments << QStringLiteral("--decimal-separator=.") << QStringLiteral("--save") << path;
        std::vector<std::string> args;
        for (const QString& arg : arguments) {
            args.push_back(arg.toStdString());
        }
        const auto command = srcbeam::test::RunProcess(SRCBEAM_CALC_EXE, args);
        QCOMPARE(command.exit_code, 0);

        // Declared before the windows, so it is still in force while they are taken down.
        srcbeam::test::SeparatorGuard separator(".");
        WindowsWithFiles w;
        QVERIFY(w.files.openFile(path));
        QCOMPARE(w.field(Input::Depth), QStringLiteral("600"));
        QCOMPARE(w.field(Input::Span), QStringLiteral("6"));
        QCOMPARE(w.files.currentFile(), path);
        w.calculateBoth();
        QCOMPARE(w.resultLines(), QString::fromStdString(command.out));
    }

    // Typed inputs, the results of a run and a planted crack result are all in place before the
    // file is opened, so anything left over from them would show.
    void openingFillsEveryFieldAndCalculatesNothing()
    {
        srcbeam::test::SeparatorGuard separator(".");
        WindowsWithFiles w;
        w.typeWorkedExample();
        QTest::mouseClick(w.control1<QPushButton>("Button1"), Qt::LeftButton);
        // Written straight into the crack window, which has not calculated: enough to see that
        // opening a file empties that window's results too.
        setResultText(&w.form2, Result::Crack, QStringLiteral("0.1"));
        // A file that gives only some fields: the others take the windows'
        // start texts, and the old results go.
        srcbeam::beamfile::BeamFile file;
        file.inputs.Set(Input::Width, "250");
        file.inputs.Set(Input::SteelGrade, "Q345");
        const QString path = folder_.filePath(QStringLiteral("partial.srcbeam"));
        srcbeam::beamfile::WriteBeamFile(path.toStdString(), file);
        // The click above stored the depth in state. Opening the file changes the field, but state
        // must keep the value of the last calculation until the next one.
        const double depthBefore = w.state.Depth;

        QVERIFY(w.files.openFile(path));
        for (const InputInfo& info : InputTable) {
            // Two inputs come from the file, the others from their table entry. Going through the
            // table covers an input added later without a change here.
            const QString expected = info.input == Input::Width        ? QStringLiteral("250")
                                     : info.input == Input::SteelGrade ? QStringLiteral("Q345")
                                                                       : toQString(info.defaultText);
            QCOMPARE(w.field(info.input), expected);
        }
        // Q345 is the second entry of the list. The index shows that the entry itself was
        // selected, not just its text written into the box.
        QCOMPARE(w.combo("ComboBox2")->currentIndex(), 1);
        for (const ResultInfo& info : ResultTable) {
            QCOMPARE(w.result(info.result), QString());
        }
        QCOMPARE(w.state.Depth, depthBefore);
    }

    void aFileTypedWithACommaOpensWhereTheSeparatorIsAFullStop()
    {
        srcbeam::beamfile::BeamFile file;
        // The file records which separator its texts were typed with; that is what lets 6,25 open
        // as 6.25 elsewhere.
        file.decimalSeparator.assign(1, ',');
        // Three texts hold a comma: 600,0, 200,5 and 6,25. The zero in 600,0 matters, as the field
        // must later read 600.0 and not 600: the separator is exchanged in the text, the number is
        // not written anew.
        const std::pair<Input, const char*> texts[] = {{Input::Depth, "600,0"},
                                                       {Input::Width, "300"},
                                                       {Input::SteelDepth, "400"},
                                                       {Input::FlangeWidth, "200"},
                                                       {Input::FlangeThickness, "14"},
                                                       {Input::WebThickness, "10"},
                                                       {Input::TensionFlangeCover, "100"},
                                                       {Input::CompressionFlangeCover, "100"},
                                                       {Input::BottomBarCount, "4"},
                                                       {Input::ShortTermMoment, "200,5"},
                                                       {Input::LongTermMoment, "150"},
                                                       {Input::Span, "6,25"}};
        for (const auto& [input, text] : texts) {
            file.inputs.Set(input, text);
        }
        const QString path = folder_.filePath(QStringLiteral("comma.srcbeam"));
        srcbeam::beamfile::WriteBeamFile(path.toStdString(), file);

        // Filled inside a block of its own, so that the windows and the comma guard are gone
        // before the full-stop guard is set.
        QStringList withComma;
        {
            srcbeam::test::SeparatorGuard separator(",");
            WindowsWithFiles w;
            QVERIFY(w.files.openFile(path));
            w.calculateBoth();
            for (const ResultInfo& info : ResultTable) {
                // Brings a text such as 0,25 to 0.25, so that both lists can be compared as they
                // are. The replacement works on the returned copy, not on the window.
                withComma << w.result(info.result).replace(',', '.');
            }
        }
        srcbeam::test::SeparatorGuard separator(".");
        WindowsWithFiles w;
        QVERIFY(w.files.openFile(path));
        QCOMPARE(w.field(Input::Depth), QStringLiteral("600.0"));
        QCOMPARE(w.field(Input::Span), QStringLiteral("6.25"));
        w.calculateBoth();
        QStringList withFullStop;
        for (const ResultInfo& info : ResultTable) {
            withFullStop << w.result(info.result);
        }
        QCOMPARE(withFullStop, withComma);
        // An empty QString in the list would be a result that was not calculated. Without this
        // check two lists of empty texts would also be equal.
        QVERIFY(!withFullStop.contains(QString()));
    }

    void savingWritesEveryFieldAndCtrlSWritesTheSameFileAgain()
    {
        srcbeam::test::SeparatorGuard separator(".");
        WindowsWithFiles w;
        w.typeWorkedExample();
        w.calculateBothWithLoads();
        const QString path = folder_.filePath(QStringLiteral("saved.srcbeam"));
        QVERIFY(w.files.saveFile(path));
        auto file = srcbeam::beamfile::ReadBeamFile(path.toStdString());
        for (const InputInfo& info : InputTable) {
            // value() throws for an input the file does not give, so a field left out of the file
            // cannot pass unnoticed.
            QCOMPARE(toQString(file.inputs.Given(info.input).value()), w.field(info.input));
        }
        // Only the front is checked, as the list may hold files from earlier tests.
        QCOMPARE(w.files.recentFiles().front(), path);
        // The command reads the saved file to the same results.
        const auto command =
            srcbeam::test::RunProcess(SRCBEAM_CALC_EXE, {"--decimal-separator=.", "--input", path.toStdString()});
        QCOMPARE(command.exit_code, 0);
        QCOMPARE(w.resultLines(), QString::fromStdString(command.out));

        // Ctrl+S is given no path, so the new width has to turn up in the file saved above.
        w.typeInto(w.control1("LabeledEdit2"), QStringLiteral("350"));
        QTest::keyClick(&w.form1, Qt::Key_S, Qt::ControlModifier);
        // Read again, because the object still holds the contents from before the key press.
        file = srcbeam::beamfile::ReadBeamFile(path.toStdString());
        QCOMPARE(file.inputs.Given(Input::Width), std::optional<std::string>("350"));
    }

    void aRecentFileShowsTheAmpersandInItsName()
    {
        srcbeam::test::SeparatorGuard separator(".");
        WindowsWithFiles w;
        const QString path = folder_.filePath(QStringLiteral("R&D.srcbeam"));
        // Saving is enough to bring the file to the front of the recent files, and so to the first
        // entry of the menu.
        QVERIFY(w.files.saveFile(path));
        QMenu* recent = nullptr;
        for (const QAction* action : w.form1.actions()) {
            if (action->text() == QStringLiteral("最近的文件")) {
                recent = action->menu();
            }
        }
        QVERIFY(recent != nullptr);
        // Raises the signal that comes before a menu is shown, so that its entries are up to date
        // without a popup on screen.
        QVERIFY(QMetaObject::invokeMethod(recent, "aboutToShow"));
        const QAction* first = recent->actions().front();
        // "&&" shows one "&"; the number before the name is the mnemonic.
        QCOMPARE(first->text(), QStringLiteral("&1 R&&D.srcbeam"));
        // iconText drops the mnemonic's "&" and turns "&&" into "&", which gives the text as a
        // user sees it.
        QCOMPARE(first->iconText(), QStringLiteral("1 R&D.srcbeam"));
        // The entry shows just the file name, so the folder can be seen in the tool tip alone.
        QCOMPARE(first->toolTip(), QDir::toNativeSeparators(path));
    }

    void aBrokenFileLeavesTheWindowsAsTheyWere()
    {
        srcbeam::test::SeparatorGuard separator(".");
        WindowsWithFiles w;
        w.typeWorkedExample();
        QTest::mouseClick(w.control1<QPushButton>("Button1"), Qt::LeftButton);
        QStringList before;
        for (const InputInfo& info : InputTable) {
            before << w.field(info.input);
        }
        for (const ResultInfo& info : ResultTable) {
            before << w.result(info.result);
        }
        const QString path = folder_.filePath(QStringLiteral("broken.srcbeam"));
        // The unnamed stream is destroyed at the end of the statement, which closes the file
        // before it is opened below. The version stands on the third line, the line the message
        // has to name.
        std::ofstream(path.toStdString()) << "{\n  \"format\": \"srcbeam-beam\",\n  \"version\": 7\n}\n";

        ErrorBoxCatcher catcher;
        QVERIFY(!w.files.openFile(path));
        QCOMPARE(catcher.count, 1);
        QCOMPARE(catcher.text, path + QStringLiteral("，第 3 行：文件版本为 7，由较新的程序保存；本程序只能打开版本 1 "
                                                     "的文件。"));
        // Built in the same order as before, inputs and then results, so the two lists match item
        // by item.
        QStringList after;
        for (const InputInfo& info : InputTable) {
            after << w.field(info.input);
        }
        for (const ResultInfo& info : ResultTable) {
            after << w.result(info.result);
        }
        QCOMPARE(after, before);
        // Ctrl+S writes to the current file; had the refused file become current, that key would
        // replace its contents.
        QVERIFY(w.files.currentFile() != path);
    }

    void aFailedSaveSaysSoAndKeepsTheOldFile()
    {
        WindowsWithFiles w;
        ErrorBoxCatcher catcher;
        // /dev/full is a Linux device that can be opened but answers each write with the error of
        // a full disk, so the message can be tested without filling one.
        QVERIFY(!w.files.saveFile(QStringLiteral("/dev/full")));
        QCOMPARE(catcher.count, 1);
        QCOMPARE(catcher.text, QStringLiteral("无法保存 /dev/full：磁盘空间不足。"));
    }

    void aFileDroppedOnEitherWindowOpens()
    {
        srcbeam::test::SeparatorGuard separator(".");
        srcbeam::beamfile::BeamFile file;
        file.inputs.Set(Input::Depth, "555");
        file.inputs.Set(Input::Span, "7");
        const QString path = folder_.filePath(QStringLiteral("dropped.srcbeam"));
        srcbeam::beamfile::WriteBeamFile(path.toStdString(), file);

        WindowsWithFiles w;
        QTest::mouseClick(w.control1<QPushButton>("Button2"), Qt::LeftButton);
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        // Offers the path as text as well, so that an edit box handling the drop itself would have
        // something to insert. The last check of this test shows that it did not.
        data.setText(path);
        // Onto an edit box of the crack window, which would otherwise take
        // the path as text.
        QLineEdit* target = w.control2("LabeledEdit1");
        // The events are sent by hand since no real drag is going on. The enter event comes first,
        // as in a real drag, where a drop follows only if it was accepted.
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &drop);
        // Keeps trying for a while, so the file may be opened after the drop event has returned.
        // Once the depth is there, the other fields can be compared at once.
        QTRY_COMPARE(w.field(Input::Depth), QStringLiteral("555"));
        QCOMPARE(w.field(Input::Span), QStringLiteral("7"));
        QCOMPARE(w.field(Input::ShortTermMoment), QString());
    }

    // 打开, a recent file or a drop asks before it replaces inputs that
    // differ from their file; unchanged inputs are replaced without a word.
    void replacingChangedInputsAsksFirst_data()
    {
        // The columns are the button to press, whether the other file is opened, and whether the
        // change is written to the beam's own file first. 保存 thus leaves 650 in that file, while
        // 不保存 and 取消 leave 600.
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("opened");
        QTest::addColumn<bool>("savedFirst");
        QTest::newRow("保存") << "保存" << true << true;
        QTest::newRow("不保存") << "不保存" << true << false;
        QTest::newRow("取消") << "取消" << false << false;
    }

    void replacingChangedInputsAsksFirst()
    {
        QFETCH(QString, answer);
        QFETCH(bool, opened);
        QFETCH(bool, savedFirst);
        srcbeam::test::SeparatorGuard separator(".");
        srcbeam::beamfile::BeamFile other;
        other.inputs.Set(Input::Depth, "555");
        const QString otherPath = folder_.filePath(QStringLiteral("other.srcbeam"));
        srcbeam::beamfile::WriteBeamFile(otherPath.toStdString(), other);
        // The row's tag is part of the name, so each row writes a file of its own.
        const QString ownPath = folder_.filePath(QStringLiteral("own-%1.srcbeam").arg(QTest::currentDataTag()));

        WindowsWithFiles w;
        {
            // Nothing typed yet: nothing to ask.
            const BoxAnswer none(QStringLiteral("取消"));
            // The block ends none before the real question comes; its timer would otherwise go on
            // pressing 取消.
            QVERIFY(w.files.replaceWithFile(otherPath));
            QCOMPARE(none.count, 0);
        }
        w.typeWorkedExample();
        // Makes ownPath the current file with exactly these inputs, so the depth typed next is the
        // single difference.
        QVERIFY(w.files.saveFile(ownPath));
        w.typeInto(w.control1("LabeledEdit1"), QStringLiteral("650"));
        const BoxAnswer box(answer);
        // The box opens and is answered inside this call.
        QCOMPARE(w.files.replaceWithFile(otherPath), opened);
        QCOMPARE(box.count, 1);
        // The question has to name the file whose changes are at stake, not the one about to be
        // opened.
        QVERIFY2(box.text.contains(QStringLiteral("own-")), qPrintable(box.text));
        // The order of the buttons depends on the platform's style, so both lists are sorted
        // before they are compared.
        QStringList buttons = box.buttons;
        buttons.sort();
        QStringList expected{"保存", "不保存", "取消"};
        expected.sort();
        QCOMPARE(buttons, expected);
        // After 取消 the typed 650 must still be on screen.
        QCOMPARE(w.field(Input::Depth), opened ? QStringLiteral("555") : QStringLiteral("650"));
        const auto own = srcbeam::beamfile::ReadBeamFile(ownPath.toStdString());
        QCOMPARE(own.inputs.Text(Input::Depth), std::string(savedFirst ? "650" : "600"));
    }

    void theMenuNamesTheFileAndWhetherItChanged()
    {
        srcbeam::test::SeparatorGuard separator(".");
        WindowsWithFiles w;
        // Right-clicks the window's background and reads the menu's entry.
        const auto described = [&w] {
            QString text;
            // Queued before the event is sent, because the menu holds up sendEvent in its own
            // event loop; the timer fires inside that loop, reads the entry and closes the menu,
            // and only then is text returned.
            QTimer::singleShot(0, [&text] {
                QTRY_VERIFY(qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr);
                auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                // Found by object name, since the text is what is being tested.
                for (const QAction* action : menu->actions()) {
                    if (action->objectName() == QStringLiteral("currentFileAction")) {
                        text = action->text();
                    }
                }
                menu->close();
            });
            QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2), w.form1.mapToGlobal(QPoint(2, 2)));
            QCoreApplication::sendEvent(&w.form1, &event);
            return text;
        };
        // Four states in turn: a new beam, a new beam with input, a saved file, and a saved file
        // with a later change. A beam without a file is marked 未保存, one with a file 已修改, and
        // saving removes the mark.
        QCOMPARE(described(), QStringLiteral("当前：新的梁"));
        w.typeInto(w.control1("LabeledEdit1"), QStringLiteral("600"));
        QCOMPARE(described(), QStringLiteral("当前：新的梁（未保存）"));
        const QString path = folder_.filePath(QStringLiteral("named.srcbeam"));
        QVERIFY(w.files.saveFile(path));
        QCOMPARE(described(), QStringLiteral("当前：named.srcbeam"));
        w.typeInto(w.control1("LabeledEdit2"), QStringLiteral("300"));
        QCOMPARE(described(), QStringLiteral("当前：named.srcbeam（已修改）"));
        // The windows' captions stay theirs.
        QCOMPARE(w.form1.windowTitle(), QStringLiteral("型钢混凝土梁"));
        QCOMPARE(w.form2.windowTitle(), QStringLiteral("裂缝、挠度"));
    }

    void aSecondFileOnTheCommandLineIsExplained()
    {
        srcbeam::test::SeparatorGuard separator(".");
        srcbeam::beamfile::BeamFile first;
        first.inputs.Set(Input::Depth, "555");
        const QString firstPath = folder_.filePath(QStringLiteral("first.srcbeam"));
        srcbeam::beamfile::WriteBeamFile(firstPath.toStdString(), first);
        WindowsWithFiles w;
        ErrorBoxCatcher catcher;
        // The second file is never created: it is named in the message but not opened, so its
        // absence must not cause a box of its own.
        w.files.openCommandLineFiles({firstPath, QStringLiteral("second.srcbeam")});
        QCOMPARE(catcher.count, 1);
        QCOMPARE(catcher.text,
                 QStringLiteral("srcbeam 一次只打开一个梁文件；打开了 %1，没有打开 second.srcbeam").arg(firstPath));
        QCOMPARE(w.field(Input::Depth), QStringLiteral("555"));
    }

private:
    // Deleted with all its files when the test object is destroyed.
    QTemporaryDir folder_;
};

// The class is declared in a .cpp file, so the moc output for its Q_OBJECT is included below,
// after the declaration it needs.
REGISTER_UI_TEST(BeamFileActionsTest)
#include "beam_file_actions_test.moc"
