#include "ui/study_window.h"

#include <QAction>
#include <QChartView>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QSignalSpy>
#include <QTableView>

#include "tests/ui/ui_tests.h"
#include "tests/ui/windows_fixture.h"

namespace {

struct StudyWindows : Windows {
    StudyWindows() { installStudyWindow(shell, &form1, &form2); }

    // Opens the study window as a user does, with Ctrl+T in the main window.
    StudyWindow* open()
    {
        QTest::keyClick(&form1, Qt::Key_T, Qt::ControlModifier);
        return findStudyWindow(shell);
    }

    static void setRange(StudyWindow& window, const QString& from, const QString& to, const QString& step)
    {
        window.findChild<QLineEdit*>(QStringLiteral("from"))->setText(from);
        window.findChild<QLineEdit*>(QStringLiteral("to"))->setText(to);
        window.findChild<QLineEdit*>(QStringLiteral("step"))->setText(step);
    }

    static void runToEnd(StudyWindow& window)
    {
        QSignalSpy finished(&window, &StudyWindow::finished);
        QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("run")), Qt::LeftButton);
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
        for (const QWidget* topLevel : QApplication::topLevelWidgets()) {
            studyWindows += qobject_cast<const StudyWindow*>(topLevel) != nullptr ? 1 : 0;
        }
        QCOMPARE(studyWindows, 1);
    }

    void runsFromTheWindowsTextsAndLeavesThemAlone()
    {
        StudyWindows w;
        w.typeWorkedExample();
        w.typeInto(w.control2("LabeledEdit1"), QStringLiteral("200"));
        w.typeInto(w.control2("LabeledEdit2"), QStringLiteral("150"));
        w.typeInto(w.control2("LabeledEdit3"), QStringLiteral("6"));
        StudyWindow* window = w.open();
        StudyWindows::setRange(*window, QStringLiteral("400"), QStringLiteral("1000"), QStringLiteral("25"));
        window->findChild<QLineEdit*>(QStringLiteral("design-moment"))->setText(QStringLiteral("500"));
        StudyWindows::runToEnd(*window);

        const srcbeam::study::Study* study = window->currentStudy();
        QVERIFY(study != nullptr);
        QCOMPARE(study->Points().size(), std::size_t{25});
        QCOMPARE(window->chartViews().size(), 5);
        QCOMPARE(window->findChild<QTableView*>()->model()->rowCount(), 25);
        QVERIFY(study->FirstSatisfied());
        QCOMPARE(study->Points()[*study->FirstSatisfied()].value.text, std::string("575"));
        // The point at h = 600 is the worked example of the main window.
        QCOMPARE(*study->Points()[8].outcome.results.Text(srcbeam::Result::Bending), std::string("578.234916206075"));
        QCOMPARE(w.control1("LabeledEdit1")->text(), QStringLiteral("600"));
        QCOMPARE(w.control1("LabeledEdit11")->text(), QString());

        window->copyTable();
        const QString csv = QApplication::clipboard()->text();
        QVERIFY(csv.startsWith(QStringLiteral("h,b,")));
        QCOMPARE(csv.count(QStringLiteral("\r\n")), 26);
    }

    void theConcreteGradeIsTheOneTheMainWindowSelected()
    {
        StudyWindows w;
        w.typeWorkedExample();
        QComboBox* grade = w.combo("ComboBox1");
        grade->setCurrentIndex(3);
        grade->setEditText(QStringLiteral("c35"));
        StudyWindow* window = w.open();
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
        QVERIFY(window->currentStudy() == nullptr);
        QCOMPARE(window->findChild<QLabel*>(QStringLiteral("status"))->text(), QStringLiteral("步长不能为 0"));
    }

    void cancelKeepsThePointsAlreadyCalculated()
    {
        StudyWindows w;
        w.typeWorkedExample();
        StudyWindow* window = w.open();
        StudyWindows::setRange(*window, QStringLiteral("400"), QStringLiteral("10399"), QStringLiteral("1"));
        window->run();
        QVERIFY(window->isRunning());
        QCoreApplication::processEvents();  // one slice
        QVERIFY(!window->currentStudy()->Points().empty());
        window->cancel();
        QVERIFY(!window->isRunning());
        const std::size_t done = window->currentStudy()->Points().size();
        QVERIFY(done < 10000);
        QCOMPARE(window->findChild<QTableView*>()->model()->rowCount(), static_cast<int>(done));
        QVERIFY(window->findChild<QLabel*>(QStringLiteral("status"))->text().startsWith(QStringLiteral("已取消")));
    }
};

}  // namespace

REGISTER_UI_TEST(StudyWindowTest)
#include "study_window_test.moc"
