#pragma once
// Look-ups shared by the description tables (inputs, results, checks): each
// table has one row per enumerator, in enumeration order, and a key per row.

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace srcbeam {

template <class Row, std::size_t N, class Id>
constexpr bool RowsFollowEnumeration(const std::array<Row, N>& table, Id Row::*id)
{
    for (std::size_t i = 0; i < N; ++i) {
        if (static_cast<std::size_t>(table[i].*id) != i) {
            return false;
        }
    }
    return true;
}

template <class Row, std::size_t N, class Id>
constexpr std::optional<Id> FindRowByKey(const std::array<Row, N>& table, Id Row::*id, std::string_view key)
{
    for (const Row& row : table) {
        if (row.key == key) {
            return row.*id;
        }
    }
    return std::nullopt;
}

}  // namespace srcbeam
