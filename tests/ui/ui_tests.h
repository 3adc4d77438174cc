#pragma once

#include <QObject>
#include <QString>
#include <memory>
#include <vector>

// The home folder of the test run, a temporary one that also holds the
// settings.
QString& uiTestHome();

// Every UI test object; each registers itself with REGISTER_UI_TEST.
std::vector<std::unique_ptr<QObject>>& uiTests();

#define REGISTER_UI_TEST(Class)                         \
    namespace {                                         \
    const bool registered##Class = [] {                 \
        uiTests().push_back(std::make_unique<Class>()); \
        return true;                                    \
    }();                                                \
    }
