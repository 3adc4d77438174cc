#include <QTest>
#include <QTimer>

#include "calc/decimal_separator.h"
#include "drawing/program_icon.h"
#include "tests/ui/ui_tests.h"
#include "tests/ui/windows_fixture.h"
#include "ui/app.h"

class ShellTest : public QObject {
    Q_OBJECT

private slots:
    void closingTheMainWindowEndsTheProgram()
    {
        Windows w;
        QTest::mouseClick(w.control1<QPushButton>("Button2"), Qt::LeftButton);
        QVERIFY(w.form2.isVisible());
        // Closing the main window inside the event loop must end that loop at
        // once; the second timer only guards against a hang.
        QTimer::singleShot(0, &w.form1, [&] { w.form1.close(); });
        QTimer::singleShot(2000, qApp, [] { QCoreApplication::exit(7); });
        QCOMPARE(QCoreApplication::exec(), 0);
    }

    void minimisingTheMainWindowTakesTheSecondAlong()
    {
        Windows w;
        QTest::mouseClick(w.control1<QPushButton>("Button2"), Qt::LeftButton);
        w.form1.setWindowState(Qt::WindowMinimized);
        QTRY_VERIFY(!w.form2.isVisible());
        w.form1.setWindowState(Qt::WindowNoState);
        QTRY_VERIFY(w.form2.isVisible());
    }

    void localeChangeRereadsTheSeparator()
    {
        // Qt refreshes its system locale when the system announces a change;
        // the application then reads the separator again.
        srcbeam::SetDecimalSeparator("x");
        QEvent change(QEvent::LocaleChange);
        QCoreApplication::sendEvent(qApp, &change);
        QCOMPARE(QString::fromStdString(std::string(srcbeam::DecimalSeparator())), QLocale::system().decimalPoint());
    }

    void programIcon()
    {
        const QImage icon = srcbeam::drawing::programIcon();
        QCOMPARE(icon.size(), QSize(32, 32));
        QCOMPARE(icon.pixelColor(0, 0), QColor(0, 255, 255));
        QCOMPARE(icon.pixelColor(1, 1), QColor(Qt::white));
        QCOMPARE(icon.pixelColor(7, 4), QColor(Qt::black));
        QCOMPARE(icon.pixelColor(23, 27), QColor(Qt::black));
        QCOMPARE(icon.pixelColor(15, 16), QColor(Qt::black));
        QCOMPARE(icon.pixelColor(20, 24), QColor(Qt::black));
        QCOMPARE(icon.pixelColor(14, 16), QColor(Qt::white));
        QVERIFY(!QApplication::windowIcon().isNull());
    }
};

REGISTER_UI_TEST(ShellTest)
#include "shell_test.moc"
