/*
 * Exercises the calculation sheet from the Ctrl+P shortcut to the written file, with windows, beam
 * files and sheet sharing one session. The fixtures add the export, and then the file actions, to
 * the plain Windows fixture. Since a modal window blocks the call that opens it, each answer is
 * queued on a timer first and runs while that window is open; where one window leads to another,
 * the timers are nested in the same way. The tests cover which texts reach the sheet, when the
 * user is asked or warned before exporting, and what save() reports.
 */
#include "ui/sheet_export.h"

#include <QAction>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

#include "beamfile/beam_file.h"
#include "sheet/sheet_pages.h"
#include "tests/ui/error_box_catcher.h"
#include "tests/ui/ui_tests.h"
#include "tests/ui/windows_fixture.h"
#include "ui/beam_file_actions.h"
#include "ui/sheet_dialog.h"

// The windows with the sheet export wired in as the program does it.
struct WindowsWithSheet : Windows {
    // Another name for the session's own runs, not a copy: what the windows record is what the
    // sheet export reads.
    srcbeam::BeamRuns& runs = session.runs;
    // As a member of the derived struct it is destroyed before the session and form1 in the base,
    // both of which it refers to.
    SheetExport sheetExport{session, &form1};

    WindowsWithSheet()
    {
        // Both windows record into the same object, the main window its capacity run and the crack
        // window its serviceability run, so that one sheet can show both.
        form1.recordRunsIn(&runs);
        form2.recordRunsIn(&runs);
        // Going through the shell is what makes the shortcut work in either window; one test below
        // presses it in form2.
        shell.addMenuAction(sheetExport.action());
    }
};

// Runs the action from the main window's shortcut and answers the first modal
// window that opens with the given function.
template <class Answer>
void pressCtrlP(QWidget& window, Answer answer)
{
    // Queued before the key press, because keyClick does not return until the modal window it
    // opens has closed. The answer therefore has to close that window itself, or the test would
    // hang. It also means that callers may capture their locals by reference.
    QTimer::singleShot(0, [answer] {
        // The timer can fire before the window is up, so this polls for it instead of checking
        // once.
        QTRY_VERIFY(QApplication::activeModalWidget() != nullptr);
        answer(QApplication::activeModalWidget());
    });
    QTest::keyClick(&window, Qt::Key_P, Qt::ControlModifier);
}

// The windows with the sheet and the beam files, sharing one session.
struct WindowsWithSheetAndFiles : WindowsWithSheet {
    // Declared after the export and given the same session, so an opened file changes what the
    // windows, the sheet dialog and the next save all see.
    BeamFileActions files{shell, session};
    QTemporaryDir dir;

    // The worked example in a file, with the texts the windows have no fields for.
    QString writeFile(const char* name, const char* depth)
    {
        // Only the depth varies between calls. Two files written with 600 and 700 thus differ in a
        // single input, which lets a test expect that one to be named as changed.
        srcbeam::beamfile::BeamFile file;
        const std::pair<srcbeam::Input, const char*> texts[] = {
            {srcbeam::Input::Depth, depth},
            {srcbeam::Input::Width, "300"},
            {srcbeam::Input::SteelDepth, "400"},
            {srcbeam::Input::FlangeWidth, "200"},
            {srcbeam::Input::FlangeThickness, "14"},
            {srcbeam::Input::WebThickness, "10"},
            {srcbeam::Input::TensionFlangeCover, "100"},
            {srcbeam::Input::CompressionFlangeCover, "100"},
            {srcbeam::Input::BottomBarCount, "4"},
        };
        for (const auto& [input, text] : texts) {
            file.inputs.Set(input, text);
        }
        file.check.Set(srcbeam::CheckInput::DesignMoment, "500");
        file.title.Set(srcbeam::TitleField::Member, "KL-1");
        // The file lies in the fixture's own folder and is gone once the row ends.
        const QString path = dir.filePath(QLatin1String(name));
        srcbeam::beamfile::WriteBeamFile(path.toStdString(), file);
        return path;
    }

    void calculate() { QTest::mouseClick(control1<QPushButton>("Button1"), Qt::LeftButton); }
};

// The caption must match exactly, including the single character "…". It returns right after the
// click, which may have opened and closed further windows, rather than going on through a list of
// buttons that may no longer exist.
void clickButton(QWidget* window, const QString& text)
{
    for (QPushButton* button : window->findChildren<QPushButton*>()) {
        if (button->text() == text) {
            QTest::mouseClick(button, Qt::LeftButton);
            return;
        }
    }
    QFAIL(qPrintable(QStringLiteral("no button ") + text));
}

class SheetExportTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // The session carries what the windows have no fields for, and the
    // sheet never documents a beam other than the one on screen.
    void oneSessionBehindTheWindowsTheFilesAndTheSheet()
    {
        // The rows are a plain table of a name and a function, and the loop at the end runs them
        // in turn, each on a fixture of its own.
        const std::vector<std::pair<const char*, std::function<void(WindowsWithSheetAndFiles&)>>> rows = {
            {"an opened file's check and title texts reach the sheet dialog",
             [](WindowsWithSheetAndFiles& w) {
                 QVERIFY(w.files.openFile(w.writeFile("a.srcbeam", "600")));
                 // Opening the file only fills in the texts. Without a run the entry would show a
                 // message box instead of the sheet dialog.
                 w.calculate();
                 QString moment;
                 QString member;
                 pressCtrlP(w.form1, [&](QWidget* modal) {
                     auto* dialog = qobject_cast<SheetDialog*>(modal);
                     QVERIFY(dialog != nullptr);
                     // The texts are copied out here and compared once the dialog has closed: a
                     // failed comparison returns from the lambda and would skip the reject() that
                     // ends the dialog.
                     moment = dialog->findChild<QLineEdit*>(QStringLiteral("design-moment"))->text();
                     member = dialog->findChild<QLineEdit*>(QStringLiteral("member"))->text();
                     dialog->reject();
                 });
                 QCOMPARE(moment, QStringLiteral("500"));
                 QCOMPARE(member, QStringLiteral("KL-1"));
             }},
            {"what is typed in the dialog is saved with the beam",
             [](WindowsWithSheetAndFiles& w) {
                 const QString path = w.writeFile("b.srcbeam", "600");
                 QVERIFY(w.files.openFile(path));
                 w.calculate();
                 pressCtrlP(w.form1, [](QWidget* modal) {
                     auto* dialog = qobject_cast<SheetDialog*>(modal);
                     QVERIFY(dialog != nullptr);
                     dialog->findChild<QLineEdit*>(QStringLiteral("design-shear"))->setText(QStringLiteral("700"));
                     // The file dialog that follows is left with cancel.
                     QTimer::singleShot(0, [] {
                         // The sheet dialog is modal too, so waiting for just any modal window
                         // would find that one; the wait is for a different window in front.
                         QTRY_VERIFY(QApplication::activeModalWidget() != nullptr &&
                                     QApplication::activeModalWidget() != nullptr &&
                                     qobject_cast<SheetDialog*>(QApplication::activeModalWidget()) == nullptr);
                         qobject_cast<QDialog*>(QApplication::activeModalWidget())->reject();
                     });
                     clickButton(dialog, QStringLiteral("保存…"));
                 });
                 // The export itself was cancelled, but the sheet dialog had been accepted before
                 // the file dialog opened. Its texts are therefore in the session, which now
                 // differs from the file.
                 QVERIFY(w.session.differsFromFile());
                 QVERIFY(w.files.saveFile(path));
                 const auto saved = srcbeam::beamfile::ReadBeamFile(path.toStdString());
                 // The typed shear force reaches the file, and the member name, which nobody
                 // touched, survives the trip through dialog and session.
                 QCOMPARE(saved.check.Given(srcbeam::CheckInput::DesignShear), std::optional<std::string>("700"));
                 QCOMPARE(saved.title.Text(srcbeam::TitleField::Member), std::string("KL-1"));
                 // Saving makes the written contents the new basis for comparison.
                 QVERIFY(!w.session.differsFromFile());
             }},
            {"after opening another beam the sheet says so, calculates first and then prints",
             [](WindowsWithSheetAndFiles& w) {
                 QVERIFY(w.files.openFile(w.writeFile("c.srcbeam", "600")));
                 w.calculate();
                 // The second beam is opened but not calculated: the fields now say 700 while the
                 // recorded run still belongs to 600.
                 QVERIFY(w.files.openFile(w.writeFile("d.srcbeam", "700")));
                 QString question;
                 QString printing;
                 pressCtrlP(w.form1, [&](QWidget* modal) {
                     auto* dialog = qobject_cast<SheetDialog*>(modal);
                     QVERIFY(dialog != nullptr);
                     // 打印…, then the question, then the print dialog.
                     QTimer::singleShot(0, [&] {
                         // Three modal windows stand in a chain here. Each timer is queued before
                         // the click that opens the next window, since that click returns only
                         // when the window is closed again.
                         QTRY_VERIFY(qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) != nullptr);
                         auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                         question = box->text();
                         QTimer::singleShot(0, [&printing] {
                             QTRY_VERIFY(qobject_cast<QPrintDialog*>(QApplication::activeModalWidget()) != nullptr);
                             // The title is recorded only if the print dialog was reached, so a
                             // non-empty text is the proof checked below.
                             printing = QApplication::activeModalWidget()->windowTitle();
                             qobject_cast<QDialog*>(QApplication::activeModalWidget())->reject();
                         });
                         clickButton(box, QStringLiteral("先计算"));
                     });
                     clickButton(dialog, QStringLiteral("打印…"));
                 });
                 // The question names the input that changed, by its caption in the main window;
                 // between the two files that is the depth alone.
                 QVERIFY2(question.contains(QStringLiteral("截面高度")), qPrintable(question));
                 QVERIFY(!printing.isEmpty());
                 // Choosing to calculate first has run the main window on the new texts, so none
                 // differs from the recorded run. The next line expects the capacity for depth 700
                 // in the main window's own field.
                 QVERIFY(w.session.changedSinceRuns().empty());
                 QCOMPARE(w.control1("LabeledEdit11")->text(), QStringLiteral("750.188120702446"));
             }},
            {"a failed run is named, with its input, before a sheet is made of it",
             [](WindowsWithSheetAndFiles& w) {
                 QVERIFY(w.files.openFile(w.writeFile("f.srcbeam", "600")));
                 // The text holds two letters O instead of zeros, so the width cannot be read as a
                 // number and the run stops there.
                 w.typeInto(w.control1("LabeledEdit2"), QStringLiteral("3OO"));
                 {
                     // Lives only for this calculation, so that the warning box opened later by
                     // the sheet dialog is left to the timer below.
                     const ErrorBoxCatcher errors;
                     w.calculate();
                     QCOMPARE(errors.count, 1);
                 }
                 // The keys go where the user looks once the error box has
                 // given the window back.
                 QVERIFY(QTest::qWaitForWindowActive(&w.form1));
                 QString warning;
                 bool saveDialog = false;
                 // The watch for a file dialog ends with this row: when none
                 // opens, the sheet dialog closes before it fires, and it must
                 // not fire into the next row.
                 const QObject rowScope;
                 pressCtrlP(w.form1, [&](QWidget* modal) {
                     auto* dialog = qobject_cast<SheetDialog*>(modal);
                     QVERIFY(dialog != nullptr);
                     QTimer::singleShot(0, [&] {
                         QTRY_VERIFY(qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) != nullptr);
                         auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                         warning = box->text();
                         // Tied to rowScope, so Qt drops the timer if the row ends first. Should a
                         // file dialog open after all, it is noted and closed, and the test fails
                         // below instead of hanging.
                         QTimer::singleShot(50, &rowScope, [&saveDialog] {
                             saveDialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget()) != nullptr;
                             if (saveDialog) {
                                 qobject_cast<QDialog*>(QApplication::activeModalWidget())->reject();
                             }
                         });
                         clickButton(box, QStringLiteral("取消"));
                     });
                     clickButton(dialog, QStringLiteral("保存…"));
                 });
                 // The warning has to name the window, the input being read and the offending
                 // text. Only the beginning is compared, as more text follows.
                 QVERIFY2(
                     warning.startsWith(QStringLiteral("主窗口最近一次计算没有算完，在读取“截面宽度”时中止：'3OO'")),
                     qPrintable(warning));
                 QVERIFY(warning.contains(QStringLiteral("仍要导出吗？")));
                 // Answering with cancel must end the export before a file name is asked for.
                 QVERIFY(!saveDialog);
             }},
            {"a check text that cannot be used is told in Chinese, by its caption",
             [](WindowsWithSheetAndFiles& w) {
                 QVERIFY(w.files.openFile(w.writeFile("e.srcbeam", "600")));
                 w.calculate();
                 QString message;
                 pressCtrlP(w.form1, [&message](QWidget* modal) {
                     auto* dialog = qobject_cast<SheetDialog*>(modal);
                     QVERIFY(dialog != nullptr);
                     dialog->findChild<QLineEdit*>(QStringLiteral("design-moment"))->setText(QStringLiteral("5OO"));
                     QTimer::singleShot(0, [&message] {
                         QTRY_VERIFY(qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) != nullptr);
                         auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                         message = box->text();
                         box->accept();
                     });
                     clickButton(dialog, QStringLiteral("保存…"));
                     // The rejected value leaves the sheet dialog open, so it has to be closed
                     // here for pressCtrlP to return.
                     dialog->reject();
                 });
                 // The message is made of the field's caption and the text as typed.
                 QCOMPARE(message, QStringLiteral("弯矩设计值：“5OO”不是有效的数值。"));
             }},
        };
        for (const auto& [name, row] : rows) {
            WindowsWithSheetAndFiles w;
            row(w);
            // A failed check inside a row leaves only that row's function. Asking here adds the
            // row's name to the report and stops the remaining rows.
            if (QTest::currentTestFailed()) {
                QFAIL(name);
            }
        }
    }

    void beforeAnyRunTheEntryAsksForCalculation()
    {
        WindowsWithSheet w;
        QString shown;
        pressCtrlP(w.form1, [&shown](QWidget* modal) {
            // Without a recorded run the first modal window is a message box, not the sheet
            // dialog, and document() has nothing to give.
            auto* box = qobject_cast<QMessageBox*>(modal);
            QVERIFY(box != nullptr);
            shown = box->text();
            box->accept();
        });
        QVERIFY(shown.contains(QStringLiteral("计算")));
        QVERIFY(!w.sheetExport.document());
    }

    void sheetDescribesTheLastRunsWithTheSessionSettings()
    {
        WindowsWithSheet w;
        w.typeWorkedExample();
        QTest::mouseClick(w.control1<QPushButton>("Button1"), Qt::LeftButton);
        QTest::mouseClick(w.control1<QPushButton>("Button2"), Qt::LeftButton);
        w.typeInto(w.control2("LabeledEdit1"), QStringLiteral("200"));
        w.typeInto(w.control2("LabeledEdit2"), QStringLiteral("150"));
        w.typeInto(w.control2("LabeledEdit3"), QStringLiteral("6"));
        QTest::mouseClick(w.control2<QPushButton>("Button1"), Qt::LeftButton);

        // From the crack window: the dialog takes the design actions and is
        // left with "取消"; what was typed stays only when it is accepted.
        pressCtrlP(w.form2, [](QWidget* modal) {
            auto* dialog = qobject_cast<SheetDialog*>(modal);
            QVERIFY(dialog != nullptr);
            dialog->findChild<QLineEdit*>(QStringLiteral("design-shear"))->setText(QStringLiteral("700"));
            dialog->reject();
        });
        // Rejecting the dialog discards the typed 700; the export's settings still hold no shear
        // force.
        QVERIFY(w.sheetExport.settings().checks[srcbeam::Index(srcbeam::CheckInput::DesignShear)].isEmpty());

        SheetSettings settings;
        settings.checks[srcbeam::Index(srcbeam::CheckInput::DesignShear)] = QStringLiteral("700");
        settings.title[static_cast<std::size_t>(srcbeam::TitleField::Member)] = QStringLiteral("KL-1");
        w.sheetExport.setSettings(settings);
        const auto document = w.sheetExport.document();
        QVERIFY(document.has_value());
        // The shear force is the only design action set, and 700 exceeds what this section
        // carries, so the conclusion speaks of shear alone.
        QCOMPARE(QString::fromStdString(document->conclusion), QStringLiteral("结论：受剪承载力不满足要求。"));

        QTemporaryDir dir;
        const QString html = dir.filePath(QStringLiteral("sheet.html"));
        // save() gives back a message only when it fails, so an empty result means that the file
        // was written.
        QVERIFY(!w.sheetExport.save(html));
        QFile file(html);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString page = QString::fromUtf8(file.readAll());
        // All five results must stand in the page as whole table cells with exactly the digits the
        // windows show, so any rounding in the sheet would fail here.
        for (const QLineEdit* result :
             {w.control1("LabeledEdit11"), w.control1("LabeledEdit12"), w.control2("LabeledEdit7"),
              w.control2("LabeledEdit5"), w.control2("LabeledEdit6")}) {
            QVERIFY2(page.contains(QStringLiteral("<td>") + result->text() + QStringLiteral("</td>")),
                     qPrintable(result->text()));
        }
        // The format follows from the file name's ending, and an ending other than the supported
        // ones is refused with a message listing them.
        QCOMPARE(w.sheetExport.save(dir.filePath(QStringLiteral("sheet.odt"))),
                 QStringLiteral("无法保存 %1：计算书须保存为 PDF、HTML 或 Word（.docx）文件。")
                     .arg(dir.filePath(QStringLiteral("sheet.odt"))));
        // A file that cannot be written is told in Chinese, by its name.
        const QString nowhere = dir.filePath(QStringLiteral("missing/sheet.pdf"));
        QCOMPARE(w.sheetExport.save(nowhere), QStringLiteral("无法保存 %1：文件或文件夹不存在。").arg(nowhere));

        // A new capacity run is a new section: the crack results are dropped.
        QTest::mouseClick(w.control1<QPushButton>("Button1"), Qt::LeftButton);
        // The crack results belonged to the earlier capacity run; keeping them would put values
        // from two different runs on one sheet.
        QVERIFY(!w.runs.serviceability);
    }

    void titleTextsAreAsLongAsTheSheetHolds()
    {
        SheetSettings settings;
        // Far longer than allowed: the dialog cuts the 10000 characters to 24 and the 100 letters
        // to 16, also for texts that come in through the settings rather than the keyboard.
        settings.title[static_cast<std::size_t>(srcbeam::TitleField::Project)] = QString(10000, QChar(0x5DE5));
        settings.title[static_cast<std::size_t>(srcbeam::TitleField::Member)] = QString(100, QLatin1Char('K'));
        SheetDialog dialog(settings, nullptr);
        QCOMPARE(dialog.findChild<QLineEdit*>(QStringLiteral("project"))->text().size(), 24);
        QCOMPARE(dialog.findChild<QLineEdit*>(QStringLiteral("member"))->text().size(), 16);
        QCOMPARE(dialog.findChild<QGroupBox*>()->title(),
                 QStringLiteral("图签（工程名称至多 24 字，其余各项至多 16 字）"));
        // What the page header then holds: its own words and both texts on one line.
        WindowsWithSheet w;
        w.typeWorkedExample();
        QTest::mouseClick(w.control1<QPushButton>("Button1"), Qt::LeftButton);
        // Takes the settings back from the dialog, so the header is built from the shortened
        // texts.
        w.sheetExport.setSettings(dialog.settings());
        const auto document = w.sheetExport.document();
        QVERIFY(document.has_value());
        QFont font = srcbeam::sheet::PageFont(8);
        const QFontMetricsF metrics(font);
        // Widths are compared instead of character counts, because a Chinese character is wider
        // than a Latin letter. The header must stay narrower than 61 of the full-width ones at the
        // same font size.
        QVERIFY(metrics.horizontalAdvance(QString::fromStdString(document->header)) <
                metrics.horizontalAdvance(QString(61, QChar(0x5DE5))));
    }

    void badCheckValueKeepsTheDialogOpen()
    {
        WindowsWithSheet w;
        w.typeWorkedExample();
        QTest::mouseClick(w.control1<QPushButton>("Button1"), Qt::LeftButton);
        bool stillOpen = false;
        pressCtrlP(w.form1, [&stillOpen](QWidget* modal) {
            auto* dialog = qobject_cast<SheetDialog*>(modal);
            QVERIFY(dialog != nullptr);
            // Not a number, and it contains markup as well. The message quotes the text, so the
            // box has to use the plain format to show "<b>" literally instead of turning the x
            // bold.
            dialog->findChild<QLineEdit*>(QStringLiteral("design-moment"))->setText(QStringLiteral("<b>x"));
            QTimer::singleShot(0, [] {
                QTRY_VERIFY(qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) != nullptr);
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                QCOMPARE(box->textFormat(), Qt::PlainText);
                box->accept();
            });
            for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
                if (button->text() == QStringLiteral("保存…")) {
                    QTest::mouseClick(button, Qt::LeftButton);
                }
            }
            // The click returns once the message box has been accepted, so this tells whether the
            // sheet dialog outlived the refusal. It is read before reject() closes the dialog.
            stillOpen = dialog->isVisible();
            dialog->reject();
        });
        QVERIFY(stillOpen);
    }
};

REGISTER_UI_TEST(SheetExportTest)
#include "sheet_export_test.moc"
