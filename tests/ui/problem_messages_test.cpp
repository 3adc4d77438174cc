// Every message the windows show about a bad beam file, a bad check text or a
// bad study range is Chinese: it names fields by their captions, and a key
// of the command or the beam file shows only inside the text it quotes.

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <string>

#include "beamfile/beam_file.h"
#include "beamfile/sections.h"
#include "calc/design_checks.h"
#include "calc/inputs.h"
#include "calc/title_block.h"
#include "sections/section_inputs.h"
#include "tests/separator_guard.h"
#include "tests/ui/error_box_catcher.h"
#include "tests/ui/ui_tests.h"
#include "tests/ui/windows_fixture.h"
#include "ui/beam_file_actions.h"
#include "ui/sheet_dialog.h"
#include "ui/sheet_export.h"
#include "ui/study_window.h"
#include "ui/window_fields.h"

namespace {

// Every key a beam file or the command knows: the fields' keys from their
// tables, the section key, the file's groups and the marks at its top.
QStringList knownKeys()
{
    QStringList keys;
    for (const srcbeam::InputInfo& info : srcbeam::InputTable) {
        keys << toQString(info.key);
    }
    for (const srcbeam::CheckInputInfo& info : srcbeam::CheckInputTable) {
        keys << toQString(info.key);
    }
    for (const srcbeam::TitleFieldInfo& info : srcbeam::TitleFieldTable) {
        keys << toQString(info.key);
    }
    keys << toQString(srcbeam::sections::SectionKey);
    for (const srcbeam::beamfile::Section& section : srcbeam::beamfile::Sections) {
        keys << toQString(section.name);
    }
    keys << QStringLiteral("format") << QStringLiteral("version") << QStringLiteral("decimal-separator");
    return keys;
}

// The message with the file's path and every quoted text taken out: what is
// left are the program's own words.
QString ownWords(QString message, const QString& path)
{
    message.remove(path);
    static const QRegularExpression quotedText(QStringLiteral("“[^”]*”"));
    return message.remove(quotedText);
}

// What is wrong with a message, or nothing: a key as a word of its own, or an
// English word (three ASCII letters or more, but for the names JSON and UTF).
QString faultOf(const QString& message, const QString& path)
{
    const QString words = ownWords(message, path);
    // A word runs over letters of any script: "二b" is an environment class,
    // not the key b.
    static const QRegularExpression word(QStringLiteral("[\\p{L}\\p{N}_'-]+"));
    const QStringList keys = knownKeys();
    for (auto match = word.globalMatch(words); match.hasNext();) {
        const QString token = match.next().captured();
        if (keys.contains(token)) {
            return QStringLiteral("the key %1 in: %2").arg(token, message);
        }
        static const QRegularExpression englishWord(QStringLiteral("[A-Za-z]{3,}"));
        if (token != QLatin1String("JSON") && token != QLatin1String("UTF-8") && englishWord.match(token).hasMatch()) {
            return QStringLiteral("the English word %1 in: %2").arg(token, message);
        }
    }
    return {};
}

const char* const Head = "{\"format\": \"srcbeam-beam\", \"version\": 1, \"decimal-separator\": \".\",";

struct BadFile {
    const char* name;
    std::string content;
    // What the message must say, so that each file is told its own problem.
    const char* says;
};

// One file for each problem the reader, the section expansion and the size
// check report, each with the words that set it apart.
std::vector<BadFile> badFiles()
{
    const std::string head = Head;
    return {
        {"blank", "  \n", "文件是空的"},
        {"syntax", head + " \"inputs\": {\"h\": \"600\",}}", "不是有效的 JSON"},
        {"array", "[1, 2]", "没有 JSON 对象"},
        {"foreign", "{\"format\": \"other\", \"version\": 1, \"decimal-separator\": \".\"}", "文件格式标记为“other”"},
        {"unmarked", "{\"version\": 1, \"decimal-separator\": \".\"}", "缺少文件格式标记"},
        {"markednumber", "{\"format\": 5, \"version\": 1, \"decimal-separator\": \".\"}",
         "文件格式标记应为带引号的文本"},
        {"versionzero", "{\"format\": \"srcbeam-beam\", \"version\": 0, \"decimal-separator\": \".\"}", "而不是 0"},
        {"versionnewer", "{\"format\": \"srcbeam-beam\",\n\"version\": 7, \"decimal-separator\": \".\"}",
         "第 2 行：文件版本为 7"},
        {"versiontext", "{\"format\": \"srcbeam-beam\", \"version\": \"1\", \"decimal-separator\": \".\"}",
         "文件版本号应为整数，而不是文本"},
        {"unversioned", "{\"format\": \"srcbeam-beam\", \"decimal-separator\": \".\"}", "缺少文件版本号"},
        {"twogroups", head + " \"inputs\": {}, \"inputs\": {}}", "计算输入出现了两次"},
        {"extragroup", head + " \"extra\": {}}", "有未知的项“extra”"},
        {"twice", head + " \"check\": {\"crack-limit\": \"0.2\", \"crack-limit\": \"0.3\"}}",
         "设计验算中的裂缝宽度限值出现了两次"},
        {"misspelt", head + " \"check\": {\"crack-limt\": \"0.2\"}}", "设计验算中有未知的项“crack-limt”"},
        {"twocharacters", "{\"format\": \"srcbeam-beam\", \"version\": 1, \"decimal-separator\": \"ab\"}",
         "应为一个字符，而不是“ab”"},
        {"digit", "{\"format\": \"srcbeam-beam\", \"version\": 1, \"decimal-separator\": \"8\"}",
         "小数点符号不能是“8”"},
        {"noseparator", "{\"format\": \"srcbeam-beam\", \"version\": 1}", "缺少小数点符号"},
        {"separatornumber", "{\"format\": \"srcbeam-beam\", \"version\": 1, \"decimal-separator\": 1}",
         "小数点符号应为带引号的文本，而不是数值 1"},
        {"number", head + " \"inputs\": {\"h\": 600}}", "计算输入中的截面高度应为带引号的文本，而不是数值 600"},
        {"null", head + " \"check\": {\"design-moment\": null}}", "设计验算中的弯矩设计值应为带引号的文本，而不是空值"},
        {"object", head + " \"title\": {\"project\": {}}}", "图签中的工程名称应为带引号的文本"},
        {"list", head + " \"inputs\": [1]}", "计算输入应为由文本组成的一组数据，而不是列表"},
        {"both", head + " \"inputs\": {\"section\": \"HN400x200x8x13\", \"tw\": \"8\"}}",
         "同时给出了型钢截面和腹板厚度"},
        {"nosuchsection", head + " \"inputs\": {\"section\": \"HW999x1\"}}", "型钢截面："},
        {"bytes", head + " \"title\": {\"project\": \"\xff\xfe\"}}", "不是有效的 JSON"},
        {"huge", std::string(std::size_t{1} << 21U, ' '), "文件过大"},
        // The environment list cannot show a class that does not exist.
        {"environment", head + "\n \"check\": {\"environment\": \"四\"}}", "第 2 行：环境类别：“四”不是环境类别"},
    };
}

// The windows with the beam files and the sheet, as the program wires them.
struct WindowsWithFilesAndSheet : Windows {
    BeamFileActions files{shell, session};
    SheetExport sheetExport{session, &form1};

    WindowsWithFilesAndSheet()
    {
        form1.recordRunsIn(&session.runs);
        form2.recordRunsIn(&session.runs);
        shell.addMenuAction(sheetExport.action());
    }
};

// The message box a click brings up, answered as a user would.
QString messageOfSaving(SheetDialog* dialog)
{
    ErrorBoxCatcher catcher;
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        if (button->text() == QStringLiteral("保存…")) {
            QTest::mouseClick(button, Qt::LeftButton);
        }
    }
    return catcher.count == 1 ? catcher.text : QStringLiteral("%1 boxes").arg(catcher.count);
}

}  // namespace

class ProblemMessagesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(folder_.isValid());
        qputenv("XDG_CONFIG_HOME", folder_.filePath(QStringLiteral("config")).toUtf8());
    }

    void theKeyCheckFindsAKeyAndEnglish()
    {
        const QString path = folder_.filePath(QStringLiteral("a.srcbeam"));
        QVERIFY(!faultOf(QStringLiteral("裂缝宽度限值：crack-limit: 'abc' is not a valid floating point value"), path)
                     .isEmpty());
        QVERIFY(!faultOf(QStringLiteral("as-prime 不是数值"), path).isEmpty());
        QVERIFY(!faultOf(path + QStringLiteral("：cannot open"), path).isEmpty());
        QCOMPARE(faultOf(path + QStringLiteral("：设计验算中有未知的项“crack-limit”。"), path), QString());
        QCOMPARE(faultOf(QStringLiteral("请选 一、二a、二b、三a 或 三b。"), path), QString());
    }

    void badFilesAreExplainedInChinese()
    {
        const srcbeam::test::SeparatorGuard separator(".");
        WindowsWithFilesAndSheet w;
        std::vector<BadFile> files = badFiles();
        for (const BadFile& file : files) {
            const QString path = folder_.filePath(QLatin1String(file.name) + QStringLiteral(".srcbeam"));
            std::ofstream(path.toStdString(), std::ios::binary) << file.content;
            ErrorBoxCatcher catcher;
            QVERIFY2(!w.files.openFile(path), file.name);
            QCOMPARE(catcher.count, 1);
            QVERIFY2(catcher.text.contains(path), qPrintable(catcher.text));
            QVERIFY2(catcher.text.contains(QString::fromUtf8(file.says)), qPrintable(catcher.text));
            const QString fault = faultOf(catcher.text, path);
            QVERIFY2(fault.isEmpty(), qPrintable(fault));
        }
        // Files the system will not give.
        const QString missing = folder_.filePath(QStringLiteral("missing.srcbeam"));
        const QString folder = folder_.filePath(QStringLiteral("folder.srcbeam"));
        QVERIFY(QDir().mkpath(folder));
        const std::pair<QString, QString> unreadable[] = {{missing, QStringLiteral("文件或文件夹不存在")},
                                                          {folder, QStringLiteral("这是一个文件夹")}};
        for (const auto& [path, says] : unreadable) {
            ErrorBoxCatcher catcher;
            QVERIFY(!w.files.openFile(path));
            QCOMPARE(catcher.count, 1);
            QVERIFY2(catcher.text.contains(says), qPrintable(catcher.text));
            const QString fault = faultOf(catcher.text, path);
            QVERIFY2(fault.isEmpty(), qPrintable(fault));
        }
    }

    // Every class the list holds, in either spelling, opens.
    void listedEnvironmentsOpen()
    {
        WindowsWithFilesAndSheet w;
        const QString path = folder_.filePath(QStringLiteral("environment.srcbeam"));
        for (const char* environment : {"一", "2a", "三b", ""}) {
            std::ofstream(path.toStdString(), std::ios::binary)
                << Head << " \"check\": {\"environment\": \"" << environment << "\"}}";
            ErrorBoxCatcher catcher;
            QVERIFY2(w.files.openFile(path), environment);
            QCOMPARE(catcher.count, 0);
        }
    }

    // A check text from a file opens as it stands; exporting the sheet with
    // it tells which field, by its caption.
    void badCheckTextsFromAFileAreExplainedInChinese()
    {
        const srcbeam::test::SeparatorGuard separator(".");
        const char* const texts[] = {"abc", "1e999", "-5", "0"};
        for (const srcbeam::CheckInputInfo& info : srcbeam::CheckInputTable) {
            if (info.input == srcbeam::CheckInput::Environment) {
                continue;  // a list in the dialog: nothing else can be chosen
            }
            for (const char* text : texts) {
                // Zero is a design action of nothing, but no limit.
                const bool action =
                    info.input == srcbeam::CheckInput::DesignMoment || info.input == srcbeam::CheckInput::DesignShear;
                if (action && std::string_view(text) == "0") {
                    continue;
                }
                WindowsWithFilesAndSheet w;
                const QString path = folder_.filePath(QStringLiteral("check.srcbeam"));
                std::ofstream(path.toStdString(), std::ios::binary)
                    << Head << " \"check\": {\"" << info.key << "\": \"" << text << "\"}}";
                QVERIFY(w.files.openFile(path));
                w.typeWorkedExample();
                QTest::mouseClick(w.control1<QPushButton>("Button1"), Qt::LeftButton);
                QString shown;
                QTimer::singleShot(0, [&shown] {
                    QTRY_VERIFY(QApplication::activeModalWidget() != nullptr);
                    QWidget* modal = QApplication::activeModalWidget();
                    if (auto* dialog = qobject_cast<SheetDialog*>(modal)) {
                        shown = messageOfSaving(dialog);
                        dialog->reject();
                    } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                        shown = QStringLiteral("no dialog but: ") + box->text();
                        box->accept();
                    }
                });
                QTest::keyClick(&w.form1, Qt::Key_P, Qt::ControlModifier);
                QVERIFY2(shown.startsWith(toQString(info.caption)), qPrintable(shown));
                QVERIFY2(shown.contains(QStringLiteral("“%1”").arg(QLatin1String(text))), qPrintable(shown));
                const QString fault = faultOf(shown, path);
                QVERIFY2(fault.isEmpty(), qPrintable(fault));
            }
        }
    }

    // The study window's own fields: the check texts and the range.
    void badStudyTextsAreExplainedInChinese()
    {
        const srcbeam::test::SeparatorGuard separator(".");
        Windows w;
        installStudyWindow(w.shell, &w.form1, &w.form2);
        w.typeWorkedExample();
        QTest::keyClick(&w.form1, Qt::Key_T, Qt::ControlModifier);
        StudyWindow* window = findStudyWindow(w.shell);
        QVERIFY(window != nullptr);
        const auto edit = [window](const char* name) { return window->findChild<QLineEdit*>(QLatin1String(name)); };
        const auto status = [window] { return window->findChild<QLabel*>(QStringLiteral("status"))->text(); };
        const auto run = [window] {
            QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("run")), Qt::LeftButton);
        };

        edit("from")->setText(QStringLiteral("400"));
        edit("to")->setText(QStringLiteral("800"));
        edit("step")->setText(QStringLiteral("100"));
        for (const srcbeam::CheckInputInfo& info : srcbeam::CheckInputTable) {
            QLineEdit* field = edit(info.key.data());
            if (field == nullptr) {
                continue;  // the environment is a list
            }
            field->setText(QStringLiteral("abc"));
            run();
            QVERIFY2(status().contains(toQString(info.caption)), qPrintable(status()));
            const QString fault = faultOf(status(), {});
            QVERIFY2(fault.isEmpty(), qPrintable(fault));
            field->clear();
        }

        struct Range {
            const char* from;
            const char* to;
            const char* step;
            const char* says;
        };
        const Range ranges[] = {
            {"abc", "800", "100", "起点"}, {"400", "800", "x", "步长"},     {"400", "800", "0", "步长不能为 0"},
            {"800", "400", "100", "方向"}, {"1", "1e300", "1", "超过上限"},
        };
        for (const Range& range : ranges) {
            edit("from")->setText(QLatin1String(range.from));
            edit("to")->setText(QLatin1String(range.to));
            edit("step")->setText(QLatin1String(range.step));
            run();
            QVERIFY2(status().contains(QString::fromUtf8(range.says)), qPrintable(status()));
            const QString fault = faultOf(status(), {});
            QVERIFY2(fault.isEmpty(), qPrintable(fault));
        }
        edit("list")->setText(QStringLiteral("600,abc"));
        run();
        QVERIFY2(status().contains(QStringLiteral("“abc”")), qPrintable(status()));
        QCOMPARE(faultOf(status(), {}), QString());
    }

private:
    QTemporaryDir folder_;
};

REGISTER_UI_TEST(ProblemMessagesTest)
#include "problem_messages_test.moc"
