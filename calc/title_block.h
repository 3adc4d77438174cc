#pragma once
// The title block of the calculation sheet: who checked which member of which
// project, and when. Given as command keys, CSV columns or in the export dialog.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "calc/table_lookup.h"

namespace srcbeam {

enum class TitleField { Project, Member, Engineer, Date };

struct TitleFieldInfo {
    TitleField field;
    std::string_view key;          // command key, CSV column
    std::string_view description;  // English, for --help and the manual page
    std::string_view caption;      // Chinese, for the calculation sheet and dialogs
};

inline constexpr std::array TitleFieldTable{
    TitleFieldInfo{TitleField::Project, "project", "project name on the calculation sheet", "工程名称"},
    TitleFieldInfo{TitleField::Member, "member", "member name; names the batch sheets", "构件名称"},
    TitleFieldInfo{TitleField::Engineer, "engineer", "engineer who made the calculation", "计算人"},
    TitleFieldInfo{TitleField::Date, "date", "date on the sheet (default today, YYYY-MM-DD)", "日期"},
};

inline constexpr std::size_t TitleFieldCount = TitleFieldTable.size();
static_assert(TitleFieldCount == static_cast<std::size_t>(TitleField::Date) + 1, "one row per field");

[[nodiscard]] constexpr const TitleFieldInfo& Describe(TitleField field) noexcept
{
    return TitleFieldTable[static_cast<std::size_t>(field)];
}

[[nodiscard]] constexpr std::optional<TitleField> FindTitleField(std::string_view key) noexcept
{
    return FindRowByKey(TitleFieldTable, &TitleFieldInfo::field, key);
}

// The texts of the title block; a field not given is empty, except the date,
// which the sheet fills with the day it is made.
class TitleBlock {
public:
    [[nodiscard]] const std::string& Text(TitleField field) const { return texts_[static_cast<std::size_t>(field)]; }
    void Set(TitleField field, std::string text) { texts_[static_cast<std::size_t>(field)] = std::move(text); }

private:
    std::array<std::string, TitleFieldCount> texts_;
};

// Today's local date as YYYY-MM-DD.
[[nodiscard]] std::string TodayIsoDate();

}  // namespace srcbeam
