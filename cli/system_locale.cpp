#include "cli/system_locale.h"

#include <clocale>

#include "calc/decimal_separator.h"

namespace srcbeam::cli {

std::string SystemDecimalSeparator()
{
    // Only the separator is taken from the locale; the conversions themselves
    // never use the C library's locale-dependent routines.
    if (std::setlocale(LC_NUMERIC, "") == nullptr) {
        return ".";
    }
    const std::lconv* conventions = std::localeconv();
    std::string separator = DecimalSeparatorFromLocale(conventions != nullptr ? conventions->decimal_point : "");
    std::setlocale(LC_NUMERIC, "C");
    return separator;
}

}  // namespace srcbeam::cli
