#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <cstring>

#include "tests/ui/ui_tests.h"
#include "ui/app.h"

// Runs every registered test class, or only the one named by the first
// argument (each class is its own ctest entry); the remaining arguments go to
// Qt Test.
int main(int argc, char* argv[])
{
    // No test reaches the user's own settings (the recent files) or home
    // folder: both are a folder of the run's own, set before anything reads
    // them.
    QTemporaryDir home;
    if (!home.isValid()) {
        return 1;
    }
    uiTestHome() = home.path();
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", QDir(home.path()).filePath(QStringLiteral("config")).toUtf8());
    srcbeam::ui::SrcbeamApplication app(argc, argv);
    const char* only = nullptr;
    if (argc > 1 && argv[1][0] != '-') {
        only = argv[1];
        argv[1] = argv[0];
        ++argv;
        --argc;
    }
    int failures = 0;
    int ran = 0;
    for (const auto& test : uiTests()) {
        if (only != nullptr && std::strcmp(test->metaObject()->className(), only) != 0) {
            continue;
        }
        ++ran;
        failures += QTest::qExec(test.get(), argc, argv);
    }
    return failures == 0 && ran > 0 ? 0 : 1;
}

std::vector<std::unique_ptr<QObject>>& uiTests()
{
    static std::vector<std::unique_ptr<QObject>> tests;
    return tests;
}

QString& uiTestHome()
{
    static QString home;
    return home;
}
