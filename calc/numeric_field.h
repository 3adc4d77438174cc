#pragma once
// Conversions between the texts of the windows' fields and numbers. Both are
// our own, locale-independent code: the only locale setting they follow is
// DecimalSeparator().

#include <string>
#include <string_view>

#include "calc/extended.h"

namespace srcbeam {

// The number an input field's text denotes, at extended precision and always
// finite. Accepts blanks (space only) around an optional sign, a mantissa of
// ASCII digits with at most one decimal separator, and an optional exponent.
// Raises EConvertError "'<text>' is not a valid floating point value"
// otherwise, the text quoted unchanged.
[[nodiscard]] Ext ReadNumericField(std::string_view text);

// The text of a result field: general format with 15 significant digits,
// fixed form from 1E-4 up to below 1E15, scientific form (1.5E-5, 1E15)
// outside it.
[[nodiscard]] std::string FormatResultField(Ext value);

// The text of a stored value.
[[nodiscard]] inline std::string FormatResultField(double stored)
{
    return FormatResultField(Ext::Of(stored));
}

// The shortest text in the current decimal separator that ReadNumericField
// reads back as exactly this double.
[[nodiscard]] std::string ShortestText(double value);

}  // namespace srcbeam
