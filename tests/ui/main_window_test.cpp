/*
 * Drives the windows through simulated typing, clicks and key presses and compares what the
 * controls show and what the state holds with fixed values. Each test that needs windows builds
 * its own Windows object, so entries do not carry over between tests. Where an error box is
 * expected, an ErrorBoxCatcher is created before the triggering call, because that call comes back
 * only after the modal box is closed. The two rule tests at the end run from data rows and need no
 * windows.
 */
#include <QAbstractButton>
#include <QFontInfo>
#include <QLabel>
#include <QRawFont>
#include <QTest>

#include "calc/errors.h"
#include "drawing/section_picture.h"
#include "tests/ui/error_box_catcher.h"
#include "tests/ui/ui_tests.h"
#include "tests/ui/windows_fixture.h"
#include "ui/application_title.h"
#include "ui/error_box.h"

// QTest runs each private slot as a test of its own. A slot whose name ends in _data is not a
// test: it fills the rows for the slot of the same name without the ending, which then runs once
// for each row.
class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initialState()
    {
        Windows w;
        QCOMPARE(w.form1.windowTitle(), QStringLiteral("型钢混凝土梁"));
        // The three arrays share one index: box i must show texts[i] at list position
        // positions[i]. ComboBox1 starts on its second entry and ComboBox6 on its fifth, the
        // others on their first.
        const char* boxes[] = {"ComboBox1", "ComboBox2", "ComboBox3", "ComboBox4", "ComboBox5", "ComboBox6"};
        const char* texts[] = {"C25", "Q235", "2", "12", "2", "20"};
        const int positions[] = {1, 0, 0, 0, 0, 4};
        for (int i = 0; i < 6; ++i) {
            QComboBox* box = w.combo(boxes[i]);
            QVERIFY2(box != nullptr, boxes[i]);
            QCOMPARE(box->currentText(), QString::fromUtf8(texts[i]));
            QCOMPARE(box->currentIndex(), positions[i]);
            QVERIFY(box->isEditable());
        }
        QCOMPARE(w.combo("ComboBox4")->count(), 7);
        for (const char* name : {"LabeledEdit1", "LabeledEdit2", "LabeledEdit5", "LabeledEdit6", "LabeledEdit7",
                                 "LabeledEdit8", "LabeledEdit9", "LabeledEdit10", "LabeledEdit11", "LabeledEdit12"}) {
            QVERIFY2(w.control1(name)->text().isEmpty(), name);
            QVERIFY2(!w.control1(name)->isReadOnly(), name);
        }
        QCOMPARE(QApplication::focusWidget(), w.combo("ComboBox1"));
        QVERIFY(!w.form2.isVisible());
    }

    void tabOrderWrapsThroughTheStatedControls()
    {
        Windows w;
        // ComboBox1 stands at both ends, so the last of the 18 steps proves that the order wraps
        // round.
        const QStringList order = {"ComboBox1",     "LabeledEdit1",  "LabeledEdit2", "ComboBox2",    "LabeledEdit5",
                                   "LabeledEdit6",  "LabeledEdit7",  "LabeledEdit8", "ComboBox3",    "ComboBox4",
                                   "ComboBox5",     "ComboBox6",     "Button1",      "LabeledEdit9", "LabeledEdit10",
                                   "LabeledEdit11", "LabeledEdit12", "Button2",      "ComboBox1"};
        QWidget* current = w.combo("ComboBox1");
        for (const QString& name : order.mid(1)) {
            current = current->nextInFocusChain();
            // The focus chain also holds widgets that Tab does not stop at, such as labels. The
            // walk steps over these and over widgets without an object name, so that only the
            // named stops are compared.
            while (!(current->focusPolicy() & Qt::TabFocus) || current->objectName().isEmpty()) {
                current = current->nextInFocusChain();
            }
            QCOMPARE(current->objectName(), name);
        }
    }

    void layoutMatchesTheStoredPositions()
    {
        Windows w;
        QCOMPARE(w.control1("LabeledEdit11")->geometry(), QRect(304, 320, 121, 21));
        QCOMPARE(w.control1<QPushButton>("Button2")->geometry(), QRect(472, 408, 75, 25));
        QCOMPARE(w.combo("ComboBox6")->geometry(), QRect(184, 168, 49, 21));
        QCOMPARE(w.control1<QLabel>("Image1")->pixmap().size(), QSize(191, 237));
        QVERIFY(w.form1.width() >= 588 && w.form1.height() >= 481);
        const QLabel* label = w.control1<QLabel>("Label13");
        // The blanks at the end belong to the expected caption; trimming either side would fail
        // the comparison.
        QCOMPARE(label->text(), QStringLiteral("先计算再验算裂缝和挠度        "));
        QCOMPARE(w.control1("LabeledEdit9")->toolTip(), QStringLiteral("受拉型钢翼缘到混凝土边缘的距离"));
        QVERIFY(w.control1("LabeledEdit1")->toolTip().isEmpty());
    }

    // The picture is stored as raw pixels at build time; a wrong byte order,
    // row length or channel would show as a wrong picture, not as an error.
    void pictureShowsTheDrawingPixelForPixel()
    {
        Windows w;
        const QImage shown = w.control1<QLabel>("Image1")->pixmap().toImage();
        // RGB32 has no alpha channel, so pixel() gives ff as the top byte on both sides and only
        // the colours can differ.
        const QImage drawn = srcbeam::drawing::sectionPicture(1).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shown.format(), QImage::Format_RGB32);
        QCOMPARE(shown.devicePixelRatio(), 1.0);
        // Compared before the loop, which takes its bounds from drawn alone and would otherwise
        // read outside a smaller shown picture.
        QCOMPARE(shown.size(), drawn.size());
        for (int y = 0; y < drawn.height(); ++y) {
            for (int x = 0; x < drawn.width(); ++x) {
                if (shown.pixel(x, y) != drawn.pixel(x, y)) {
                    QFAIL(qPrintable(QStringLiteral("pixel (%1, %2): %3 instead of %4")
                                         .arg(x)
                                         .arg(y)
                                         .arg(shown.pixel(x, y), 8, 16, QLatin1Char('0'))
                                         .arg(drawn.pixel(x, y), 8, 16, QLatin1Char('0'))));
                }
            }
        }
    }

    // The windows' font and picture are made at build time; a caption whose
    // characters the cut-down font lacks would silently come from the whole
    // system font again, and a missing picture would leave a blank box.
    void builtInFontCoversEveryCaptionAndThePictureHasBothScales()
    {
        Windows w;
        // QFontInfo tells which font is really in use, whereas QFont would just repeat the name
        // asked for, even if that font were missing.
        QCOMPARE(QFontInfo(w.form1.font()).family(), QStringLiteral("Srcbeam UI"));
        QFont subsetFont(QStringLiteral("Srcbeam UI"));
        subsetFont.setPixelSize(11);
        // The face itself, without the fallback fonts behind it.
        const QRawFont subset = QRawFont::fromFont(subsetFont);
        QCOMPARE(subset.familyName(), QStringLiteral("Srcbeam UI"));
        // Guards the loop below: if a full font answered in place of the cut-down one, it would
        // support the captions' characters too and the check would prove nothing.
        QVERIFY(!subset.supportsCharacter(QChar(0x9F8D)));  // a character no caption has
        for (QWidget* form : {static_cast<QWidget*>(&w.form1), static_cast<QWidget*>(&w.form2)}) {
            QStringList captions{form->windowTitle()};
            for (const QLabel* label : form->findChildren<QLabel*>()) {
                captions << label->text();
            }
            for (const QAbstractButton* button : form->findChildren<QAbstractButton*>()) {
                captions << button->text();
            }
            for (const QString& caption : captions) {
                for (const QChar c : caption) {
                    QVERIFY2(subset.supportsCharacter(c), qPrintable(caption));
                }
            }
        }
        // Twice the 191 x 237 of the picture at normal scale.
        QCOMPARE(QPixmap(QStringLiteral(":/srcbeam/section-picture@2x.png")).size(), QSize(382, 474));
    }

    void workedExampleThroughTheWindow()
    {
        Windows w;
        w.typeWorkedExample();
        QTest::mouseClick(w.control1<QPushButton>("Button1"), Qt::LeftButton);
        // Results are compared as text, so a change in the number of digits written fails here
        // just as a change in the calculation does.
        QCOMPARE(w.control1("LabeledEdit11")->text(), QStringLiteral("578.234916206075"));
        QCOMPARE(w.control1("LabeledEdit12")->text(), QStringLiteral("613.884"));
        QCOMPARE(w.state.BottomBarCount, 4.0);
    }

    void enterOrSpaceOnTheFocusedButtonPressesIt()
    {
        Windows w;
        w.typeWorkedExample();
        auto* button = w.control1<QPushButton>("Button1");
        button->setFocus(Qt::TabFocusReason);
        // By default Qt presses a focused push button on Space, but on Return only if it is a
        // default or auto-default button, so each key is tried separately.
        QTest::keyClick(button, Qt::Key_Return);
        QCOMPARE(w.control1("LabeledEdit12")->text(), QStringLiteral("613.884"));
        // Both presses give the same number. Without clearing the field first, a Space that did
        // nothing would still find the text left by Return.
        w.control1("LabeledEdit12")->clear();
        QTest::keyClick(button, Qt::Key_Space);
        QCOMPARE(w.control1("LabeledEdit12")->text(), QStringLiteral("613.884"));
        // Enter in an edit box presses nothing.
        w.control1("LabeledEdit12")->clear();
        QTest::keyClick(w.control1("LabeledEdit1"), Qt::Key_Return);
        QVERIFY(w.control1("LabeledEdit12")->text().isEmpty());
    }

    void emptyFieldShowsTheErrorBoxAndTheWindowRunsOn()
    {
        Windows w;
        // A marker: it must still be there after the failed press, which shows that the error came
        // before a result was written.
        w.control1("LabeledEdit11")->setText(QStringLiteral("typed"));
        ErrorBoxCatcher catcher;
        QTest::mouseClick(w.control1<QPushButton>("Button1"), Qt::LeftButton);
        QCOMPARE(catcher.count, 1);
        QCOMPARE(catcher.text, QStringLiteral("'' is not a valid floating point value."));
        QCOMPARE(catcher.title, applicationTitle());
        // The line above would also pass if applicationTitle() gave a wrong text that the box
        // repeated, so the title is compared with a fixed word too.
        QCOMPARE(catcher.title, QStringLiteral("ui_tests"));
        QCOMPARE(catcher.icon, QMessageBox::Critical);
        QCOMPARE(catcher.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE(catcher.modality, Qt::ApplicationModal);
        QCOMPARE(w.control1("LabeledEdit11")->text(), QStringLiteral("typed"));
        // The failed press must leave the state untouched as well as the result field.
        QCOMPARE(w.state.Depth, 0.0);

        // The program runs on: the next press calculates from the start.
        w.typeWorkedExample();
        QTest::mouseClick(w.control1<QPushButton>("Button1"), Qt::LeftButton);
        QCOMPARE(w.control1("LabeledEdit11")->text(), QStringLiteral("578.234916206075"));
    }

    // Rendered as rich text, an image tag in a field would make the box open
    // the file it names (a device of zeros hangs the program).
    void markupInAFieldIsShownAsTyped()
    {
        Windows w;
        w.typeWorkedExample();
        const QString typed = QStringLiteral("<img src=\"/etc/passwd\"><b>x</b>");
        // The worked example has filled the fields beforehand, so the one message expected is
        // about this entry.
        w.typeInto(w.control1("LabeledEdit1"), typed);
        ErrorBoxCatcher catcher;
        QTest::mouseClick(w.control1<QPushButton>("Button1"), Qt::LeftButton);
        QCOMPARE(catcher.count, 1);
        const QString message = "'" + typed + "' is not a valid floating point value.";
        QCOMPARE(catcher.text, message);
        QCOMPARE(catcher.format, Qt::PlainText);
        QCOMPARE(catcher.labelFormat, Qt::PlainText);
        // The label must hold the message unchanged, tags included, and not a converted or escaped
        // form of it.
        QCOMPARE(catcher.labelText, message);
    }

    void neutralAxisPathKeepsTheOldShearText()
    {
        Windows w;
        w.typeWorkedExample();
        QTest::mouseClick(w.control1<QPushButton>("Button1"), Qt::LeftButton);
        // The first press has put 613.884 in LabeledEdit12. With 1000 here the second press writes
        // a message in place of the number in LabeledEdit11, while LabeledEdit12 must still read
        // 613.884.
        w.typeInto(w.control1("LabeledEdit10"), QStringLiteral("1000"));
        QTest::mouseClick(w.control1<QPushButton>("Button1"), Qt::LeftButton);
        QCOMPARE(w.control1("LabeledEdit11")->text(), QStringLiteral("中和轴不通过型钢"));
        QCOMPARE(w.control1("LabeledEdit12")->text(), QStringLiteral("613.884"));
    }

    void concreteGradeTypedAsC40UsesTheDefaultRow()
    {
        Windows w;
        w.typeWorkedExample();
        QComboBox* grade = w.combo("ComboBox1");
        grade->setFocus(Qt::TabFocusReason);
        // Makes the keys replace the C25 already in the box instead of being added to it.
        grade->lineEdit()->selectAll();
        QTest::keyClicks(grade, QStringLiteral("C40"));
        QCOMPARE(grade->currentText(), QStringLiteral("C40"));
        // The box reads C40 but has no current entry. The calculation goes by the index: -1
        // reaches the state and gives an Fc of 10.0.
        QCOMPARE(grade->currentIndex(), -1);
        QTest::mouseClick(w.control1<QPushButton>("Button1"), Qt::LeftButton);
        QCOMPARE(w.state.ConcreteGradeIndex, -1);
        QCOMPARE(w.state.Fc, 10.0);
    }

    // In these rows a full stop is added only when the last character's code is above that of the
    // full stop, 0x2E. So the question mark (0x3F) gains one, while the blank (0x20), comma (0x2C)
    // and hyphen (0x2D) do not. An empty message stays empty.
    void errorTextRule_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("letter") << "abc"
                                << "abc.";
        QTest::newRow("digit") << "5"
                               << "5.";
        QTest::newRow("question mark") << "why?"
                                       << "why?.";
        QTest::newRow("chinese") << "中和轴"
                                 << "中和轴.";
        QTest::newRow("full stop") << "done."
                                   << "done.";
        QTest::newRow("blank") << "a "
                               << "a ";
        QTest::newRow("comma") << "a,"
                               << "a,";
        QTest::newRow("hyphen") << "a-"
                                << "a-";
        QTest::newRow("empty") << ""
                               << "";
    }

    void errorTextRule()
    {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        ErrorBoxCatcher catcher;
        // The exception must end inside runGuarded as one error box. The message travels as UTF-8,
        // so the Chinese row also shows that it is decoded properly on the way back.
        runGuarded([&] { throw srcbeam::Exception(message.toStdString()); });
        QCOMPARE(catcher.count, 1);
        QCOMPARE(catcher.text, shown);
    }

    // The rows fix the steps: the folder goes first, with either kind of slash, then everything
    // from the first full stop on. Letters after the first become small, so SECTION.EXE gives
    // Section, while the first keeps its case, as in srcbeam. Cutting at the full stop before
    // removing the folder would break the /opt/v1.2 row.
    void titleRule_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("title");
        QTest::newRow("windows exe") << "C:\\Program Files\\SECTION.EXE"
                                     << "Section";
        QTest::newRow("several full stops") << "a.b.exe"
                                            << "a";
        QTest::newRow("first letter keeps its case") << "/usr/bin/srcbeam"
                                                     << "srcbeam";
        QTest::newRow("dotted folder") << "/opt/v1.2/SrcBeam"
                                       << "Srcbeam";
    }

    void titleRule()
    {
        QFETCH(QString, path);
        QFETCH(QString, title);
        QCOMPARE(applicationTitleFromPath(path), title);
    }
};

REGISTER_UI_TEST(MainWindowTest)
#include "main_window_test.moc"
