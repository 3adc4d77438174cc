/*
 * Drives the wired windows through their real widgets and checks that the crack window, absent at
 * first, is created by whichever use needs it and then matches a freshly constructed TForm2. Each
 * test makes its own Session and a ProgramWindows on top of it. Input goes in through clicks,
 * shortcuts and triggered actions, and the outcome is read back from the session or from the
 * application's top-level widgets. The remaining tests follow a late-built window through its
 * calculation, the about box opened from both windows, and the values the study window takes from
 * the session.
 */
#include "ui/program_windows.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

#include "tests/ui/ui_tests.h"
#include "ui/about_dialog.h"
#include "ui/serviceability_window.h"
#include "ui/session.h"
#include "ui/study_window.h"
#include "ui/window_fields.h"

using namespace srcbeam;
using namespace srcbeam::ui;

// The windows as the program wires them, where the crack and deflection
// window is built on first use: until then it does not exist, and once built
// by whatever needs it first it must be the window the program had before,
// when it was built at start-up.
class ProgramWindowsTest : public QObject {
    Q_OBJECT

private:
    // Holds the configuration directory named in initTestCase, and is deleted from disk with the
    // test object.
    QTemporaryDir folder_;

    // Every crack and deflection window there is; the program has at most one.
    static QWidget* crackWindowOf()
    {
        // The list includes hidden windows too, which matters here: three of the four first uses
        // create the crack window without showing it.
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<TForm2*>(widget) != nullptr) {
                return widget;
            }
        }
        return nullptr;
    }

    // Looks the button up inside the main window because object names are unique only within one
    // window; the crack window has a Button1 as well. The click is handled before this returns, so
    // callers can check the result at once.
    static void pressCrackButton(ProgramWindows& windows)
    {
        QTest::mouseClick(windows.mainWindow().findChild<QPushButton*>(QStringLiteral("Button2")), Qt::LeftButton);
    }

private slots:
    void initTestCase()
    {
        // Both settings are made before any window exists. Test mode diverts the paths given out
        // by QStandardPaths, and the variable on the next line covers code that reads
        // XDG_CONFIG_HOME directly, as QSettings does on Unix.
        QStandardPaths::setTestModeEnabled(true);
        qputenv("XDG_CONFIG_HOME", folder_.filePath(QStringLiteral("config")).toUtf8());
    }

    // Each row pairs a first use with whether it leaves the window visible: only the button shows
    // it, the others just create it. The lambdas are wrapped in std::function explicitly because a
    // row's value must have exactly the type its column was declared with.
    void crackWindowIsBuiltByItsFirstUseAsItWasAtStartUp_data()
    {
        QTest::addColumn<std::function<void(Session&, ProgramWindows&)>>("firstUse");
        QTest::addColumn<bool>("shown");
        QTest::newRow("its button") << std::function<void(Session&, ProgramWindows&)>(
                                           [](Session&, ProgramWindows& windows) { pressCrackButton(windows); })
                                    << true;
        QTest::newRow("a beam file read")
            << std::function<void(Session&, ProgramWindows&)>([](Session& session, ProgramWindows&) {
                   beamfile::BeamFile file;
                   // The short-term moment is a field of the crack window, so loading this file
                   // has to create that window to hold the text, yet must not show it.
                   file.inputs.Set(Input::ShortTermMoment, "200");
                   session.load(file, QStringLiteral("beam.srcbeam"));
               })
            << false;
        QTest::newRow("the beam's contents asked")
            << std::function<void(Session&, ProgramWindows&)>(
                   [](Session& session, ProgramWindows&) { (void)session.contents(); })
            << false;
        QTest::newRow("the study window's run")
            << std::function<void(Session&, ProgramWindows&)>([](Session&, ProgramWindows& windows) {
                   for (QAction* action : windows.mainWindow().actions()) {
                       if (action->objectName() == QStringLiteral("studyAction")) {
                           action->trigger();
                       }
                   }
                   // The study window is a top-level widget, so it is searched for here rather
                   // than under the main window. The loop runs over a copy of the list, so the
                   // crack window that the run creates midway does not disturb it.
                   for (QWidget* widget : QApplication::topLevelWidgets()) {
                       if (widget->objectName() == QStringLiteral("StudyWindow")) {
                           widget->findChild<QLineEdit*>(QStringLiteral("list"))->setText(QStringLiteral("1, 2"));
                           widget->findChild<QPushButton*>(QStringLiteral("run"))->click();
                           widget->close();
                       }
                   }
               })
            << false;
    }

    void crackWindowIsBuiltByItsFirstUseAsItWasAtStartUp()
    {
        QFETCH(const std::function<void(Session&, ProgramWindows&)>, firstUse);
        QFETCH(const bool, shown);
        // Declared before the windows so that it is destroyed after them; they hold on to it.
        Session session;
        ProgramWindows windows(session);
        windows.mainWindow().show();
        QVERIFY(QTest::qWaitForWindowExposed(&windows.mainWindow()));
        // Showing the main window must not count as a use. Both the session's record and the real
        // widget list are asked, so a window that exists but was not recorded would be noticed.
        QCOMPARE(session.builtCrackWindow(), nullptr);
        QCOMPARE(crackWindowOf(), nullptr);

        firstUse(session, windows);
        QWidget* built = session.builtCrackWindow();
        QVERIFY(built != nullptr);
        QCOMPARE(crackWindowOf(), built);
        QCOMPARE(built->isVisible(), shown);

        // What a window built at start-up, as the tests' windows are, has.
        TBeamState state;
        // Constructed only after crackWindowOf() has been called for the last time: this is a
        // second top-level TForm2, and the search could return it instead.
        TForm2 atStartUp(state);
        QCOMPARE(built->pos(), atStartUp.pos());
        QCOMPARE(built->size(), atStartUp.size());
        QCOMPARE(built->windowTitle(), atStartUp.windowTitle());
        // focusWidget() names the child that will take the focus when the window is activated, so
        // the check also holds for the rows that leave the window hidden.
        QCOMPARE(built->focusWidget()->objectName(), QStringLiteral("Button1"));
        QVERIFY(built->acceptDrops());
        QCOMPARE(built->contextMenuPolicy(), Qt::ActionsContextMenu);
        // The lists hold pointers, so this asks for the very same action objects in the same
        // order, not merely equal captions.
        QCOMPARE(built->actions(), windows.mainWindow().actions());
        // Closing has to leave the object alive, since the session keeps handing out a pointer to
        // it.
        QVERIFY(!built->testAttribute(Qt::WA_DeleteOnClose));
    }

    void crackWindowBuiltLateRecordsItsRunsAndItsTextsReachTheSession()
    {
        Session session;
        ProgramWindows windows(session);
        windows.mainWindow().show();
        QVERIFY(QTest::qWaitForWindowExposed(&windows.mainWindow()));
        const std::pair<Input, const char*> texts[] = {
            {Input::Depth, "600"},
            {Input::Width, "300"},
            {Input::SteelDepth, "400"},
            {Input::FlangeWidth, "200"},
            {Input::FlangeThickness, "14"},
            {Input::WebThickness, "10"},
            {Input::TensionFlangeCover, "100"},
            {Input::CompressionFlangeCover, "100"},
        };
        for (const auto& [input, text] : texts) {
            setFieldText(&windows.mainWindow(), input, QString::fromLatin1(text));
        }
        QTest::mouseClick(windows.mainWindow().findChild<QPushButton*>(QStringLiteral("Button1")), Qt::LeftButton);
        QVERIFY(session.runs.capacity.has_value());
        // A complete capacity run in the main window does not need the crack window and must not
        // create it.
        QCOMPARE(session.builtCrackWindow(), nullptr);

        pressCrackButton(windows);
        QWidget* crack = session.builtCrackWindow();
        QVERIFY(crack != nullptr && crack->isVisible());
        setFieldText(crack, Input::ShortTermMoment, QStringLiteral("200"));
        setFieldText(crack, Input::LongTermMoment, QStringLiteral("150"));
        setFieldText(crack, Input::Span, QStringLiteral("6"));
        QTest::mouseClick(crack->findChild<QPushButton*>(QStringLiteral("Button1")), Qt::LeftButton);
        // The run is recorded although the window did not exist when the program's windows were
        // wired, so recording has to be connected at the moment it is built.
        QVERIFY(session.runs.serviceability.has_value());
        QCOMPARE(session.contents().inputs.Text(Input::Span), std::string("6"));
        // Built once: its button brings back the same window.
        crack->hide();
        pressCrackButton(windows);
        QCOMPARE(session.builtCrackWindow(), crack);
        QVERIFY(crack->isVisible());
    }

    // The notices must travel with the embedded font: the about box, last in
    // every window's context menu, shows them and the licence from the
    // program itself, whichever window it is opened from, once at a time.
    void aboutBoxShowsTheNoticesAndTheLicence()
    {
        Session session;
        ProgramWindows windows(session);
        pressCrackButton(windows);
        QWidget* crack = session.builtCrackWindow();
        QVERIFY(crack != nullptr);
        // The action is triggered twice, once from each window, with the dialog left open in
        // between. A dialog that blocked until closed would hold the loop at its first pass.
        for (QWidget* window : {static_cast<QWidget*>(&windows.mainWindow()), crack}) {
            QAction* about = window->actions().last();
            QCOMPARE(about->objectName(), QStringLiteral("aboutAction"));
            about->trigger();
        }
        // Two triggers, one dialog: the second brings back the one already open, even though it
        // came from the other window.
        const auto dialogs = windows.mainWindow().findChildren<AboutDialog*>();
        QCOMPARE(dialogs.size(), 1);
        QVERIFY(dialogs.front()->isVisible());
        const auto* notices = dialogs.front()->findChild<QPlainTextEdit*>(QStringLiteral("NOTICE"));
        const auto* licence = dialogs.front()->findChild<QPlainTextEdit*>(QStringLiteral("LICENSE"));
        QVERIFY(notices != nullptr && licence != nullptr);
        for (const char* part : {"Apache License, Version 2.0", "SIL OPEN FONT LICENSE Version 1.1", "Srcbeam UI",
                                 "uPlot", "nlohmann-json", "libcsv", "minizip", "Qt Charts"}) {
            QVERIFY2(notices->toPlainText().contains(QLatin1String(part)), part);
        }
        QVERIFY(licence->toPlainText().contains(QStringLiteral("TERMS AND CONDITIONS FOR USE")));
        // And what the method is, in the sheet's words.
        bool saysTheMethod = false;
        // Any label may carry the sentence, so the layout of the dialog can change without
        // breaking this.
        for (const QLabel* label : dialogs.front()->findChildren<QLabel*>()) {
            saysTheMethod = saysTheMethod || label->text().contains(QStringLiteral("受剪承载力不计箍筋"));
        }
        QVERIFY(saysTheMethod);
        dialogs.front()->close();
    }

    void theStudyOpensOnTheSessionsDesignActions()
    {
        // As a beam file or the sheet dialog leaves them.
        Session session;
        ProgramWindows windows(session);
        windows.mainWindow().show();
        QVERIFY(QTest::qWaitForWindowExposed(&windows.mainWindow()));
        // Set directly in the session, since the main window has no fields for these two.
        session.checks.Set(CheckInput::DesignMoment, "500");
        session.checks.Set(CheckInput::Environment, "二a");
        QTest::keyClick(&windows.mainWindow(), Qt::Key_T, Qt::ControlModifier);
        QWidget* study = nullptr;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            // Keeps the match found so far when a widget is not a visible StudyWindow, so later
            // entries in the list cannot reset the pointer to null.
            study = qobject_cast<StudyWindow*>(widget) != nullptr && widget->isVisible() ? widget : study;
        }
        QVERIFY(study != nullptr);
        QCOMPARE(study->findChild<QLineEdit*>(QStringLiteral("design-moment"))->text(), QStringLiteral("500"));
        QCOMPARE(study->findChild<QComboBox*>(QStringLiteral("environment"))->currentText(), QStringLiteral("二a"));
        // Set again when the entry brings the window back.
        session.checks.Set(CheckInput::DesignShear, "700");
        QTest::keyClick(&windows.mainWindow(), Qt::Key_T, Qt::ControlModifier);
        QCOMPARE(study->findChild<QLineEdit*>(QStringLiteral("design-shear"))->text(), QStringLiteral("700"));
    }
};

REGISTER_UI_TEST(ProgramWindowsTest)
#include "program_windows_test.moc"
