#pragma once
// Tables of audit findings, each row tried through the built command: what
// it runs, the exit status it must end with and what its output must (and,
// where the row says so, must not) hold. Both audits' tables are checked here.

#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <vector>

#include "tests/process.h"

namespace srcbeam::test {

template <typename Case>
void CheckFindings(const std::vector<Case>& cases)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.skip_reason.empty()) {
            std::cout << "[ SKIPPED  ] " << c.name << ": " << c.skip_reason << '\n';
            continue;
        }
        const ProcessResult r = c.run();
        EXPECT_EQ(r.exit_code, c.exit_code) << r.err;
        for (const std::string& text : c.out_has) {
            EXPECT_NE(r.out.find(text), std::string::npos) << r.out.substr(0, 4000);
        }
        if constexpr (requires { c.out_lacks; }) {
            for (const std::string& text : c.out_lacks) {
                EXPECT_EQ(r.out.find(text), std::string::npos) << r.out.substr(0, 4000);
            }
        }
        for (const std::string& text : c.err_has) {
            EXPECT_NE(r.err.find(text), std::string::npos) << r.err.substr(0, 2000);
        }
        if (c.err_is) {
            EXPECT_EQ(r.err.substr(0, 2000), *c.err_is);
        }
        if (c.also) {
            c.also(r);
        }
    }
}

}  // namespace srcbeam::test
