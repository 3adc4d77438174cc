#include <QTest>

#include "tests/ui/ui_tests.h"
#include "ui/app.h"

int main(int argc, char* argv[])
{
    SrcbeamApplication app(argc, argv);
    int failures = 0;
    for (const auto& test : uiTests()) {
        failures += QTest::qExec(test.get(), argc, argv);
    }
    return failures == 0 ? 0 : 1;
}

std::vector<std::unique_ptr<QObject>>& uiTests()
{
    static std::vector<std::unique_ptr<QObject>> tests;
    return tests;
}
