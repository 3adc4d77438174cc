#include "calc/numeric_field.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "calc/decimal_separator.h"
#include "calc/errors.h"
#include "calc/extended_decimal.h"
#include "calc/fpu_environment.h"
#include "calc/portable_std.h"

namespace srcbeam {
namespace {

constexpr bool IsDigit(char c) noexcept
{
    return c >= '0' && c <= '9';
}

// Exponent digits are taken until the exponent reaches this value; a digit
// left over after that makes the text no number.
constexpr int ExponentLimit = 500;

class NumberScanner {
public:
    NumberScanner(std::string_view text, std::string_view separator) : text_(text), separator_(separator) {}

    // The value of the text, or false when it is no number.
    bool Scan(Ext& value)
    {
        SkipBlanks();
        bool negative = false;
        if (Peek('+') || Peek('-')) {
            negative = text_[pos_] == '-';
            ++pos_;
        }
        Ext mantissa = 0;
        std::int64_t fraction_digits = 0;
        const bool integer_part = TakeDigits(mantissa, nullptr);
        bool fraction_part = false;
        if (text_.substr(pos_).starts_with(separator_)) {
            pos_ += separator_.size();
            fraction_part = true;
            TakeDigits(mantissa, &fraction_digits);
        }
        if (!integer_part && !fraction_part) {
            return false;
        }
        std::int64_t exponent = 0;
        if ((Peek('E') || Peek('e')) && !TakeExponent(exponent)) {
            return false;
        }
        SkipBlanks();
        if (pos_ != text_.size() || mantissa.IsInfinity()) {
            return false;
        }
        // Zero stays zero at any scale (its sign is kept).
        const Ext magnitude = mantissa.IsZero() ? Ext(0) : ScaleByPowerOfTen(mantissa, exponent - fraction_digits);
        if (magnitude.IsInfinity()) {
            return false;
        }
        value = negative ? -magnitude : magnitude;
        return true;
    }

private:
    [[nodiscard]] bool Peek(char c) const noexcept { return pos_ < text_.size() && text_[pos_] == c; }

    void SkipBlanks() noexcept
    {
        while (Peek(' ')) {
            ++pos_;
        }
    }

    // Accumulates digits as m = m × 10 + digit, each step rounded to nearest.
    // Below 2^64 every step is exact, so the integer is gathered in 64 bits
    // and carried on at extended precision only once it would outgrow them.
    bool TakeDigits(Ext& mantissa, std::int64_t* count)
    {
        const std::size_t start = pos_;
        while (pos_ < text_.size() && IsDigit(text_[pos_])) {
            const auto digit = static_cast<unsigned>(text_[pos_] - '0');
            if (!extended_ && exact_ <= (std::numeric_limits<std::uint64_t>::max() - digit) / 10) {
                exact_ = exact_ * 10 + digit;
            } else {
                if (!extended_) {
                    extended_ = true;
                    mantissa = Ext::OfUnsigned(exact_);
                }
                mantissa = mantissa * 10 + static_cast<int>(digit);
            }
            ++pos_;
        }
        if (!extended_) {
            mantissa = Ext::OfUnsigned(exact_);
        }
        if (count != nullptr) {
            *count += static_cast<std::int64_t>(pos_ - start);
        }
        return pos_ != start;
    }

    bool TakeExponent(std::int64_t& exponent)
    {
        ++pos_;
        bool negative = false;
        if (Peek('+') || Peek('-')) {
            negative = text_[pos_] == '-';
            ++pos_;
        }
        while (pos_ < text_.size() && IsDigit(text_[pos_]) && exponent < ExponentLimit) {
            exponent = exponent * 10 + (text_[pos_] - '0');
            ++pos_;
        }
        if (pos_ < text_.size() && IsDigit(text_[pos_])) {
            return false;
        }
        if (negative) {
            exponent = -exponent;
        }
        return true;
    }

    std::string_view text_;
    std::string_view separator_;
    std::size_t pos_ = 0;
    std::uint64_t exact_ = 0;
    bool extended_ = false;
};

// 15 significant digits of |value| with its decimal exponent E, where
// 10^(E-1) <= |value| < 10^E: first rounded to 18 digits, then cut to 15 with
// the 16th digit rounding half up, trailing zeros dropped.
struct SignificantDigits {
    std::array<char, 15> digits{};
    std::size_t count = 0;
    int exponent = 0;
};

constexpr std::uint64_t Eighteen = 1'000'000'000'000'000'000ULL;  // 10^18
constexpr std::uint64_t Seventeen = Eighteen / 10;                // 10^17

// N, the integer nearest to magnitude × 10^(18 - exponent), scaled at
// extended precision and rounded to nearest (ties to even) like every x87
// result. Powers beyond 10^27 are not exact, so N may differ in its last
// place from the exactly rounded value; the 15-digit cut below absorbs that.
std::uint64_t EighteenDigits(Ext magnitude, int exponent)
{
    return ScaleByPowerOfTen(magnitude, 18 - static_cast<std::int64_t>(exponent)).RoundToUnsigned();
}

SignificantDigits Cut15(Ext magnitude)
{
    // Estimate E from the binary exponent (log10 2 ≈ 0.30103), then correct it
    // so that 10^17 <= N < 10^18.
    const int binary_exponent = magnitude.BinaryExponent();
    int exponent = static_cast<int>(std::floor(static_cast<double>(binary_exponent - 1) * 0.30102999566398120)) + 1;
    std::uint64_t n = EighteenDigits(magnitude, exponent);
    if (n < Seventeen) {
        --exponent;
        n = EighteenDigits(magnitude, exponent);
    }
    if (n >= Eighteen) {
        ++exponent;
        n = EighteenDigits(magnitude, exponent);
        // Rounding may reach 10^18 once more: that is 10^17 with E one higher.
        if (n >= Eighteen) {
            n = Seventeen;
            ++exponent;
        }
    }

    SignificantDigits out;
    out.exponent = exponent;
    std::uint64_t fifteen = n / 1000;
    if (n % 1000 >= 500) {
        ++fifteen;
    }
    if (fifteen == Eighteen / 1000) {  // the carry left the first digit
        fifteen /= 10;
        ++out.exponent;
    }
    for (std::size_t i = out.digits.size(); i > 0; --i) {
        out.digits[i - 1] = static_cast<char>('0' + fifteen % 10);
        fifteen /= 10;
    }
    out.count = out.digits.size();
    while (out.count > 1 && out.digits[out.count - 1] == '0') {
        --out.count;
    }
    return out;
}

// The text of a result field, built without heap allocation.
class TextBuffer {
public:
    TextBuffer& operator+=(char c)
    {
        buffer_[size_++] = c;
        return *this;
    }
    TextBuffer& operator+=(std::string_view text)
    {
        std::copy(text.begin(), text.end(), buffer_.begin() + static_cast<std::ptrdiff_t>(size_));
        size_ += text.size();
        return *this;
    }
    void append(std::size_t count, char c)
    {
        std::fill_n(buffer_.begin() + static_cast<std::ptrdiff_t>(size_), count, c);
        size_ += count;
    }
    void appendNumber(int number)
    {
        const auto written = std::to_chars(buffer_.data() + size_, buffer_.data() + buffer_.size(), number);
        size_ = static_cast<std::size_t>(written.ptr - buffer_.data());
    }
    [[nodiscard]] std::string str() const { return {buffer_.data(), size_}; }

private:
    std::array<char, 48> buffer_{};
    std::size_t size_ = 0;
};

}  // namespace

Ext ReadNumericField(std::string_view text)
{
#if SRCBEAM_HAS_X87_CONTROL_WORD
    const ScopedCalculationPrecision precision;
#endif
    Ext value = 0;
    if (!NumberScanner(text, DecimalSeparator()).Scan(value)) {
        std::string message;
        message.reserve(text.size() + 40);
        message += '\'';
        message += text;
        message += "' is not a valid floating point value";
        throw EConvertError(std::move(message));
    }
    return value;
}

std::string FormatResultField(Ext value)
{
    if (value.IsNaN()) {
        return "NAN";
    }
    if (value.IsInfinity()) {
        return value.SignBit() ? "-INF" : "INF";
    }
    if (value.IsZero()) {
        return "0";
    }
    const SignificantDigits cut = Cut15(value.SignBit() ? -value : value);
    const std::string_view digits(cut.digits.data(), cut.count);
    const int e = cut.exponent;
    const std::string_view separator = DecimalSeparator();

    // At most 28 bytes: sign, 15 digits, a separator of up to 4 bytes, "E-"
    // and a 4-digit exponent, or "0", a separator, 3 zeros and 15 digits.
    TextBuffer text;
    if (value.SignBit()) {
        text += '-';
    }
    if (e > 15 || e < -3) {
        text += digits.front();
        if (digits.size() > 1) {
            text += separator;
            text += digits.substr(1);
        }
        text += 'E';
        if (e - 1 < 0) {
            text += '-';
        }
        text.appendNumber(std::abs(e - 1));
    } else if (e >= 1) {
        const auto whole = static_cast<std::size_t>(e);
        text += digits.substr(0, whole);
        if (digits.size() < whole) {
            text.append(whole - digits.size(), '0');
        } else if (digits.size() > whole) {
            text += separator;
            text += digits.substr(whole);
        }
    } else {
        text += '0';
        text += separator;
        text.append(static_cast<std::size_t>(-e), '0');
        text += digits;
    }
    return text.str();
}

std::string ShortestText(double value)
{
    const auto withSeparator = [](std::string text) {
        if (const auto point = text.find('.'); point != std::string::npos) {
            text.replace(point, 1, DecimalSeparator());
        }
        return text;
    };
    std::string text = withSeparator(ShortestDoubleText(value));
    // The field reader rounds twice (to extended, then to double), which can
    // miss the double that the shortest correctly rounded text names; then
    // more digits are taken until it reads back.
    const auto readBack = [](const std::string& candidate) {
        try {
            return std::optional<double>(ReadNumericField(candidate).ToDouble());
        } catch (const EConvertError&) {
            return std::optional<double>();
        }
    };
    for (int precision = 1; readBack(text) != value && precision <= 21; ++precision) {
        text = withSeparator(GeneralDoubleText(value, precision));
    }
    return text;
}

}  // namespace srcbeam
