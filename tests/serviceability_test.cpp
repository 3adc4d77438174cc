/*
 * Runs CalculateServiceability on a beam state, in most tests filled by CalculateCapacity first,
 * and checks the stored values and the texts written to the form. One form object is both input
 * and output: load texts go in, and crack width, stiffness and deflection texts come back. The
 * order of the calculation matters, because a run that throws keeps what it had stored or written
 * up to that point.
 */
#include "calc/serviceability.h"

#include <gtest/gtest.h>

#include "calc/capacity.h"
#include "calc/errors.h"
#include "tests/calc_fixture.h"

namespace srcbeam {
namespace {

using test::CapacityForm;
using test::ServiceabilityForm;

// Moments are typed in kN·m and the span in m, while the state holds N·mm and mm: "200" becomes
// 200e6 and "6" becomes 6000. The result texts stay unset, so a test can tell whether a run wrote
// them.
ServiceabilityForm Loads(const char* ms, const char* ml, const char* span)
{
    ServiceabilityForm form;
    form.ms = ms;
    form.ml = ml;
    form.span = span;
    return form;
}

// A beam state after the capacity run on the given section.
TBeamState Calculated(CapacityForm section)
{
    TBeamState state;
    // The section is a by-value copy, so result texts written into it are dropped and the caller
    // gets just the state.
    CalculateCapacity(state, section, section);
    return state;
}

TEST(CalculateServiceability, WorkedExample)
{
    TBeamState state = Calculated(test::WorkedExample());
    ServiceabilityForm form = Loads("200", "150", "6");
    CalculateServiceability(state, form, form);
    EXPECT_EQ(form.crack, "0.0872517147907575");
    EXPECT_EQ(form.stiffness, "71664167517114.7");
    EXPECT_EQ(form.deflection, "7.83655234487835");
    // The tolerances are half a unit of the last digit quoted: 44.4e6 accepts 44.35e6 to 44.45e6.
    EXPECT_NEAR(state.CrackingMoment, 44.4e6, 0.05e6);
    EXPECT_NEAR(state.Psi, 0.86, 0.005);
    EXPECT_NEAR(state.WebRatio, 9.7e-2, 0.05e-2);
    EXPECT_NEAR(state.SteelStress, 102, 0.5);
    EXPECT_NEAR(state.Theta, 1.93, 0.005);
    EXPECT_NEAR(state.ShortTermStiffness, 1.22e14, 0.005e14);
    EXPECT_EQ(state.Ec, 28000);
    EXPECT_EQ(state.Span, 6000);
    EXPECT_EQ(state.LongTermMoment, 150e6);
}

TEST(CalculateServiceability, PsiBounds)
{
    struct Case {
        const char* ms;
        double psi;
    };
    // Mc is about 44.4 kN.m on the worked section.
    const Case cases[] = {{"50", 0.4}, {"-10", 1.0}, {"1000", 1.0}, {"20", 0.4}};
    // 50 lies above Mc and still ends on the lower bound, while the negative moment ends on the
    // upper one. The comparison is exact because a bounded Psi is the limit itself.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ms);
        TBeamState state = Calculated(test::WorkedExample());
        ServiceabilityForm form = Loads(c.ms, "1", "1");
        CalculateServiceability(state, form, form);
        EXPECT_EQ(state.Psi, c.psi);
    }
}

TEST(CalculateServiceability, StoppingPoints)
{
    struct Case {
        const char* name;
        bool capacity_first;
        const char* steel_depth;  // hs text of the capacity run
        const char* depth;
        const char* bottom_count;
        const char* ms;
        bool (*is_expected_error)(const std::exception&);
        bool crack_written;
    };
    const auto invalid = [](const std::exception& e) { return dynamic_cast<const EInvalidOp*>(&e) != nullptr; };
    const auto zero = [](const std::exception& e) { return dynamic_cast<const EZeroDivide*>(&e) != nullptr; };
    // "no web" has hs equal to two flange thicknesses, 2 × 14 = 28, which leaves no web height. In
    // the last two rows the crack width is already written when the division by zero comes.
    const Case cases[] = {
        {"before any capacity run", false, "400", "600", "4", "200", invalid, false},
        {"before any capacity run, Ms 0", false, "400", "600", "4", "0", invalid, false},
        {"Ms 0", true, "400", "600", "4", "0", zero, false},
        {"no web", true, "28", "600", "4", "200", zero, false},
        {"h 35", true, "400", "35", "4", "200", zero, true},
        {"no bottom bars", true, "400", "600", "0", "200", zero, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TBeamState state;
        if (c.capacity_first) {
            CapacityForm section = test::WorkedExample();
            section.texts[Input::SteelDepth] = c.steel_depth;
            section.texts[Input::Depth] = c.depth;
            section.texts[Input::BottomBarCount] = c.bottom_count;
            try {
                CalculateCapacity(state, section, section);
            } catch (const Exception&) {
                // A section that fails its own capacity check still leaves its inputs stored.
            }
        }
        // The old texts reveal a result that was overwritten before the error; crack starts empty
        // instead and is checked with has_value().
        ServiceabilityForm form = Loads(c.ms, "150", "6");
        form.stiffness = "old stiffness";
        form.deflection = "old deflection";
        try {
            CalculateServiceability(state, form, form);
            ADD_FAILURE() << "no error";
        } catch (const std::exception& error) {
            EXPECT_TRUE(c.is_expected_error(error)) << error.what();
        }
        EXPECT_EQ(form.crack.has_value(), c.crack_written);
        EXPECT_EQ(form.stiffness, "old stiffness");
        EXPECT_EQ(form.deflection, "old deflection");
        EXPECT_TRUE(test::AllFinite(state));
    }
}

TEST(CalculateServiceability, BeforeAnyCapacityRunStoresLoadsAndStopsAtTheWebRatio)
{
    TBeamState state;
    ServiceabilityForm form = Loads("200", "150", "6");
    EXPECT_THROW(CalculateServiceability(state, form, form), EInvalidOp);
    EXPECT_EQ(state.ShortTermMoment, 200e6);
    EXPECT_EQ(state.LongTermMoment, 150e6);
    EXPECT_EQ(state.Span, 6000);
    EXPECT_EQ(state.CrackingMoment, 0);
    EXPECT_EQ(state.Psi, 1.0);
    // CrackingMoment is not listed because its value here, zero, equals the default.
    EXPECT_EQ(test::ChangedFields(TBeamState{}, state),
              std::vector<std::string>({"ShortTermMoment", "Psi", "LongTermMoment", "Span"}));
}

TEST(CalculateServiceability, NoLongTermLoadOrNoSpan)
{
    TBeamState state = Calculated(test::WorkedExample());
    ServiceabilityForm no_long = Loads("200", "0", "6");
    CalculateServiceability(state, no_long, no_long);
    // With Ml = 0 the term (θ − 1) × Ml vanishes, so nothing reduces the short-term stiffness.
    EXPECT_EQ(state.LongTermStiffness, state.ShortTermStiffness);
    EXPECT_EQ(no_long.deflection, "0");

    ServiceabilityForm no_span = Loads("200", "150", "0");
    CalculateServiceability(state, no_span, no_span);
    EXPECT_EQ(no_span.deflection, "0");
}

TEST(CalculateServiceability, WorksOnTheSectionOfANeutralAxisRun)
{
    TBeamState state;
    CapacityForm section = test::NeutralAxisExample();
    CalculateCapacity(state, section, section);
    // The capacity run ends in a message instead of a bending capacity, yet leaves a state that
    // serviceability can use.
    ASSERT_EQ(section.bending, NeutralAxisMessage);
    ServiceabilityForm form = Loads("100", "80", "5");
    CalculateServiceability(state, form, form);
    EXPECT_TRUE(form.crack && form.stiffness && form.deflection);
    EXPECT_EQ(state.Ec, 31500);
    EXPECT_TRUE(test::AllFinite(state));
}

TEST(CalculateServiceability, ConversionErrorAndOverflowOfTheUnitFactor)
{
    TBeamState state = Calculated(test::WorkedExample());
    ServiceabilityForm form = Loads("200", "", "6");
    EXPECT_THROW(CalculateServiceability(state, form, form), EConvertError);
    // Ms is stored before the empty Ml text is converted, so it survives the error.
    EXPECT_EQ(state.ShortTermMoment, 200e6);
    // 1e303 is a valid double, but the factor 1e6 takes it to 1e309, beyond the largest double.
    // The overflow is raised before the store, so the earlier 200e6 remains.
    ServiceabilityForm huge = Loads("1e303", "150", "6");
    EXPECT_THROW(CalculateServiceability(state, huge, huge), EOverflow);
    EXPECT_EQ(state.ShortTermMoment, 200e6);
}

}  // namespace
}  // namespace srcbeam
