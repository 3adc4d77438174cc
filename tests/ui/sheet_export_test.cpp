#include "ui/sheet_export.h"

#include <QAction>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "tests/ui/ui_tests.h"
#include "tests/ui/windows_fixture.h"
#include "ui/sheet_dialog.h"

// The windows with the sheet export wired in as the program does it.
struct WindowsWithSheet : Windows {
    srcbeam::BeamRuns runs;
    SheetExport sheetExport{state, runs, &form1};

    WindowsWithSheet()
    {
        form1.recordRunsIn(&runs);
        form2.recordRunsIn(&runs);
        shell.addMenuAction(sheetExport.action());
    }
};

// Runs the action from the main window's shortcut and answers the first modal
// window that opens with the given function.
template <class Answer>
void pressCtrlP(QWidget& window, Answer answer)
{
    QTimer::singleShot(0, [answer] {
        QTRY_VERIFY(QApplication::activeModalWidget() != nullptr);
        answer(QApplication::activeModalWidget());
    });
    QTest::keyClick(&window, Qt::Key_P, Qt::ControlModifier);
}

class SheetExportTest : public QObject {
    Q_OBJECT

private slots:
    void beforeAnyRunTheEntryAsksForCalculation()
    {
        WindowsWithSheet w;
        QString shown;
        pressCtrlP(w.form1, [&shown](QWidget* modal) {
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
        QVERIFY(w.sheetExport.settings().checks[srcbeam::Index(srcbeam::CheckInput::DesignShear)].isEmpty());

        SheetSettings settings;
        settings.checks[srcbeam::Index(srcbeam::CheckInput::DesignShear)] = QStringLiteral("700");
        settings.title[static_cast<std::size_t>(srcbeam::TitleField::Member)] = QStringLiteral("KL-1");
        w.sheetExport.setSettings(settings);
        const auto document = w.sheetExport.document();
        QVERIFY(document.has_value());
        QCOMPARE(QString::fromStdString(document->conclusion), QStringLiteral("结论：受剪承载力不满足要求。"));

        QTemporaryDir dir;
        const QString html = dir.filePath(QStringLiteral("sheet.html"));
        QVERIFY(!w.sheetExport.save(html));
        QFile file(html);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString page = QString::fromUtf8(file.readAll());
        for (const QLineEdit* result :
             {w.control1("LabeledEdit11"), w.control1("LabeledEdit12"), w.control2("LabeledEdit7"),
              w.control2("LabeledEdit5"), w.control2("LabeledEdit6")}) {
            QVERIFY2(page.contains(QStringLiteral("<td>") + result->text() + QStringLiteral("</td>")),
                     qPrintable(result->text()));
        }
        QVERIFY(w.sheetExport.save(dir.filePath(QStringLiteral("sheet.odt"))).has_value());

        // A new capacity run is a new section: the crack results are dropped.
        QTest::mouseClick(w.control1<QPushButton>("Button1"), Qt::LeftButton);
        QVERIFY(!w.runs.serviceability);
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
            stillOpen = dialog->isVisible();
            dialog->reject();
        });
        QVERIFY(stillOpen);
    }
};

REGISTER_UI_TEST(SheetExportTest)
#include "sheet_export_test.moc"
