#pragma once

#include <string>

#include "calc/decimal_separator.h"

namespace srcbeam::test {

// Sets the decimal separator for one test and restores the previous one.
class SeparatorGuard {
public:
    explicit SeparatorGuard(std::string_view separator) : saved_(DecimalSeparator()) { SetDecimalSeparator(separator); }
    ~SeparatorGuard() { SetDecimalSeparator(saved_); }
    SeparatorGuard(const SeparatorGuard&) = delete;
    SeparatorGuard& operator=(const SeparatorGuard&) = delete;

private:
    std::string saved_;
};

}  // namespace srcbeam::test
