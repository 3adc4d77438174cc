#include "sheet/sheet_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

#include "calc/capacity.h"
#include "sheet/sheet_html.h"
#include "tests/calc_fixture.h"

namespace srcbeam::sheet {
namespace {

// Evaluates a substituted formula as the sheet writes it: numbers (with
// ×10ⁿ bound to them), + − × / and brackets, in the usual precedence.
class Evaluator {
public:
    explicit Evaluator(std::string_view text) : text_(text) {}

    double Evaluate()
    {
        const double value = Sum();
        Blanks();
        if (pos_ != text_.size()) {
            throw std::runtime_error("unexpected '" + std::string(text_.substr(pos_)) + "'");
        }
        return value;
    }

private:
    void Blanks()
    {
        while (pos_ < text_.size() && text_[pos_] == ' ') {
            ++pos_;
        }
    }

    bool Take(std::string_view token)
    {
        Blanks();
        if (text_.substr(pos_).starts_with(token)) {
            pos_ += token.size();
            return true;
        }
        return false;
    }

    double Sum()
    {
        double value = Product();
        for (;;) {
            if (Take("+")) {
                value += Product();
            } else if (Take("−")) {
                value -= Product();
            } else {
                return value;
            }
        }
    }

    double Product()
    {
        double value = Factor();
        for (;;) {
            if (Take("×")) {
                value *= Factor();
            } else if (Take("/")) {
                value /= Factor();
            } else {
                return value;
            }
        }
    }

    double Factor()
    {
        if (Take("(")) {
            const double value = Sum();
            if (!Take(")")) {
                throw std::runtime_error("missing )");
            }
            return value;
        }
        if (Take("−") || Take("-")) {
            return -Factor();
        }
        return Number();
    }

    double Number()
    {
        Blanks();
        const std::size_t start = pos_;
        while (pos_ < text_.size() && (std::isdigit(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '.')) {
            ++pos_;
        }
        if (start == pos_) {
            throw std::runtime_error("number expected at '" + std::string(text_.substr(pos_)) + "'");
        }
        double value = std::stod(std::string(text_.substr(start, pos_ - start)));
        // ×10ⁿ written without blanks belongs to the number.
        if (text_.substr(pos_).starts_with("×10") && StartsWithSuperscript(pos_ + std::string_view("×10").size())) {
            pos_ += std::string_view("×10").size();
            value *= std::pow(10.0, Superscript());
        }
        return value;
    }

    static constexpr std::array<std::string_view, 10> digits = {"⁰", "¹", "²", "³", "⁴", "⁵", "⁶", "⁷", "⁸", "⁹"};

    [[nodiscard]] bool StartsWithSuperscript(std::size_t at) const
    {
        const std::string_view rest = text_.substr(std::min(at, text_.size()));
        return rest.starts_with("⁻") ||
               std::any_of(digits.begin(), digits.end(), [rest](std::string_view d) { return rest.starts_with(d); });
    }

    int Superscript()
    {
        int sign = 1;
        if (text_.substr(pos_).starts_with("⁻")) {
            sign = -1;
            pos_ += std::string_view("⁻").size();
        }
        int exponent = 0;
        for (bool more = true; more;) {
            more = false;
            for (std::size_t d = 0; d < digits.size(); ++d) {
                if (text_.substr(pos_).starts_with(digits[d])) {
                    exponent = exponent * 10 + static_cast<int>(d);
                    pos_ += digits[d].size();
                    more = true;
                }
            }
        }
        return sign * exponent;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
};

struct Example {
    BeamRecord record;
    SheetDocument document;
};

InputTexts WorkedExampleInputs()
{
    return test::WorkedExampleTexts(true);
}

// The neutral-axis example: the compression zone ends above the steel.
InputTexts NeutralAxisInputs()
{
    InputTexts inputs = WorkedExampleInputs();
    inputs.Set(Input::ConcreteGrade, "C35");
    inputs.Set(Input::SteelDepth, "200");
    inputs.Set(Input::FlangeWidth, "100");
    inputs.Set(Input::FlangeThickness, "8");
    inputs.Set(Input::WebThickness, "6");
    inputs.Set(Input::TensionFlangeCover, "300");
    inputs.Set(Input::CompressionFlangeCover, "300");
    inputs.Set(Input::BottomBarCount, "2");
    return inputs;
}

std::unique_ptr<Example> Sheet(const InputTexts& inputs, CheckSettings checks = {})
{
    auto example = std::make_unique<Example>();
    BeamCase beam;
    beam.inputs = inputs;
    example->record = RunCase(beam);
    example->record.settings = checks;
    example->record.beam.title[static_cast<std::size_t>(TitleField::Project)] = "<script>alert('x')</script> & 工程";
    example->document = BuildSheet(SourceOf(example->record));
    return example;
}

std::vector<Step> AllSteps(const SheetDocument& document)
{
    std::vector<Step> all;
    for (const Section& section : document.sections) {
        for (const Block& block : section.blocks) {
            if (const auto* steps = std::get_if<Steps>(&block)) {
                all.insert(all.end(), steps->steps.begin(), steps->steps.end());
            }
        }
    }
    return all;
}

std::string AllText(const SheetDocument& document)
{
    return RenderHtml(document, "");
}

const Step* FindStep(const std::vector<Step>& steps, std::string_view symbol, std::string_view unit)
{
    for (const Step& step : steps) {
        if (step.symbol == symbol && step.unit == unit) {
            return &step;
        }
    }
    return nullptr;
}

TEST(SheetModel, ResultsAreTheWindowTextsExactly)
{
    const auto example = Sheet(WorkedExampleInputs());
    const std::vector<Step> steps = AllSteps(example->document);
    const std::vector<std::tuple<std::string, std::string, std::string>> results = {
        {"Mu", "kN.m", "578.234916206075"},  {"Vu", "kN", "613.884"},         {"wmax", "mm", "0.0872517147907575"},
        {"Bl", "N.mm2", "71664167517114.7"}, {"f", "mm", "7.83655234487835"},
    };
    for (const auto& [symbol, unit, text] : results) {
        const Step* step = FindStep(steps, symbol, unit);
        ASSERT_NE(step, nullptr) << symbol;
        EXPECT_EQ(step->result, text);
    }
    const Step* trial = FindStep(steps, "x", "mm");
    ASSERT_NE(trial, nullptr);
    EXPECT_EQ(trial->caption, "受压区高度（试算）");
    EXPECT_EQ(trial->result, "475");
}

// Every substituted formula, evaluated from the rounded numbers it shows,
// lands on the stored value within what four significant digits allow: a
// formula written differently from the calculation would miss it by far.
TEST(SheetModel, SubstitutedNumbersReproduceTheStoredValues)
{
    for (const InputTexts& inputs : {WorkedExampleInputs(), NeutralAxisInputs()}) {
        const auto example = Sheet(inputs);
        int checked = 0;
        for (const Step& step : AllSteps(example->document)) {
            if (step.substituted.empty()) {
                continue;
            }
            double value = Evaluator(step.substituted).Evaluate();
            if (step.symbol == "ψ") {
                value = std::clamp(value, 0.4, 1.0);
            }
            EXPECT_NEAR(value, step.stored, std::fabs(step.stored) * 2e-3) << step.symbol << " = " << step.substituted;
            ++checked;
        }
        EXPECT_GT(checked, 10);
    }
}

TEST(SheetModel, NeutralAxisPathShowsTheTrialDepthAndTheMessage)
{
    const auto example = Sheet(NeutralAxisInputs());
    const std::string text = AllText(example->document);
    EXPECT_NE(text.find(std::string(NeutralAxisMessage)), std::string::npos);
    const std::vector<Step> steps = AllSteps(example->document);
    EXPECT_EQ(FindStep(steps, "Mu", "kN.m"), nullptr);
    const Step* trial = FindStep(steps, "x", "mm");
    ASSERT_NE(trial, nullptr);
    EXPECT_EQ(trial->caption, "受压区高度（试算）");
    // The serviceability run still works on the section.
    EXPECT_NE(FindStep(steps, "f", "mm"), nullptr);
}

std::vector<std::string> Stops(const SheetDocument& document)
{
    std::vector<std::string> stops;
    for (const Section& section : document.sections) {
        for (const Block& block : section.blocks) {
            if (const auto* stop = std::get_if<Stop>(&block)) {
                stops.push_back(stop->text);
            }
        }
    }
    return stops;
}

TEST(SheetModel, FailedRunsShowWhereTheyStopped)
{
    InputTexts badText = WorkedExampleInputs();
    badText.Set(Input::SteelDepth, "4OO");
    const auto conversion = Sheet(badText);
    EXPECT_EQ(Stops(conversion->document),
              std::vector<std::string>{"读入型钢高度 hs 时计算中止：'4OO' is not a valid floating point value."});
    EXPECT_NE(AllText(conversion->document).find("“4OO”（无法读入）"), std::string::npos);
    EXPECT_EQ(FindStep(AllSteps(conversion->document), "fc", "N/mm²"), nullptr);

    InputTexts noWidth = WorkedExampleInputs();
    noWidth.Set(Input::Width, "0");
    const auto zeroWidth = Sheet(noWidth);
    EXPECT_EQ(
        Stops(zeroWidth->document),
        std::vector<std::string>{"计算在求受压区高度 x 或受弯承载力 Mu 时中止：Floating point division by zero."});
    EXPECT_NE(FindStep(AllSteps(zeroWidth->document), "Aaf", "mm²"), nullptr);

    InputTexts noBottomBars = WorkedExampleInputs();
    noBottomBars.Set(Input::BottomBarCount, "0");
    const auto noBars = Sheet(noBottomBars);
    EXPECT_EQ(Stops(noBars->document),
              std::vector<std::string>{"计算在求长期刚度的步骤中中止：Floating point division by zero."});
    EXPECT_NE(FindStep(AllSteps(noBars->document), "wmax", "mm"), nullptr);
    EXPECT_EQ(FindStep(AllSteps(noBars->document), "Bl", "N.mm2"), nullptr);
}

TEST(SheetModel, ChecksEndInTheConclusion)
{
    CheckSettings checks;
    checks.design_moment = 500;
    checks.design_shear = 700;
    const auto example = Sheet(WorkedExampleInputs(), checks);
    EXPECT_EQ(example->document.conclusion, "结论：受剪承载力不满足要求。");
    const std::string text = AllText(example->document);
    EXPECT_NE(text.find("0.865"), std::string::npos);
    EXPECT_NE(text.find("1.140"), std::string::npos);
    EXPECT_NE(text.find("f_lim = l0 / 200 = 6000 / 200 = 30 mm"), std::string::npos);
}

TEST(SheetHtml, UserTextIsEscaped)
{
    const auto example = Sheet(WorkedExampleInputs());
    const std::string html = AllText(example->document);
    EXPECT_EQ(html.find("<script>"), std::string::npos);
    EXPECT_NE(html.find("&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt; &amp; 工程"), std::string::npos);
}

TEST(SheetModel, RoundedShowsFourSignificantDigits)
{
    const std::vector<std::pair<double, std::string>> cases = {
        {600, "600"},
        {226.08, "226.1"},
        {0.0872517, "0.08725"},
        {28000, "28000"},
        {578234916.2, "5.782×10⁸"},
        {7.1664e13, "7.166×10¹³"},
        {0.000123456, "1.235×10⁻⁴"},
        {-12.346, "-12.35"},
        {9.99996e8, "1×10⁹"},
        {0, "0"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(Rounded(value), text) << value;
    }
}

}  // namespace
}  // namespace srcbeam::sheet
