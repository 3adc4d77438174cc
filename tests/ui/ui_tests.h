#pragma once

#include <QObject>
#include <vector>

// Every UI test object; each registers itself with REGISTER_UI_TEST.
std::vector<QObject*>& uiTests();

#define REGISTER_UI_TEST(Class)                       \
    namespace {                                       \
    const bool registered##Class = [] {               \
        uiTests().push_back(new Class);               \
        return true;                                  \
    }();                                              \
    }
