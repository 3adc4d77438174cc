#pragma once

#include <QObject>
#include <memory>
#include <vector>

// Every UI test object; each registers itself with REGISTER_UI_TEST.
std::vector<std::unique_ptr<QObject>>& uiTests();

#define REGISTER_UI_TEST(Class)                         \
    namespace {                                         \
    const bool registered##Class = [] {                 \
        uiTests().push_back(std::make_unique<Class>()); \
        return true;                                    \
    }();                                                \
    }
