// The sheet lays out what the method defines: no value of the method, its
// materials or its limits may be typed into the sheet's sources, in code or in
// a text. The values come from the definitions themselves (the numbers each
// formula prints, the constants and the tables), so a constant added to the
// method is looked for without touching this test.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "calc/capacity_formulas.h"
#include "calc/design_checks.h"
#include "calc/materials.h"
#include "calc/serviceability_formulas.h"

namespace srcbeam {
namespace {

// Integers up to 12 are layout's own (a column count, a margin in points,
// a font size), and formulas use them as plain arithmetic (/ 2, / 12).
constexpr double SmallestChecked = 12.5;

// Sizes of the layout in code (mm, pt, dpi, a share of the text height) that
// happen to equal a value of the method. In a text they are still found.
const std::set<double> LayoutSizes{0.25, 0.3, 0.4, 0.5, 0.7, 1.5, 2.5, 16, 20, 40, 48, 250, 300};

// A text the sheet prints has words of its own; markup and style strings are
// plain ASCII.
bool IsPrintedText(std::string_view literal)
{
    return std::any_of(literal.begin(), literal.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

bool IsNumberStart(const std::string& text, std::size_t i)
{
    if (std::isdigit(static_cast<unsigned char>(text[i])) == 0) {
        return false;
    }
    if (i == 0) {
        return true;
    }
    const auto before = static_cast<unsigned char>(text[i - 1]);
    return std::isalnum(before) == 0 && before != '_' && before != '.' && before != '#';
}

// Each decimal number in the text: "0.08 × fc" gives 0.08.
void CollectNumbers(const std::string& text, std::vector<std::pair<double, std::string>>& out)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!IsNumberStart(text, i)) {
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && (std::isdigit(static_cast<unsigned char>(text[end])) != 0 ||
                                     (text[end] == '.' && end + 1 < text.size() &&
                                      std::isdigit(static_cast<unsigned char>(text[end + 1])) != 0))) {
            ++end;
        }
        const std::string token = text.substr(i, end - i);
        out.emplace_back(std::stod(token), token);
        i = end;
    }
}

// The method's values, from its definitions and tables.
std::set<double> MethodValues()
{
    std::vector<std::pair<double, std::string>> numbers;
    const auto symbols = [&](const auto&... steps) {
        (CollectNumbers(formula::Defined(steps), numbers), ...);
        (CollectNumbers(std::string(steps.caption), numbers), ...);
    };
    using namespace method;
    symbols(TopBarArea, BottomBarArea, PlateThickness, FlangeArea, TrialDepth, Depth, RelativeDepth, MomentCapacity,
            ShearCapacity, ShortTermMoment, LongTermMoment, Span, CrackingMoment, Psi, WebRatio, SteelStress,
            BarPerimeter, EquivalentDiameter, EffectiveRatio, CrackWidth, CompressionRatio, TensionRatio,
            ConcreteInertia, WebHeight, SteelInertia, Theta, ShortTermStiffness, LongTermStiffness, Deflection);
    std::set<double> values;
    for (const auto& [value, token] : numbers) {
        values.insert(value);
    }
    for (const formula::Constant& constant :
         {pi, fy, edge, Es, Ea, kr, cover_c, crack_cover, psi_lowest, psi_highest, mega, kilo}) {
        values.insert(constant.value.ToDouble());
    }
    for (const Ext value :
         {RebarStrength, RebarEdgeDistance, CircleRatio, RebarModulus, SteelModulus, RebarStiffnessFactor}) {
        values.insert(value.ToDouble());
    }
    for (const ConcreteGrade& grade : ConcreteGrades) {
        values.insert({grade.fc, grade.ftk, grade.ec});
    }
    for (const auto& bands : SteelStrengthBands) {
        for (const SteelStrengthBand& band : bands) {
            values.insert({band.limit, band.fa});
        }
    }
    for (const std::string_view name : {"一", "二a", "二b", "三a", "三b"}) {
        values.insert(CrackWidthLimit(*ParseEnvironment(name)));
    }
    for (const DeflectionBand& band : DeflectionBands) {
        values.insert({band.span_limit, band.span_limit / 1000, static_cast<double>(band.divisor)});
    }
    std::erase_if(values, [](double v) { return v < SmallestChecked && v == static_cast<int>(v); });
    values.erase(0.0);
    return values;
}

// The source without its comments; string literals stay, since a value typed
// into a text is typed into the sheet all the same.
std::string WithoutComments(const std::string& source)
{
    std::string out;
    bool inString = false;
    char quote = 0;
    for (std::size_t i = 0; i < source.size(); ++i) {
        const char c = source[i];
        if (inString) {
            out += c;
            if (c == '\\' && i + 1 < source.size()) {
                out += source[++i];
            } else if (c == quote) {
                inString = false;
            }
        } else if (c == '"' || c == '\'') {
            inString = true;
            quote = c;
            out += c;
        } else if (source.compare(i, 2, "//") == 0) {
            i = source.find('\n', i);
            if (i == std::string::npos) {
                break;
            }
            out += '\n';
        } else if (source.compare(i, 2, "/*") == 0) {
            const std::size_t end = source.find("*/", i);
            // Lines stay where they were, for the line numbers of a finding.
            out.append(static_cast<std::size_t>(std::count(source.begin() + static_cast<std::ptrdiff_t>(i),
                                                           source.begin() + static_cast<std::ptrdiff_t>(end), '\n')),
                       '\n');
            i = end + 1;
        } else {
            out += c;
        }
    }
    return out;
}

// A line cut into its code and its string literals, each literal whole with
// its quotes; a literal continued on the next line is not met in the sheet.
std::vector<std::pair<std::string, bool>> CodeAndLiterals(const std::string& line)
{
    std::vector<std::pair<std::string, bool>> parts{{"", false}};
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] != '"') {
            parts.back().first += line[i];
            continue;
        }
        std::string literal = "\"";
        for (++i; i < line.size() && line[i] != '"'; ++i) {
            literal += line[i];
            if (line[i] == '\\' && i + 1 < line.size()) {
                literal += line[++i];
            }
        }
        parts.emplace_back(literal + "\"", true);
        parts.emplace_back("", false);
    }
    return parts;
}

TEST(SheetSources, HoldNoValueOfTheMethod)
{
    const std::set<double> method = MethodValues();
    // The definitions' own numbers are found, or the test would look for nothing.
    ASSERT_TRUE(method.contains(0.08));
    ASSERT_TRUE(method.contains(35.0));
    ASSERT_TRUE(method.contains(250.0));

    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(SRCBEAM_SHEET_SOURCES)) {
        const auto extension = entry.path().extension();
        if (extension != ".cpp" && extension != ".h") {
            continue;
        }
        ++files;
        std::ifstream in(entry.path());
        std::stringstream source;
        source << in.rdbuf();
        std::istringstream lines(WithoutComments(source.str()));
        std::string line;
        for (int number = 1; std::getline(lines, line); ++number) {
            for (const auto& [part, literal] : CodeAndLiterals(line)) {
                std::vector<std::pair<double, std::string>> numbers;
                CollectNumbers(part, numbers);
                for (const auto& [value, token] : numbers) {
                    const bool layout = !(literal && IsPrintedText(part)) && LayoutSizes.contains(value);
                    EXPECT_FALSE(method.contains(value) && !layout)
                        << entry.path().filename().string() << ":" << number << ": " << token << " in " << line;
                }
            }
        }
    }
    EXPECT_GT(files, 0U);
}

}  // namespace
}  // namespace srcbeam
