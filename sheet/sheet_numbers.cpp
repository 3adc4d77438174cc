#include "sheet/sheet_numbers.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "calc/decimal_separator.h"
#include "calc/numeric_field.h"

namespace srcbeam::sheet {
namespace {

constexpr std::array<std::string_view, 10> Superscripts{"⁰", "¹", "²", "³", "⁴", "⁵", "⁶", "⁷", "⁸", "⁹"};

// A finite non-zero magnitude as its exact decimal digits: value =
// 0.d₁d₂d₃… × 10^(exponent + 1), that is d₁.d₂d₃… × 10^exponent. A double's
// exact expansion has at most 767 significant digits, so 800 digits after
// the first one print it in full and only add zeros.
struct Digits {
    std::string digits;
    int exponent = 0;
};

// The value in scientific form with the given digits after the point, as
// "d.ddd…e±x" with '.' as the point whatever the C locale. The WebAssembly
// toolchain's library has no floating-point to_chars; its printf converts
// exactly too.
std::string Scientific(double magnitude, int precision)
{
#if defined(__cpp_lib_to_chars)
    std::array<char, 832> buffer{};
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                                            std::chars_format::scientific, precision);
    return {buffer.data(), end};
#else
    std::array<char, 832> buffer{};
    const int length = std::snprintf(buffer.data(), buffer.size(), "%.*e", precision, magnitude);
    const std::string_view written(buffer.data(), static_cast<std::size_t>(std::max(length, 0)));
    const std::size_t e = written.find('e');
    std::string text(1, written.front());
    const std::string_view fraction = written.substr(0, e);
    std::size_t first = 1;
    while (first < fraction.size() && (fraction[first] < '0' || fraction[first] > '9')) {
        ++first;  // the locale's decimal point, of one or more bytes
    }
    if (first < fraction.size()) {
        text += '.';
        text += fraction.substr(first);
    }
    text += written.substr(e);
    return text;
#endif
}

Digits ExactDigits(double magnitude)
{
    const std::string text = Scientific(magnitude, 800);
    const std::size_t e = text.find('e');
    Digits result;
    result.digits.push_back(text[0]);
    result.digits.append(text.substr(2, e - 2));
    result.exponent = std::atoi(text.substr(e + 1).c_str());
    return result;
}

// The significant digits of the shortest decimal that reads back as the value.
int ShortestDigits(double value)
{
    const double magnitude = std::fabs(value);
#if defined(__cpp_lib_to_chars)
    std::array<char, 64> buffer{};
    const auto [end, error] =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude, std::chars_format::scientific);
    const std::string_view text(buffer.data(), static_cast<std::size_t>(end - buffer.data()));
    const std::string_view mantissa = text.substr(0, text.find('e'));
    return static_cast<int>(mantissa.size() - (mantissa.find('.') == std::string_view::npos ? 0 : 1));
#else
    // Seventeen significant digits always read back; fewer are tried first,
    // printf and strtod agreeing on the C locale's decimal point.
    std::array<char, 64> buffer{};
    for (int precision = 0; precision < 16; ++precision) {
        std::snprintf(buffer.data(), buffer.size(), "%.*e", precision, magnitude);
        if (std::strtod(buffer.data(), nullptr) == magnitude) {
            return precision + 1;
        }
    }
    return 17;
#endif
}

// The first `keep` digits rounded half up on the digits dropped. Sets
// `exact` when nothing but zeros was dropped; a carry out of the first digit
// raises the exponent (9.9996 → 10.00).
Digits RoundHalfUp(const Digits& all, int keep, bool& exact)
{
    if (keep < 0) {
        // The place rounded to lies above the first digit: less than half of it.
        exact = false;
        return {"", all.exponent};
    }
    Digits kept{all.digits.substr(0, static_cast<std::size_t>(keep)), all.exponent};
    const std::string_view dropped = std::string_view(all.digits).substr(kept.digits.size());
    exact = dropped.find_first_not_of('0') == std::string_view::npos;
    if (dropped.empty() || dropped.front() < '5') {
        return kept;
    }
    for (std::size_t i = kept.digits.size(); i-- > 0;) {
        if (kept.digits[i] != '9') {
            ++kept.digits[i];
            return kept;
        }
        kept.digits[i] = '0';
    }
    // All nines, or nothing kept: the carry becomes a new leading digit.
    kept.digits.insert(kept.digits.begin(), '1');
    if (static_cast<int>(kept.digits.size()) > keep && keep > 0) {
        kept.digits.pop_back();
    }
    ++kept.exponent;
    return kept;
}

// Digits d₁d₂… with d₁ at the power `exponent`, in fixed form.
std::string FixedForm(const std::string& digits, int exponent)
{
    if (exponent < 0) {
        return "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    }
    const auto integerDigits = static_cast<std::size_t>(exponent) + 1;
    if (digits.size() <= integerDigits) {
        return digits + std::string(integerDigits - digits.size(), '0');
    }
    return digits.substr(0, integerDigits) + "." + digits.substr(integerDigits);
}

std::string Power(int exponent)
{
    std::string power = exponent < 0 ? "⁻" : "";
    for (const char digit : std::to_string(std::abs(exponent))) {
        power += Superscripts[static_cast<std::size_t>(digit - '0')];
    }
    return power;
}

std::string Separated(std::string text)
{
    if (const auto point = text.find('.'); point != std::string::npos) {
        text.replace(point, 1, DecimalSeparator());
    }
    return text;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

}  // namespace

std::string Rounded(double value)
{
    if (!std::isfinite(value)) {
        return FormatResultField(value);
    }
    if (value == 0) {
        return "0";
    }
    constexpr int Significant = 4;
    bool exact = false;
    Digits shown = RoundHalfUp(ExactDigits(std::fabs(value)), Significant, exact);
    // A value whose shortest decimal has four digits or fewer is that decimal
    // (0.3 is stored as 0.29999…98 and read back from "0.3"): no trailing zeros.
    exact = exact || ShortestDigits(value) <= Significant;
    if (exact) {
        shown.digits.erase(std::max<std::size_t>(shown.digits.find_last_not_of('0') + 1, 1));
    }
    const std::string sign = value < 0 ? "−" : "";
    const bool fixed =
        (shown.exponent >= -3 && shown.exponent <= 3) || (exact && shown.exponent >= 0 && shown.exponent < 6);
    if (fixed) {
        return sign + Separated(FixedForm(shown.digits, shown.exponent));
    }
    return sign + Separated(FixedForm(shown.digits, 0)) + "×10" + Power(shown.exponent);
}

std::string Operand(double value)
{
    const std::string text = Rounded(value);
    return value < 0 || text.find("×10") != std::string::npos ? "(" + text + ")" : text;
}

std::string WithDecimals(double value, int decimals)
{
    if (!std::isfinite(value)) {
        return FormatResultField(value);
    }
    std::string text;
    if (value != 0) {
        const Digits all = ExactDigits(std::fabs(value));
        bool exact = false;
        const Digits shown = RoundHalfUp(all, all.exponent + 1 + decimals, exact);
        if (shown.digits.find_first_not_of('0') != std::string::npos) {
            text = FixedForm(shown.digits, shown.exponent);
        }
    }
    // Pad to the decimals asked for, also for values that rounded to zero.
    if (text.empty()) {
        text = "0";
    } else if (value < 0) {
        text.insert(0, "−");
    }
    const std::size_t point = text.find('.');
    const std::size_t have = point == std::string::npos ? 0 : text.size() - point - 1;
    if (decimals > 0) {
        if (point == std::string::npos) {
            text += '.';
        }
        text.append(static_cast<std::size_t>(decimals) - std::min(have, static_cast<std::size_t>(decimals)), '0');
    }
    return Separated(text);
}

std::string SheetRatio(double ratio)
{
    if (!std::isfinite(ratio) || std::fabs(ratio - 1) >= 0.0005) {
        return WithDecimals(ratio, 3);
    }
    // Near 1: enough decimals, four at least, that a ratio other than 1
    // reads on its own side of 1.
    const std::string one = Separated("1.");
    std::string text;
    for (int decimals = 4; decimals <= 12; ++decimals) {
        text = WithDecimals(ratio, decimals);
        const bool readsOne = text.starts_with(one) && text.find_first_not_of('0', one.size()) == std::string::npos;
        if (!readsOne || ratio == 1) {
            break;
        }
    }
    return text;
}

std::string SheetUnit(std::string_view unit)
{
    constexpr std::array<std::pair<std::string_view, std::string_view>, 5> Spellings{{
        {"kN.m", "kN·m"},
        {"N.mm", "N·mm"},
        {"N.mm2", "N·mm²"},
        {"mm2", "mm²"},
        {"mm4", "mm⁴"},
    }};
    for (const auto& [program, sheet] : Spellings) {
        if (unit == program) {
            return std::string(sheet);
        }
    }
    return std::string(unit);
}

std::string WithSeparators(std::string_view text)
{
    const std::string_view separator = DecimalSeparator();
    std::string out;
    out.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        if (!IsDigit(text[at])) {
            out += text[at++];
            continue;
        }
        // A run of digits and points: a decimal has one point between digits;
        // a clause or table number such as 3.4.5 keeps its points.
        std::size_t end = at;
        while (end < text.size() && (IsDigit(text[end]) || text[end] == '.')) {
            ++end;
        }
        while (end > at && text[end - 1] == '.') {
            --end;
        }
        std::string run(text.substr(at, end - at));
        if (std::count(run.begin(), run.end(), '.') == 1) {
            run.replace(run.find('.'), 1, separator);
        }
        out += run;
        at = end;
    }
    return out;
}

}  // namespace srcbeam::sheet
