#include <QTest>

#include "tests/ui/ui_tests.h"
#include "ui/app.h"

int main(int argc, char* argv[])
{
    SrcbeamApplication app(argc, argv);
    int failures = 0;
    for (QObject* test : uiTests()) {
        failures += QTest::qExec(test, argc, argv);
    }
    return failures == 0 ? 0 : 1;
}

std::vector<QObject*>& uiTests()
{
    static std::vector<QObject*> tests;
    return tests;
}
