#pragma once
// The x87 format as the hardware holds it, where long double is that format:
// the reference the software extended type must match bit for bit. On other
// targets (ARM) only LongDoubleIsX87 is false and the comparisons are skipped.

#include <cstring>
#include <iomanip>
#include <limits>
#include <ostream>

#include "calc/extended.h"
#include "calc/soft_extended.h"

namespace srcbeam {

inline constexpr bool LongDoubleIsX87 =
    std::numeric_limits<long double>::digits == 64 && std::numeric_limits<long double>::max_exponent == 16384;

inline ExtendedBits BitsOfLongDouble(long double value)
{
    ExtendedBits bits;
    std::memcpy(&bits.significand, &value, sizeof bits.significand);
    std::memcpy(&bits.sign_exponent, reinterpret_cast<const unsigned char*>(&value) + sizeof bits.significand,
                sizeof bits.sign_exponent);
    return bits;
}

inline long double LongDoubleOfBits(ExtendedBits bits)
{
    long double value = 0.0L;
    std::memcpy(&value, &bits.significand, sizeof bits.significand);
    std::memcpy(reinterpret_cast<unsigned char*>(&value) + sizeof bits.significand, &bits.sign_exponent,
                sizeof bits.sign_exponent);
    return value;
}

inline std::ostream& operator<<(std::ostream& out, const ExtendedBits& bits)
{
    const auto flags = out.flags();
    out << std::hex << std::setfill('0') << std::setw(4) << bits.sign_exponent << ':' << std::setw(16)
        << bits.significand;
    out.flags(flags);
    return out;
}

// How gtest shows an extended value: its bits and the nearest double.
inline void PrintTo(const Ext& value, std::ostream* out)
{
    *out << value.Bits() << " (" << value.ToDouble() << ')';
}

inline void PrintTo(const SoftExtended& value, std::ostream* out)
{
    *out << value.Bits() << " (" << value.ToDouble() << ')';
}

}  // namespace srcbeam
