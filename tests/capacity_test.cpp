/*
 * Runs the capacity calculation against in-memory forms and compares both the texts it publishes
 * and the state fields it writes. One form serves as input source and result sink at once, so a
 * test alters an input text, calls the calculation and then reads the result from the same object.
 * Tests of a run that ends early start from a marker state and list the changed fields, which pins
 * the order in which inputs are read and values are stored. Changing that order breaks these lists
 * even when the final capacities stay the same.
 */
#include "calc/capacity.h"

#include <gtest/gtest.h>

#include <charconv>

#include "calc/errors.h"
#include "calc/extended_decimal.h"
#include "tests/calc_fixture.h"

namespace srcbeam {
namespace {

using test::CapacityForm;
using test::ChangedFields;
using test::MarkedState;
using Fields = std::vector<std::string>;

// The fields a run fills from the input texts, including the two bar areas worked out while
// reading. Lists of expected changes add the later fields to this set.
const Fields SectionInputs = {
    "Depth",       "Width",           "TopBarArea",     "BottomBarArea",          "SteelDepth",
    "FlangeWidth", "FlangeThickness", "WebThickness",   "CompressionFlangeCover", "TensionFlangeCover",
    "TopBarCount", "BottomBarCount",  "TopBarDiameter", "BottomBarDiameter"};

// Takes the first list by value, so extending it leaves SectionInputs and the other shared lists
// as they were.
Fields Concat(Fields a, const Fields& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Field sets in declaration order, as ChangedFields lists them.
Fields Sorted(const Fields& names)
{
    // Walks the state's own field table rather than the given names, so the result has the order
    // of ChangedFields. A name that matches no field drops out, and one given twice appears once.
    Fields sorted;
    for (const BeamStateField& field : BeamStateFields()) {
        if (std::find(names.begin(), names.end(), field.name) != names.end()) {
            sorted.emplace_back(field.name);
        }
    }
    return sorted;
}

TEST(CalculateCapacity, WorkedExample)
{
    TBeamState state;
    CapacityForm form = test::WorkedExample();
    CalculateCapacity(state, form, form);
    EXPECT_EQ(form.bending, "578.234916206075");
    EXPECT_EQ(form.shear, "613.884");
    EXPECT_NEAR(state.NeutralAxisDepth, 182.255, 0.001);
    // Bar areas use 3.14 for pi: 3.14 × 2 × 12 × 12 / 4 = 226.08, and 3.14 × 4 × 20 × 20 / 4 =
    // 1256 below.
    EXPECT_EQ(state.TopBarArea, 226.08);
    EXPECT_EQ(state.BottomBarArea, 1256);
    EXPECT_EQ(state.Fa, 215);
    // The thicker of the flange (14) and the web (10) is the one stored.
    EXPECT_EQ(state.PlateThickness, 14);
    EXPECT_EQ(state.Fc, 12.5);
    EXPECT_EQ(state.Ftk, 1.75);
    // The state holds N·mm and N while the published texts are in kN·m and kN, so these differ
    // from the texts by 1e6 and 1e3.
    EXPECT_EQ(state.MomentCapacity, 578234916.2060751);
    EXPECT_EQ(state.ShearCapacity, 613884);
    EXPECT_TRUE(test::AllFinite(state));
}

TEST(CalculateCapacity, TrialDepthIsKeptOnTheNeutralAxisPath)
{
    // The trial depth does not depend on as', so a large as' shows it.
    TBeamState state;
    CapacityForm form = test::WorkedExample();
    form.texts[Input::CompressionFlangeCover] = "1000";
    CalculateCapacity(state, form, form);
    EXPECT_EQ(form.bending, NeutralAxisMessage);
    // At 475.007 the depth is still less than the cover of 1000, so the run ends with the message
    // but keeps the depth it tried.
    EXPECT_NEAR(state.NeutralAxisDepth, 475.007, 0.001);
}

TEST(CalculateCapacity, NeutralAxisExampleLeavesMomentAndShearAlone)
{
    TBeamState state = MarkedState();
    CapacityForm form = test::NeutralAxisExample();
    // A text from before the run shows that shear is neither published nor cleared when the run
    // ends with the neutral-axis message.
    form.shear = "earlier shear";
    CalculateCapacity(state, form, form);
    EXPECT_EQ(form.bending, "中和轴不通过型钢");
    EXPECT_EQ(form.shear, "earlier shear");
    EXPECT_NEAR(state.NeutralAxisDepth, 106, 1);
    // The list has no moment or shear field: both are left at their markers, while the trial depth
    // is stored.
    EXPECT_EQ(ChangedFields(MarkedState(), state),
              Sorted(Concat(SectionInputs, {"ConcreteGradeIndex", "SteelGrade", "Fc", "Ftk", "PlateThickness", "Fa",
                                            "FlangeArea", "NeutralAxisDepth"})));
}

TEST(CalculateCapacity, TrialDepthEqualToCoverTakesTheNeutralAxisPath)
{
    TBeamState state;
    CapacityForm form = test::WorkedExample();
    form.texts[Input::CompressionFlangeCover] = "1000";
    // This first run only serves to obtain the trial depth, which can then be fed back as the
    // cover.
    CalculateCapacity(state, form, form);
    std::array<char, 40> shortest{};
    // The shortest form from to_chars reads back as exactly the same double. A text rounded to
    // fewer digits could land on either side of the depth and miss the equal case.
    const auto end = std::to_chars(shortest.begin(), shortest.end(), state.NeutralAxisDepth).ptr;
    form.texts[Input::CompressionFlangeCover] = std::string(shortest.begin(), end);
    // The first run already published the same message, so without this reset the last check could
    // pass on the old text.
    form.bending.reset();
    CalculateCapacity(state, form, form);
    EXPECT_EQ(state.CompressionFlangeCover, state.NeutralAxisDepth);
    EXPECT_EQ(form.bending, NeutralAxisMessage);
}

TEST(CalculateCapacity, BarAreasFollowTheWrittenOrder)
{
    TBeamState state;
    CapacityForm form = test::WorkedExample();
    form.texts[Input::BottomBarCount] = "2";
    form.texts[Input::TopBarCount] = "2.5";
    CalculateCapacity(state, form, form);
    EXPECT_EQ(state.BottomBarArea, 628.0);
    // Floating-point products depend on the order of their factors, so the expected area
    // multiplies 3.14, the count and the diameter twice, divides by 4, and is rounded to a double
    // only at the end.
    EXPECT_EQ(state.TopBarArea, Store(((3.14_ext * 2.5_ext) * 12) * 12 / 4));
}

TEST(CalculateCapacity, NoSelectedConcreteGradeTakesTheDefaultRow)
{
    TBeamState state;
    CapacityForm form = test::WorkedExample();
    form.concrete_position = -1;
    CalculateCapacity(state, form, form);
    // The position is stored as given, even though the strengths come from the default row.
    EXPECT_EQ(state.ConcreteGradeIndex, -1);
    EXPECT_EQ(state.Fc, 10);
    EXPECT_EQ(state.Ftk, 1.5);
}

TEST(CalculateCapacity, ThickerPlateSelectsTheStrengthBand)
{
    struct Case {
        const char* grade;
        const char* tf;
        const char* tw;
        double fa;
    };
    // Each row is a plate thickness and the strength it gets. In the second row the 40 mm web
    // decides over the 14 mm flange, and the last two rows put 25 and 26 mm on different sides of
    // a band edge.
    const Case cases[] = {{"Q235", "25", "10", 200},
                          {"Q235", "14", "40", 190},
                          {"Q345", "14", "10", 315},
                          {"Q345", "14", "25", 300},
                          {"Q345", "26", "10", 290}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.grade) + " tf " + c.tf + " tw " + c.tw);
        TBeamState state;
        CapacityForm form = test::WorkedExample();
        form.steel_grade = c.grade;
        form.texts[Input::FlangeThickness] = c.tf;
        form.texts[Input::WebThickness] = c.tw;
        CalculateCapacity(state, form, form);
        EXPECT_EQ(state.Fa, c.fa);
    }
}

TEST(CalculateCapacity, UnknownSteelGradeStopsAfterTheConcreteValues)
{
    // The grade must match exactly: a small letter, a trailing blank and an empty text are all
    // refused.
    for (const char* grade : {"q235", "Q235 ", "", "Q390"}) {
        SCOPED_TRACE(grade);
        TBeamState state = MarkedState();
        CapacityForm form = test::WorkedExample();
        form.steel_grade = grade;
        try {
            CalculateCapacity(state, form, form);
            ADD_FAILURE() << "no error";
        } catch (const EConvertError& error) {
            EXPECT_EQ(error.what(), "'" + std::string(grade) + "' is not a valid steel grade");
        }
        // SteelGrade and PlateThickness are in the list, so the refused grade is stored and the
        // plate chosen before the lookup fails. Fa keeps its marker.
        EXPECT_EQ(ChangedFields(MarkedState(), state),
                  Sorted(Concat(SectionInputs, {"ConcreteGradeIndex", "SteelGrade", "Fc", "Ftk", "PlateThickness"})));
        EXPECT_FALSE(form.bending.has_value());
    }
}

TEST(CalculateCapacity, WhereAFailingRunStops)
{
    struct Case {
        const char* name;
        Input input;
        const char* text;
        bool (*is_expected_error)(const std::exception&);
        // The complete set of fields written before the error; one field more or less fails the
        // case.
        Fields changed;
    };
    const auto convert = [](const std::exception& e) { return dynamic_cast<const EConvertError*>(&e) != nullptr; };
    const auto overflow = [](const std::exception& e) { return dynamic_cast<const EOverflow*>(&e) != nullptr; };
    const auto zero = [](const std::exception& e) { return dynamic_cast<const EZeroDivide*>(&e) != nullptr; };
    // All section inputs except CompressionFlangeCover, which is therefore the last of them to be
    // read.
    const Fields before_cover = {
        "Depth",          "Width",           "TopBarArea",       "BottomBarArea",      "SteelDepth",
        "FlangeWidth",    "FlangeThickness", "WebThickness",     "TensionFlangeCover", "TopBarCount",
        "BottomBarCount", "TopBarDiameter",  "BottomBarDiameter"};
    // The lists trace the reading order. A bad bottom count comes after TopBarArea is stored, so
    // the top row is finished before the bottom row is begun. With zero width the inputs,
    // strengths and flange area are all stored before the division fails.
    const Case cases[] = {
        {"empty depth", Input::Depth, "", convert, {}},
        {"depth too large for a double", Input::Depth, "1E500", overflow, {}},
        {"bad top diameter", Input::TopBarDiameter, "12mm", convert, {"Depth", "Width", "TopBarCount"}},
        {"bad bottom count",
         Input::BottomBarCount,
         "x",
         convert,
         {"Depth", "Width", "TopBarCount", "TopBarDiameter", "TopBarArea"}},
        {"bad compression cover", Input::CompressionFlangeCover, "1,5", convert, before_cover},
        {"zero width", Input::Width, "0", zero,
         Concat(SectionInputs,
                {"ConcreteGradeIndex", "SteelGrade", "Fc", "Ftk", "PlateThickness", "Fa", "FlangeArea"})},
        {"flange area overflows", Input::FlangeWidth, "1e300", overflow,
         Concat(SectionInputs, {"ConcreteGradeIndex", "SteelGrade", "Fc", "Ftk", "PlateThickness", "Fa"})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TBeamState state = MarkedState();
        CapacityForm form = test::WorkedExample();
        form.texts[c.input] = c.text;
        // The wide flange alone still fits a double. With a thickness of 1e10 the area becomes
        // 1e310, beyond the largest double of about 1.8e308.
        if (c.input == Input::FlangeWidth) {
            form.texts[Input::FlangeThickness] = "1e10";
        }
        form.bending = "old bending";
        form.shear = "old shear";
        try {
            CalculateCapacity(state, form, form);
            ADD_FAILURE() << "no error";
        } catch (const std::exception& error) {
            EXPECT_TRUE(c.is_expected_error(error)) << error.what();
        }
        EXPECT_EQ(ChangedFields(MarkedState(), state), Sorted(c.changed));
        // A failing run publishes nothing, so the texts of an earlier run stay in place.
        EXPECT_EQ(form.bending, "old bending");
        EXPECT_EQ(form.shear, "old shear");
    }
}

TEST(CalculateCapacity, ZeroOverZeroIsAnInvalidOperation)
{
    // b = 0 with nothing in tension: the trial depth is 0 / 0.
    TBeamState state;
    CapacityForm form = test::WorkedExample();
    form.texts[Input::Width] = "0";
    form.texts[Input::TopBarCount] = "0";
    form.texts[Input::BottomBarCount] = "0";
    form.texts[Input::FlangeWidth] = "0";
    form.texts[Input::WebThickness] = "0";
    EXPECT_THROW(CalculateCapacity(state, form, form), EInvalidOp);
}

TEST(CalculateCapacity, SameInputsGiveTheSameTextsWhateverCameBefore)
{
    // The state is used again after a failed run and must give the same results as a new one, so
    // no leftover value may enter the calculation.
    TBeamState state = MarkedState();
    CapacityForm failing = test::WorkedExample();
    failing.texts[Input::Width] = "0";
    EXPECT_THROW(CalculateCapacity(state, failing, failing), EZeroDivide);
    CapacityForm form = test::WorkedExample();
    form.steel_grade = "Q345";
    CalculateCapacity(state, form, form);
    TBeamState fresh;
    CapacityForm again = test::WorkedExample();
    again.steel_grade = "Q345";
    CalculateCapacity(fresh, again, again);
    EXPECT_EQ(form.bending, again.bending);
    EXPECT_EQ(form.shear, again.shear);
    EXPECT_EQ(state.MomentCapacity, fresh.MomentCapacity);
    EXPECT_EQ(state.ShearCapacity, fresh.ShearCapacity);
}

}  // namespace
}  // namespace srcbeam
