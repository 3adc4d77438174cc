/*
 * Walks the state's field table and prints each field through its pointer to member, choosing the
 * conversion by the kind of pointer the variant holds.
 */
#include "cli/state_lines.h"

#include <array>
#include <charconv>

namespace srcbeam::cli {
namespace {

std::string ShortestDouble(double value)
{
    // The longest shortest form of a double has 24 characters, as in -1.7976931348623157e+308, so
    // 32 suffice. to_chars writes no terminator; result.ptr marks the end.
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return {buffer.data(), result.ptr};
}

}  // namespace

std::vector<std::string> DescribeState(const TBeamState& state)
{
    std::vector<std::string> lines;
    for (const BeamStateField& field : BeamStateFields()) {
        std::string value;
        if (const auto* number = std::get_if<double TBeamState::*>(&field.member)) {
            value = ShortestDouble(state.**number);
        } else if (const auto* index = std::get_if<std::int32_t TBeamState::*>(&field.member)) {
            value = std::to_string(state.**index);
        } else {
            // std::get throws if the variant ever gains a fourth kind.
            value = state.*std::get<std::string TBeamState::*>(field.member);
        }
        lines.push_back(std::string(field.name) + "=" + value);
    }
    return lines;
}

}  // namespace srcbeam::cli
