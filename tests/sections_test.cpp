// The section table against the standard's own relations, and designations
// as engineers type them.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <numbers>
#include <set>
#include <sstream>
#include <string>

#include "sections/designation.h"
#include "sections/section_inputs.h"
#include "separator_guard.h"

namespace srcbeam::sections {
namespace {

TEST(SectionTable, HoldsEverySeriesOfTheStandard)
{
    std::map<Series, int> counts;
    std::set<std::string_view> designations;
    for (const SteelSection& section : SectionTable()) {
        ++counts[section.series];
        // insert returns false in second for a designation already in the set, so a repeated row
        // fails under its own name.
        EXPECT_TRUE(designations.insert(section.designation).second) << section.designation;
    }
    EXPECT_EQ(counts[Series::HW], 29);
    EXPECT_EQ(counts[Series::HM], 15);
    EXPECT_EQ(counts[Series::HN], 59);
    EXPECT_EQ(counts[Series::HT], 27);
}

// A = 2·b·tf + (h − 2·tf)·tw + (4 − π)·r², the flanges, the web between them
// and the four root fillets; the mass is 7850 kg/m³ of it.
TEST(SectionTable, AreaAndMassFollowFromTheDimensions)
{
    for (const SteelSection& s : SectionTable()) {
        SCOPED_TRACE(std::string(s.designation));
        const double h = s.Dim(Dimension::Height);
        const double b = s.Dim(Dimension::Width);
        const double tw = s.Dim(Dimension::WebThickness);
        const double tf = s.Dim(Dimension::FlangeThickness);
        const double r = s.root_radius;
        // Each root fillet is a square of side r less a quarter circle, r² − πr²/4, and four of
        // them make (4 − π)·r². Dividing by 100 turns mm² into cm². For HN400×200×8×13 the flanges
        // give 5200 and the web 374 · 8 = 2992, so 81.92 cm² before the fillets.
        const double area = (2 * b * tf + (h - 2 * tf) * tw + (4 - std::numbers::pi) * r * r) / 100.0;
        EXPECT_LE(std::fabs(area - s.area), 0.005 * s.area);
        // One cm² over one metre is 0.0001 m³, which at 7850 kg/m³ weighs 0.785 kg. The tabulated
        // figures are rounded, hence 1 % here and 0.5 % for the area.
        EXPECT_LE(std::fabs(s.area * 0.785 - s.mass), 0.01 * s.mass);
        // The web between the flanges must have a positive height, or the area formula above would
        // subtract steel.
        EXPECT_GT(h, 2 * tf);
        EXPECT_GT(b, tw);
    }
}

// The designation is the series code and the four dimensions as tabulated,
// and the numbers are the texts: the compiled table is the data file's.
TEST(SectionTable, DesignationsSpellTheDimensions)
{
    for (const SteelSection& s : SectionTable()) {
        std::string spelled(CodeOf(s.series));
        for (std::size_t i = 0; i < DimensionCount; ++i) {
            // The first dimension follows the series code directly and the others take a × before
            // them: HN, 400, ×200, ×8, ×13. The order is height, width, web, flange.
            spelled += (i == 0 ? "" : "×") + std::string(s.texts[i]);
            // Exact equality is meant: the same decimal text converts to the same double, so a
            // difference is a wrong value and not rounding.
            EXPECT_EQ(std::stod(std::string(s.texts[i])), s.mm[i]) << s.designation;
        }
        EXPECT_EQ(s.designation, spelled);
        EXPECT_EQ(std::stod(std::string(s.mass_text)), s.mass) << s.designation;
        EXPECT_EQ(std::stod(std::string(s.area_text)), s.area) << s.designation;
    }
}

TEST(SectionTable, IsTheProjectsDataFileRowByRow)
{
    std::ifstream file(SRCBEAM_SOURCE_DIR "/sections/data/gb-t-11263-2017-h.csv");
    ASSERT_TRUE(file);
    std::string line;
    // The first line holds the column names and is read past.
    std::getline(file, line);
    std::size_t row = 0;
    while (std::getline(file, line)) {
        // Asserted before indexing, so a file with more rows than the table stops here instead of
        // reading beyond its end. The count after the loop catches the opposite, a table with more
        // rows than the file.
        ASSERT_LT(row, SectionTable().size());
        const SteelSection& s = SectionTable()[row++];
        std::string expected = std::string(CodeOf(s.series)) + "," + std::string(s.designation);
        for (const std::string_view text : s.texts) {
            expected += "," + std::string(text);
        }
        expected +=
            "," + std::string(s.root_radius_text) + "," + std::string(s.area_text) + "," + std::string(s.mass_text);
        // Compared as text, so 6.5 and 6.50 would differ. getline leaves a carriage return on the
        // line, so the data file has to end its lines with a plain newline.
        EXPECT_EQ(line, expected);
    }
    EXPECT_EQ(row, SectionTable().size());
}

// A typed text with either the section it must find or, when refused, what the message must
// suggest. Where no suggestion is listed, the message is held to nothing beyond quoting the text.
struct DesignationCase {
    std::string_view text;
    std::string_view section;  // empty when refused
    std::string_view suggests = {};
};

// Dimensions match by value, so 6.50 and 6,5 both find 6.5. A bare H leaves the series to the
// dimensions: H400×200×8×13 is found as an HN. A wrong series is refused even when another series
// has those dimensions, and that section is suggested.
TEST(Designation, AcceptsWhatEngineersTypeAndRefusesTheRest)
{
    const DesignationCase cases[] = {
        {"HN400×200×8×13", "HN400×200×8×13"},
        {"HN400x200x8x13", "HN400×200×8×13"},
        {"HN400X200X8X13", "HN400×200×8×13"},
        {"HN400*200*8*13", "HN400×200×8×13"},
        {" hn 400 × 200 × 8 × 13 ", "HN400×200×8×13"},
        {"H400×200×8×13", "HN400×200×8×13"},
        {"h600x200x11x17", "HN600×200×11×17"},
        {"HW125×125×6.5×9", "HW125×125×6.5×9"},
        {"HW125×125×6,5×9", "HW125×125×6.5×9"},
        {"HW125×125×6.50×9", "HW125×125×6.5×9"},
        {"ht95×48×3,2×4,5", "HT95×48×3.2×4.5"},
        {"HM148 X 100 X 6 X 9", "HM148×100×6×9"},
        {"HT150×75×5×7", "", "HN150×75×5×7"},
        {"HN400×200×8×12", "", "HN400×200×8×13"},
        {"HW400×200×8×13", "", "HN400×200×8×13"},
        {"HN400×200", "", "HN400×200×8×13"},
        {"HN400×200×8×13×1", "", "HN400×200×8×13"},
        {"HN400×200×8×", "", "HN400×200×8×13"},
        {"HN", "", "HN"},
        {"HX400×200×8×13", ""},
        {"400×200×8×13", ""},
        {"I400×200×8×13", ""},
        {"HN-400×200×8×13", ""},
        {"HN400×200×8×1e1", ""},
        {"", ""},
    };
    for (const DesignationCase& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        if (!c.section.empty()) {
            EXPECT_EQ(FindSection(c.text).designation, c.section);
            continue;
        }
        try {
            (void)FindSection(c.text);
            // Reached when FindSection returned instead of throwing. An exception of another type
            // passes the handler below and fails the test as well.
            ADD_FAILURE() << "accepted";
        } catch (const SectionError& error) {
            const std::string message = error.what();
            // The text must be quoted exactly as typed, not in its normalized form.
            EXPECT_NE(message.find("'" + std::string(c.text) + "'"), std::string::npos) << message;
            EXPECT_NE(message.find(c.suggests), std::string::npos) << message;
            EXPECT_NE(error.Chinese().find(c.suggests), std::string::npos) << error.Chinese();
        }
    }
}

// Case and surrounding spaces do not matter, but the code must stand alone. H is accepted in front
// of dimensions, yet it is not a series.
TEST(Designation, SeriesCodes)
{
    EXPECT_EQ(FindSeries("HN"), Series::HN);
    EXPECT_EQ(FindSeries(" hw "), Series::HW);
    EXPECT_EQ(FindSeries("H"), std::nullopt);
    EXPECT_EQ(FindSeries("HN400"), std::nullopt);
}

// The filter may match at any place in the designation, so N400 and ×8×13 are found, but the order
// counts: 200×400 is not.
TEST(Designation, FilterMatchesAsTyped)
{
    for (const std::string_view filter : {"", "HN4", "hn4", "400×200", "400x200", "400 * 200", "×8×13", "N400"}) {
        EXPECT_TRUE(DesignationMatches("HN400×200×8×13", filter)) << filter;
    }
    for (const std::string_view filter : {"HW4", "200×400", "HN400×200×8×13×", "4000"}) {
        EXPECT_FALSE(DesignationMatches("HN400×200×8×13", filter)) << filter;
    }
}

TEST(SectionInputs, WriteTheStandardsValuesWithTheSeparatorInUse)
{
    // Kept as a reference because its address is compared below; a copy would have a different
    // one.
    const SteelSection& section = FindSection("HN300×150×6.5×9");
    for (const auto& [separator, web] : {std::pair{".", "6.5"}, std::pair{",", "6,5"}}) {
        // Made inside the loop so that each pass writes the inputs under its own separator. Of the
        // four dimensions only the web, 6.5, has a fraction to show it.
        const test::SeparatorGuard guard(separator);
        InputTexts inputs;
        SetSectionInputs(inputs, section);
        EXPECT_EQ(inputs.Text(Input::SteelDepth), "300");
        EXPECT_EQ(inputs.Text(Input::FlangeWidth), "150");
        EXPECT_EQ(inputs.Text(Input::WebThickness), web);
        EXPECT_EQ(inputs.Text(Input::FlangeThickness), "9");
        EXPECT_EQ(InputSetBySection(inputs), Input::SteelDepth);
    }
    EXPECT_EQ(StandardSectionOf(300, 150, 6.5, 9), &section);
    // Web and flange thickness are swapped here, and no standard section has those dimensions in
    // that order.
    EXPECT_EQ(StandardSectionOf(300, 150, 9, 6.5), nullptr);
    InputTexts only;
    // An empty text still counts as set here, so the function reports the input's presence and not
    // whether it holds a number.
    only.Set(Input::FlangeThickness, "");
    EXPECT_EQ(InputSetBySection(only), Input::FlangeThickness);
    EXPECT_EQ(InputSetBySection(InputTexts{}), std::nullopt);
}

}  // namespace
}  // namespace srcbeam::sections
