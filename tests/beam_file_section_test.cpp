// The "section" key of a beam file: kept through reading and writing as
// typed, and put into hs, bs, tw and tf where the windows open the file.

#include <gtest/gtest.h>

#include "beamfile/beam_file.h"
#include "beamfile/section_key.h"
#include "tests/separator_guard.h"

namespace srcbeam::beamfile {
namespace {

// The inputs text is pasted between the braces of "inputs" as it stands, so callers pass JSON
// members with their own quotes and commas, and the separator lands unescaped inside its quotes.
std::string FileWith(const std::string& inputs, const std::string& separator = ".")
{
    return R"({"format": "srcbeam-beam", "version": 1, "decimal-separator": ")" + separator + R"(", "inputs": {)" +
           inputs + "}}";
}

TEST(BeamFileSection, RoundTripsAsTypedAndIsNoNumber)
{
    BeamFile file = ParseBeamFile(FileWith(R"("h": "600", "section": "hw125 x 125 x 6.5 x 9")"), "a.srcbeam");
    ASSERT_EQ(file.section, "hw125 x 125 x 6.5 x 9");
    EXPECT_EQ(ParseBeamFile(SerializeBeamFile(file), "b.srcbeam").section, file.section);
    // A designation is a name: the separator exchange leaves it alone.
    ConvertToSeparator(file, ",");
    EXPECT_EQ(file.section, "hw125 x 125 x 6.5 x 9");
    EXPECT_EQ(file.inputs.Text(Input::Depth), "600");
}

TEST(BeamFileSection, OpensAsTheFourFieldsInTheSeparatorInUse)
{
    const test::SeparatorGuard comma(",");
    // Empty texts for hs and tw do not clash with the section and are filled from it, whereas a
    // real "200" for bs is refused in the next test.
    BeamFile file = ParseBeamFile(FileWith(R"("section": "HW125×125×6.5×9", "hs": "", "tw": "")"), "a.srcbeam");
    ConvertToSeparator(file, ",");
    // The exchange leaves the section's own "6.5" alone, so the comma in the expected "6,5" is put
    // there by this step.
    ExpandSection(file, "a.srcbeam");
    EXPECT_EQ(file.inputs.Text(Input::SteelDepth), "125");
    EXPECT_EQ(file.inputs.Text(Input::FlangeWidth), "125");
    EXPECT_EQ(file.inputs.Text(Input::WebThickness), "6,5");
    EXPECT_EQ(file.inputs.Text(Input::FlangeThickness), "9");
}

TEST(BeamFileSection, RefusesAnUnknownSectionOrOneWithItsDimensions)
{
    // The first designation differs from the suggested one only in its last number, 12 against 13.
    // The second is a known section, refused because bs is given as well, even though its 200
    // agrees with the section.
    const std::pair<std::string, std::string> cases[] = {
        {R"("section": "HN400×200×8×12")", "nearest: HN400×200×8×13"},
        {R"("section": "HN400×200×8×13", "bs": "200")", "'section' and 'bs'"},
    };
    for (const auto& [inputs, message] : cases) {
        BeamFile file = ParseBeamFile(FileWith(inputs), "a.srcbeam");
        try {
            ExpandSection(file, "a.srcbeam");
            // Reached only if nothing was thrown; it records the failure and lets the remaining
            // case run.
            ADD_FAILURE() << inputs;
        } catch (const BeamFileError& error) {
            EXPECT_TRUE(std::string(error.what()).starts_with("a.srcbeam: ")) << error.what();
            EXPECT_NE(std::string(error.what()).find(message), std::string::npos) << error.what();
        }
    }
}

}  // namespace
}  // namespace srcbeam::beamfile
