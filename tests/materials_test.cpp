/*
 * Checks lookups of concrete rows by position, of typed concrete grades, and of steel strength by
 * grade and thickness. Concrete text is trimmed and completed, while steel text must match
 * exactly. Text that fits no grade gives an empty optional.
 */
#include "calc/materials.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>

namespace srcbeam {
namespace {

TEST(ConcreteGrades, PositionsAndTheDefaultRow)
{
    struct Case {
        std::int32_t position;
        double fc, ftk, ec;
    };
    // Positions 0 to 3 have rows of their own; the values just outside and INT32_MIN fall back to
    // row 0.
    const Case cases[] = {{0, 10, 1.5, 25500},        {1, 12.5, 1.75, 28000}, {2, 15, 2.0, 30000},
                          {3, 17.5, 2.25, 31500},     {-1, 10, 1.5, 25500},   {4, 10, 1.5, 25500},
                          {INT32_MIN, 10, 1.5, 25500}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        const ConcreteGrade& grade = LookUpConcreteGrade(c.position);
        EXPECT_EQ(grade.fc, c.fc);
        EXPECT_EQ(grade.ftk, c.ftk);
        EXPECT_EQ(grade.ec, c.ec);
    }
}

TEST(ConcreteGrades, TypedTextsCompleteAsTheGradeBoxCompletesThem)
{
    // An incomplete text takes the first grade it begins, so "C2" gives 0 although "c25" gives 1.
    // Outer blanks, U+3000 included, are dropped, but an inner one spoils the match.
    const std::pair<const char*, std::optional<std::int32_t>> cases[] = {
        {"C30", 2},
        {"c30", 2},
        {"C30 ", 2},
        {" \tc3\n", 2},
        {"\u3000C35\u3000", 3},
        {"c", 0},
        {"C2", 0},
        {"c25", 1},
        {"", std::nullopt},
        {"  ", std::nullopt},
        {"C40", std::nullopt},
        {"30", std::nullopt},
        {"2", std::nullopt},
        {"C 30", std::nullopt},
        {"C300", std::nullopt},
    };
    for (const auto& [text, position] : cases) {
        EXPECT_EQ(CompletedConcreteGrade(text), position) << '"' << text << '"';
    }
}

TEST(SteelGrades, BandLimitsDifferBetweenGrades)
{
    struct Case {
        const char* grade;
        double thickness;
        double fa;
    };
    // Limits are not uniformly inclusive: Q235 at 20 still has 215, but at 40 it has already
    // dropped to 190.
    const Case cases[] = {{"Q235", 0, 215},    {"Q235", 20, 215}, {"Q235", 20.5, 200}, {"Q235", 39.5, 200},
                          {"Q235", 40, 190},   {"Q345", 16, 315}, {"Q345", 16.5, 300}, {"Q345", 25, 300},
                          {"Q345", 25.5, 290}, {"Q235", -5, 215}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.grade) + " " + std::to_string(c.thickness));
        EXPECT_EQ(LookUpSteelStrength(c.grade, c.thickness), c.fa);
    }
}

TEST(SteelGrades, OnlyTheExactTextMatches)
{
    for (const char* grade : {"Q235 ", "q235", "", " Q345", "Q34"}) {
        SCOPED_TRACE(grade);
        EXPECT_FALSE(LookUpSteelStrength(grade, 10).has_value());
    }
}

}  // namespace
}  // namespace srcbeam
