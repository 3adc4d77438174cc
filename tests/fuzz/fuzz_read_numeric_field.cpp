// Any bytes, with either separator: ReadNumericField returns a finite value
// or raises EConvertError naming the whole text, and nothing else.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "calc/decimal_separator.h"
#include "calc/errors.h"
#include "calc/numeric_field.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    // The first byte picks the separator, the rest is the field text.
    srcbeam::SetDecimalSeparator((data[0] & 1U) != 0 ? "," : ".");
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    try {
        const srcbeam::Ext value = srcbeam::ReadNumericField(text);
        if (value.IsNaN() || value.IsInfinity()) {
            std::abort();
        }
        // A number's formatted text is a number too.
        (void)srcbeam::ReadNumericField(srcbeam::FormatResultField(value));
    } catch (const srcbeam::EConvertError& error) {
        if (error.Message() != "'" + text + "' is not a valid floating point value") {
            std::abort();
        }
    }
    return 0;
}
