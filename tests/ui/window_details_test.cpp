#include <QAction>
#include <QClipboard>
#include <QTest>
#include <QWindow>

#include "tests/ui/error_box_catcher.h"
#include "tests/ui/ui_tests.h"
#include "tests/ui/windows_fixture.h"
#include "ui/beam_file_actions.h"
#include "ui/sheet_export.h"
#include "ui/study_window.h"

namespace {

// The main window with both secondary windows open, as a user opens them.
struct OpenWindows : Windows {
    StudyWindow* study = nullptr;

    OpenWindows()
    {
        installStudyWindow(shell, &form1, &form2);
        QTest::mouseClick(control1<QPushButton>("Button2"), Qt::LeftButton);
        QTest::keyClick(&form1, Qt::Key_T, Qt::ControlModifier);
        study = findStudyWindow(shell);
    }
};

// The context menu as groups of command texts, split at its separators.
QList<QStringList> menuGroups(const QWidget& window)
{
    QList<QStringList> groups{{}};
    for (const QAction* action : window.actions()) {
        if (action->isSeparator()) {
            groups.append(QStringList());
        } else {
            groups.back().append(action->text());
        }
    }
    return groups;
}

}  // namespace

// What a user meets first: long texts kept whole, typing at start replacing
// the concrete grade, secondary windows that are ordinary windows and come
// back through their button or menu entry, and the program's commands on
// every window's background menu.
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

    void aPastedCellKeepsItsFirstLine_data()
    {
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<QString>("after");
        // A cell copied from a spreadsheet ends in a line break; a range of
        // cells brings one line per row.
        QTest::newRow("LF") << "600\n"
                            << "" << 0 << "600";
        QTest::newRow("CRLF") << "600\r\n"
                              << "" << 0 << "600";
        QTest::newRow("two rows") << "600\n700\n"
                                  << "" << 0 << "600";
        QTest::newRow("into a text") << "600\n700\n"
                                     << "12" << 1 << "16002";
        QTest::newRow("one line") << "600"
                                  << "" << 0 << "600";
    }

    void aPastedCellKeepsItsFirstLine()
    {
        QFETCH(QString, clipboard);
        QFETCH(QString, before);
        QFETCH(int, cursor);
        QFETCH(QString, after);
        Windows w;
        QApplication::clipboard()->setText(clipboard);
        // An edit box of either window and a combo box's edit field.
        QLineEdit* depth = w.control1("LabeledEdit1");
        QLineEdit* span = w.control2("LabeledEdit3");
        QLineEdit* count = w.combo("ComboBox5")->lineEdit();
        for (QLineEdit* edit : {depth, span, count}) {
            edit->setText(before);
            edit->setFocus();
            edit->setCursorPosition(cursor);
            QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
            QCOMPARE(edit->text(), after);
            QCOMPARE(edit->cursorPosition(), cursor + 3);
        }
        // The number pasted is the number calculated.
        w.typeWorkedExample();
        depth->setText(before);
        depth->setCursorPosition(cursor);
        depth->paste();
        count->setText(QStringLiteral("4"));
        const ErrorBoxCatcher errors;
        QTest::mouseClick(w.control1<QPushButton>("Button1"), Qt::LeftButton);
        QCOMPARE(errors.count, 0);
        QVERIFY(!w.control1("LabeledEdit11")->text().isEmpty());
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

    void secondaryWindowsAreOrdinaryTopLevelWindows()
    {
        // A window owned by (transient for) the main window stays above it
        // and is minimised with it as a group by the window manager; these
        // are neither, so any window can lie in front of the others.
        OpenWindows w;
        QVERIFY(w.study != nullptr);
        for (QWidget* window : {static_cast<QWidget*>(&w.form2), static_cast<QWidget*>(w.study)}) {
            QVERIFY(window->isVisible());
            QCOMPARE(window->windowType(), Qt::Window);
            QCOMPARE(window->parentWidget(), nullptr);
            QVERIFY(!window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
            QVERIFY(window->windowHandle() != nullptr);
            QCOMPARE(window->windowHandle()->transientParent(), nullptr);
        }
    }

    void aWindowMinimisedOnItsOwnComesBackThroughItsButtonOrEntry()
    {
        OpenWindows w;
        const std::pair<QWidget*, std::function<void()>> ways[] = {
            {&w.form2, [&w] { QTest::mouseClick(w.control1<QPushButton>("Button2"), Qt::LeftButton); }},
            {w.study, [&w] { QTest::keyClick(&w.form1, Qt::Key_T, Qt::ControlModifier); }},
        };
        for (const auto& [window, bringBack] : ways) {
            window->setWindowState(Qt::WindowMinimized);
            QTRY_VERIFY(window->isMinimized());
            QApplication::setActiveWindow(&w.form1);
            bringBack();
            QTRY_VERIFY(!window->isMinimized());
            QVERIFY(window->isVisible());
            QTRY_COMPARE(QApplication::activeWindow(), window);
        }
        QCOMPARE(findStudyWindow(w.shell), w.study);
    }

    void menuCommandsComeInGroups()
    {
        // As the program sets up the menu: beam files, the sheet, the study.
        Windows w;
        BeamFileActions files(w.shell, w.session);
        SheetExport sheet(w.session, &w.form1);
        w.shell.addMenuGroup({sheet.action()});
        installStudyWindow(w.shell, &w.form1, &w.form2);
        const QList<QStringList> groups = {
            {QStringLiteral("当前：新的梁"), QStringLiteral("打开…"), QStringLiteral("保存"), QStringLiteral("另存为…"),
             QStringLiteral("最近的文件")},
            {QStringLiteral("导出计算书…")},
            {QStringLiteral("参数分析…")},
        };
        QCOMPARE(menuGroups(w.form1), groups);
        QCOMPARE(menuGroups(w.form2), groups);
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
