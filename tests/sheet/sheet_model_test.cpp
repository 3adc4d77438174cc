/*
 * Builds calculation sheets from beam cases that have really been run and checks what a reader
 * would see on them. Sheet() runs a case, attaches the check settings and a title, and builds the
 * document; helpers then flatten that document into steps, stops or plain text to search.
 * Evaluator goes the other way and computes a printed formula again, so that the sheet's
 * arithmetic can be compared with the stored values. The closing tests pin the rounding and unit
 * helpers with literal cases.
 */
#include "sheet/sheet_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

#include "calc/capacity.h"
#include "sheet/sheet_document.h"
#include "sheet/sheet_html.h"
#include "tests/calc_fixture.h"
#include "tests/separator_guard.h"

namespace srcbeam::sheet {
namespace {

// Evaluates a substituted formula as the sheet writes it: numbers (with
// ×10ⁿ bound to them), + − × / and brackets, in the usual precedence.
class Evaluator {
public:
    // The text is viewed, not copied, so the string must outlive the evaluator.
    explicit Evaluator(std::string_view text) : text_(text) {}

    // Parsing descends from Sum to Product to Factor to Number, each level binding tighter than
    // the one before. Text left over at the end throws, so a formula that is understood just in
    // part cannot pass with the value of its first half. An evaluator is good for one call, since
    // pos_ is not reset.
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

    // Consumes the token if it comes next after blanks. On a mismatch the blanks stay consumed but
    // nothing else does, so callers can try one token after another. Tokens are strings because
    // signs such as × and − take several bytes in UTF-8.
    bool Take(std::string_view token)
    {
        Blanks();
        if (text_.substr(pos_).starts_with(token)) {
            pos_ += token.size();
            return true;
        }
        return false;
    }

    // Works from left to right, so 10 − 4 − 3 gives 3. The operator is the typographic minus; an
    // ASCII hyphen is accepted in Factor as a sign, but between two terms it ends the sum and is
    // reported as unexpected text.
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

    // Also works from left to right: 6 / 2 × 3 gives 9. A divisor made of several factors
    // therefore has to stand in brackets on the sheet, or the result will miss the stored value.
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

    // A sign applies to the factor right after it, so −2 × 3 is (−2) × 3 and a bracketed negative
    // operand such as (−2.5) is read through Sum and back here.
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

    // The power of ten has to be taken here and not in Product: 1 / 4.442×10⁷ would otherwise be
    // read as (1 / 4.442) × 10⁷. The decimal sign must be a point, so sheets written with a comma
    // cannot be evaluated.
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

    // The index is the digit's value. The strings differ in length, as ¹, ² and ³ take two bytes
    // in UTF-8 and the others three, so the position must advance by the size of the string
    // matched.
    static constexpr std::array<std::string_view, 10> digits = {"⁰", "¹", "²", "³", "⁴", "⁵", "⁶", "⁷", "⁸", "⁹"};

    [[nodiscard]] bool StartsWithSuperscript(std::size_t at) const
    {
        // substr throws when the start lies past the end; the limit turns that case into an empty
        // view that matches nothing.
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
        // Reads digits until a whole pass over the table finds none. One pass may take several:
        // for ¹³ it matches 1, then 3, giving 1 × 10 + 3 = 13, while ³¹ needs a second pass.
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
    // Byte offset of the next unread character; it just moves forward, as the grammar needs no
    // backtracking.
    std::size_t pos_ = 0;
};

// Keeps the record beside the sheet built from it, so that a test can render from either and
// compare the two.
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
    // Inputs not set below keep the worked example's texts, the loads among them, so the
    // serviceability part has something to work on.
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
    // The settings are attached after the run, so they reach the sheet without influencing the
    // calculated values. They must be in place before BuildSheet reads the record.
    example->record.settings = checks;
    // The markup, quotes and ampersand are bait for UserTextIsEscaped; the other tests carry the
    // same title along.
    example->record.beam.title[static_cast<std::size_t>(TitleField::Project)] = "<script>alert('x')</script> & 工程";
    example->document = BuildSheet(SourceOf(example->record));
    return example;
}

// Copies the steps of all sections into one list, in document order. The copies make the list
// independent of the document, but pointers from FindStep then point into this list.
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

// Every text of the model, one per line, as the writers get it.
std::string AllText(const SheetDocument& document)
{
    std::string text = document.title + "\n" + document.header + "\n";
    // Cells are put on lines of their own, so a search cannot match across two neighbouring cells.
    const auto table = [&](const Table& t) {
        for (const auto& row : t.rows) {
            for (const std::string& cell : row) {
                text += cell + "\n";
            }
        }
    };
    table(document.titleBlock);
    for (const Section& section : document.sections) {
        text += section.heading + "\n";
        for (const Block& block : section.blocks) {
            if (const auto* paragraph = std::get_if<Paragraph>(&block)) {
                text += paragraph->text + "\n";
            } else if (const auto* stop = std::get_if<Stop>(&block)) {
                text += stop->text + "\n";
            } else if (const auto* t = std::get_if<Table>(&block)) {
                // The header is wrapped as a one-row table, so that the same lambda writes it as
                // it writes the rows.
                table(Table{{}, {t->header}});
                table(*t);
            } else if (const auto* steps = std::get_if<Steps>(&block)) {
                for (const Step& s : steps->steps) {
                    // The parts are joined as an equation, so a search can cover symbol, formula,
                    // numbers and result in one string. Empty parts still leave their separators
                    // behind.
                    text += s.caption + "\n" + s.symbol + " = " + s.formula + " = " + s.substituted + " = " + s.result +
                            " " + s.unit + " " + s.converted + "\n";
                }
            }
        }
    }
    return text;
}

// Returns the first match in document order, or null. The pointer refers into the caller's vector,
// so a test that goes on to read the step must keep that vector in a variable; a temporary serves
// for a comparison with null at most.
const Step* FindStep(const std::vector<Step>& steps, std::string_view symbol, std::string_view unit)
{
    for (const Step& step : steps) {
        if (step.symbol == symbol && step.unit == unit) {
            return &step;
        }
    }
    return nullptr;
}

std::size_t Occurrences(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    // Advancing by one character counts overlapping matches too: "aa" occurs twice in "aaa". The
    // tests that expect exactly one match are stricter for it.
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

// The pointer refers into the section and is valid as long as the document lives; null means that
// the section has no table.
const Table* FirstTable(const Section& section)
{
    for (const Block& block : section.blocks) {
        if (const auto* table = std::get_if<Table>(&block)) {
            return table;
        }
    }
    return nullptr;
}

// The summary holds the windows' texts, once on the whole sheet; the steps
// that end in them round like every other step.
TEST(SheetModel, ResultsAreTheWindowTextsOnceInTheSummary)
{
    const auto example = Sheet(WorkedExampleInputs());
    const Table* summary = FirstTable(example->document.sections.front());
    ASSERT_NE(summary, nullptr);
    const std::vector<std::vector<std::string>> rows = {
        {"受弯承载力", "Mu", "578.234916206075", "kN·m"},     {"受剪承载力", "Vu", "613.884", "kN"},
        {"最大裂缝宽度", "wmax", "0.0872517147907575", "mm"}, {"长期刚度", "Bl", "71664167517114.7", "N·mm²"},
        {"跨中挠度", "f", "7.83655234487835", "mm"},
    };
    // Whole rows are compared, so their order, names and units are fixed along with the values.
    EXPECT_EQ(summary->rows, rows);
    const std::string text = AllText(example->document);
    for (const auto& row : rows) {
        // A step that printed the full value would raise the count to two. The shear step shows
        // 613.9 kN, which does not contain 613.884.
        EXPECT_EQ(Occurrences(text, row[2]), 1U) << row[2];
    }
    const std::vector<Step> steps = AllSteps(example->document);
    const std::vector<std::tuple<std::string, std::string, std::string, std::string>> results = {
        {"Mu", "N·mm", "5.782×10⁸", "578.2 kN·m"},
        {"Vu", "N", "6.139×10⁵", "613.9 kN"},
        {"wmax", "mm", "0.08725", ""},
        {"Bl", "N·mm²", "7.166×10¹³", ""},
        {"f", "mm", "7.837", ""},
    };
    // The unit picks the step in calculation units, and the converted text is empty for results
    // that need no second unit.
    for (const auto& [symbol, unit, result, converted] : results) {
        const Step* step = FindStep(steps, symbol, unit);
        ASSERT_NE(step, nullptr) << symbol;
        EXPECT_EQ(step->result, result);
        EXPECT_EQ(step->converted, converted);
    }
    const Step* trial = FindStep(steps, "x", "mm");
    ASSERT_NE(trial, nullptr);
    EXPECT_EQ(trial->caption, "受压区高度（试算）");
    // The trailing zero shows that the stored depth is not exactly 475: an exact value prints
    // without it, as 600 does in RoundedShowsFourSignificantDigits.
    EXPECT_EQ(trial->result, "475.0");
}

// Whether the line holds a number with a decimal point: a run of digits and
// points that is digits, one point, digits. The points of a table number
// such as 3.4.5 do not count. (No std::regex: it draws false uninitialised
// warnings under the sanitizers.)
bool HasDecimalPoint(std::string_view line)
{
    const auto isNumberChar = [](char c) { return c == '.' || (c >= '0' && c <= '9'); };
    std::size_t at = 0;
    while (at < line.size()) {
        if (!isNumberChar(line[at])) {
            ++at;
            continue;
        }
        std::size_t end = at;
        while (end < line.size() && isNumberChar(line[end])) {
            ++end;
        }
        const std::string_view run = line.substr(at, end - at);
        const auto point = run.find('.');
        // The point needs a digit on both sides, so the full stop after "30." does not count. A
        // second point rules out the whole run.
        if (point != std::string_view::npos && point > 0 && point + 1 < run.size() &&
            run.find('.', point + 1) == std::string_view::npos) {
            return true;
        }
        // Continuing behind the run keeps the tail of 3.4.5 from being tested again as the number
        // 4.5.
        at = end;
    }
    return false;
}

// One spelling of every unit and one decimal separator on the whole sheet,
// the constants of the formulas included.
TEST(SheetModel, OneSpellingOfUnitsAndSeparators)
{
    const auto example = Sheet(WorkedExampleInputs());
    const std::string text = AllText(example->document);
    for (const std::string wrong : {"kN.m", "N.mm", "mm2", "mm4", "Mu / 10"}) {
        EXPECT_EQ(text.find(wrong), std::string::npos) << wrong;
    }
    for (const std::string right : {"kN·m", "N·mm²", "mm⁴", "mm²"}) {
        EXPECT_NE(text.find(right), std::string::npos) << right;
    }
    // The guard has to exist before the second sheet is built, since the separator is applied
    // while its texts are written. The first sheet was finished under the previous separator,
    // which returns when the test ends.
    const test::SeparatorGuard comma(",");
    const auto commaSheet = Sheet(WorkedExampleInputs());
    std::vector<std::string> lines;
    for (const Section& section : commaSheet->document.sections) {
        for (const Block& block : section.blocks) {
            if (const auto* paragraph = std::get_if<Paragraph>(&block)) {
                lines.push_back(paragraph->text);
            } else if (const auto* steps = std::get_if<Steps>(&block)) {
                for (const Step& step : steps->steps) {
                    lines.insert(lines.end(), {step.caption, step.formula, step.substituted, step.result});
                }
            }
        }
    }
    for (const std::string& line : lines) {
        EXPECT_FALSE(HasDecimalPoint(line)) << line;
    }
    // These two lines test the helper itself; if it returned false for everything, the loop above
    // would pass without checking anything.
    EXPECT_TRUE(HasDecimalPoint("取 0.2 mm"));
    EXPECT_FALSE(HasDecimalPoint("表 3.4.5，0,2 mm"));
    // Decimal points change, while the points of the table number stay, because 3.4.5 is a
    // reference and not a value.
    EXPECT_EQ(WithSeparators("表 3.4.5 取 0.2 mm，1.9 × c"), "表 3.4.5 取 0,2 mm，1,9 × c");
    EXPECT_NE(AllText(commaSheet->document).find("0,08 × 12,5"), std::string::npos);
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
            // The formula shown for ψ gives the value before its limits are applied, whereas the
            // stored one is already limited to 0.4 to 1.0. The evaluated number must be limited in
            // the same way before the comparison.
            if (step.symbol == "ψ") {
                value = std::clamp(value, 0.4, 1.0);
            }
            // Rounding to four digits shifts an operand by at most 0.0005 of its value, as with
            // 1.0005 shown as 1.000. The allowance of 0.002 leaves room for several such shifts in
            // one formula. A stored zero has no allowance and must be met exactly.
            EXPECT_NEAR(value, step.stored, std::fabs(step.stored) * 2e-3) << step.symbol << " = " << step.substituted;
            ++checked;
        }
        // Guards against a sheet with few or no substituted formulas, for which the loop would
        // prove nothing.
        EXPECT_GT(checked, 10);
    }
}

// The capacity run ends in a message here, so the sheet must hold that message and no step for Mu.
// The trial depth stays, since it is what led to the message.
TEST(SheetModel, NeutralAxisPathShowsTheTrialDepthAndTheMessage)
{
    const auto example = Sheet(NeutralAxisInputs());
    const std::string text = AllText(example->document);
    EXPECT_NE(text.find(std::string(NeutralAxisMessage)), std::string::npos);
    const std::vector<Step> steps = AllSteps(example->document);
    EXPECT_EQ(FindStep(steps, "Mu", "N·mm"), nullptr);
    const Step* trial = FindStep(steps, "x", "mm");
    ASSERT_NE(trial, nullptr);
    EXPECT_EQ(trial->caption, "受压区高度（试算）");
    // The serviceability run still works on the section.
    EXPECT_NE(FindStep(steps, "f", "mm"), nullptr);
}

// Collects the sentences that tell where a run broke off. Comparing the whole list with one
// sentence also proves that the sheet reports a single stop.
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
    // The text holds two letters O in place of zeros, so it looks like 400 but cannot be
    // converted.
    badText.Set(Input::SteelDepth, "4OO");
    const auto conversion = Sheet(badText);
    EXPECT_EQ(Stops(conversion->document),
              std::vector<std::string>{"读入型钢高度 hs 时计算中止：'4OO' is not a valid floating point value."});
    EXPECT_NE(AllText(conversion->document).find("“4OO”（无法读入）"), std::string::npos);
    EXPECT_EQ(FindStep(AllSteps(conversion->document), "fc", "N/mm²"), nullptr);

    InputTexts noWidth = WorkedExampleInputs();
    // Typed as "0.0" because the stop sentence quotes the input as it was typed; "0" could not
    // show the difference between text and value.
    noWidth.Set(Input::Width, "0.0");
    const auto zeroWidth = Sheet(noWidth);
    EXPECT_EQ(
        Stops(zeroWidth->document),
        std::vector<std::string>{
            "计算在求受压区高度 x 时中止，截面宽度 b = 0.0 使分母 fc × b 为零：Floating point division by zero."});
    // The step for Aaf comes before the division by b and has to remain on the sheet.
    EXPECT_NE(FindStep(AllSteps(zeroWidth->document), "Aaf", "mm²"), nullptr);

    InputTexts noBottomBars = WorkedExampleInputs();
    noBottomBars.Set(Input::BottomBarCount, "0");
    const auto noBars = Sheet(noBottomBars);
    EXPECT_EQ(Stops(noBars->document),
              std::vector<std::string>{"计算在求长期刚度的步骤中中止：Floating point division by zero."});
    // The crack width was finished before the stiffness failed, so its step is shown and the one
    // for Bl is missing. This matches the "no bottom bars" row of the serviceability tests.
    EXPECT_NE(FindStep(AllSteps(noBars->document), "wmax", "mm"), nullptr);
    EXPECT_EQ(FindStep(AllSteps(noBars->document), "Bl", "N·mm²"), nullptr);
}

// The remark that follows a step, or empty when the next block is no remark.
std::string RemarkAfter(const SheetDocument& document, std::string_view symbol)
{
    for (const Section& section : document.sections) {
        // Writing i + 1 < size() keeps an empty section out of the loop; size() - 1 would wrap
        // round to a huge unsigned number.
        for (std::size_t i = 0; i + 1 < section.blocks.size(); ++i) {
            const auto* steps = std::get_if<Steps>(&section.blocks[i]);
            const auto* remark = std::get_if<Paragraph>(&section.blocks[i + 1]);
            // The symbol must belong to the last step of its block, since a remark is expected to
            // split the steps right behind the one it speaks of.
            if (steps != nullptr && !steps->steps.empty() && steps->steps.back().symbol == symbol &&
                remark != nullptr && remark->text.starts_with("注：")) {
                return remark->text;
            }
        }
    }
    return {};
}

// A value outside the range the method was made for flows on as the program
// computes it, but the sheet says so right after the step where it appears,
// naming the quantity that made it so; a beam in range has no such remark.
TEST(SheetModel, RemarksFollowTheStepsThatLeaveTheMethodsRange)
{
    struct Case {
        std::string name;
        std::vector<std::pair<Input, std::string>> inputs;
        std::string after;                  // the step's symbol
        std::vector<std::string> expected;  // in the remark
    };
    // Two rows can be followed by hand. For k, 0.25 × 600 = 150 does not exceed 140 + 14 = 154, so
    // no web lies in the tension zone. For Bl, θ = −3.208 and the loads 150 and 200 give −4.208 ×
    // 150 + 200 = −431.2, which turns the stiffness negative.
    const std::vector<Case> cases = {
        {"uncracked under Ms",
         {{Input::ShortTermMoment, "30"}, {Input::LongTermMoment, "20"}},
         "ψ",
         {"Ms = 3×10⁷ N·mm < Mc = 4.442×10⁷ N·mm", "未开裂", "仍按下列公式计算最大裂缝宽度 wmax", "ψ 取下限 0.4"}},
        {"tension zone short of the web",
         {{Input::TensionFlangeCover, "140"}, {Input::CompressionFlangeCover, "60"}},
         "k",
         {"k 为负值", "0.25 × h 未超过 as + tf", "At 与 u"}},
        {"negative short-term moment",
         {{Input::ShortTermMoment, "-200"}},
         "wmax",
         {"wmax 为负值", "σsa = −101.8 N/mm² 为负"}},
        {"top bars far heavier than the bottom ones",
         {{Input::TopBarCount, "6"},
          {Input::TopBarDiameter, "25"},
          {Input::BottomBarCount, "2"},
          {Input::BottomBarDiameter, "12"}},
         "Bl",
         {"Bl 为负值", "θ = −3.208", "(θ − 1) × Ml + Ms 为负", "挠度 f"}},
    };
    for (const Case& c : cases) {
        InputTexts inputs = WorkedExampleInputs();
        for (const auto& [input, text] : c.inputs) {
            inputs.Set(input, text);
        }
        const auto sheet = Sheet(inputs);
        const std::string remark = RemarkAfter(sheet->document, c.after);
        for (const std::string& expected : c.expected) {
            EXPECT_NE(remark.find(expected), std::string::npos) << c.name << ": " << expected << " in " << remark;
        }
        // One remark per sheet: quantities that go wrong as a consequence, such as the deflection
        // after a negative Bl, are named in that remark and get none of their own.
        EXPECT_EQ(Occurrences(AllText(sheet->document), "注："), 1U) << c.name;
    }
    EXPECT_EQ(AllText(Sheet(WorkedExampleInputs())->document).find("注："), std::string::npos);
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

// A beam of a standard section's exact dimensions is named by it; any other
// steel, or one not read to its end, is not.
TEST(SheetModel, NamesAStandardSectionWithItsMass)
{
    const std::string line = "型钢 HN400×200×8×13（GB/T 11263-2017），每米质量 65.4 kg/m。";
    InputTexts standard = WorkedExampleInputs();
    // The worked steel is already 400 deep and 200 wide; flanges of 13 and a web of 8 complete the
    // standard section.
    standard.Set(Input::FlangeThickness, "13");
    standard.Set(Input::WebThickness, "8");
    EXPECT_NE(AllText(Sheet(standard)->document).find(line), std::string::npos);

    InputTexts typedAlike = standard;
    // "4e2" reads as 400, so the section is recognised by its value and not by the text typed.
    typedAlike.Set(Input::SteelDepth, "4e2");
    EXPECT_NE(AllText(Sheet(typedAlike)->document).find(line), std::string::npos);

    // The first pair is readable but matches no standard section; the other two cannot be
    // converted, so the steel's dimensions are incomplete.
    for (const auto& [input, text] : {std::pair{Input::WebThickness, "8.5"}, std::pair{Input::SteelDepth, "4OO"},
                                      std::pair{Input::WebThickness, "x"}}) {
        InputTexts other = standard;
        other.Set(input, text);
        EXPECT_EQ(AllText(Sheet(other)->document).find("GB/T 11263"), std::string::npos) << text;
    }
    EXPECT_EQ(AllText(Sheet(WorkedExampleInputs())->document).find("GB/T 11263"), std::string::npos);
}

TEST(SheetHtml, UserTextIsEscaped)
{
    const auto example = Sheet(WorkedExampleInputs());
    const std::string html = RenderHtml(example->document);
    // This holds for the whole page, so a script tag of the page's own would fail it as well.
    EXPECT_EQ(html.find("<script>"), std::string::npos);
    EXPECT_NE(html.find("&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt; &amp; 工程"), std::string::npos);
}

// The page a program without Qt shows is the whole sheet with the section
// drawn to scale inline; a record whose case never ran has no sheet.
TEST(SheetHtml, OnePageFromTheRecord)
{
    const auto example = Sheet(WorkedExampleInputs());
    const std::string page = SheetHtml(example->record);
    // The record alone must lead to the same page, character for character, as the document built
    // in Sheet().
    EXPECT_EQ(page, RenderHtml(example->document));
    for (const std::string expected : {"<!DOCTYPE html>", "计算结果汇总", "截面图（比例 1:10，尺寸单位 mm）",
                                       "<rect class=\"concrete\"", "</svg>", "</html>"}) {
        EXPECT_NE(page.find(expected), std::string::npos) << expected;
    }
    // A record made from a problem carries no run, and the answer is an empty string instead of a
    // page or an exception.
    Problem problem;
    problem.value = "x";
    EXPECT_EQ(SheetHtml(RecordProblem(problem)), "");
}

TEST(SheetModel, RoundedShowsFourSignificantDigits)
{
    // Trailing zeros tell a rounded value from an exact one: 0.3 stays "0.3", but 0.1 + 0.2
    // differs slightly from it and prints "0.3000". Rounding may carry into a new power of ten, as
    // 9999.5 does with 1.000×10⁴.
    const std::vector<std::pair<double, std::string>> cases = {
        {600, "600"},
        {226.08, "226.1"},
        {0.0872517, "0.08725"},
        {28000, "28000"},
        {578234916.2, "5.782×10⁸"},
        {7.1664e13, "7.166×10¹³"},
        {0.000123456, "1.235×10⁻⁴"},
        {-12.346, "−12.35"},
        {9.99996e8, "1.000×10⁹"},
        {0, "0"},
        // Ties of the exact decimal value go up; a value just below a tie,
        // as most decimals are in binary, goes down.
        {44415000, "4.442×10⁷"},
        {57105000, "5.711×10⁷"},
        {12345, "1.235×10⁴"},
        {0.15625, "0.1563"},
        {1.0005, "1.000"},
        {2.0005, "2.001"},
        {1.00050001, "1.001"},
        {99995, "1.000×10⁵"},
        {9999.5, "1.000×10⁴"},
        {28000, "28000"},
        {600000, "600000"},
        {613884, "6.139×10⁵"},
        // A decimal the double only approximates is still that decimal.
        {0.3, "0.3"},
        {0.1 + 0.2, "0.3000"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(Rounded(value), text) << value;
    }
    // Brackets keep a negative number or a power of ten together when it is set behind an
    // operator; a plain positive number needs none.
    EXPECT_EQ(Operand(44415000), "(4.442×10⁷)");
    EXPECT_EQ(Operand(-2.5), "(−2.5)");
    EXPECT_EQ(Operand(2.5), "2.5");
}

TEST(SheetModel, RatiosNeverRoundOntoOne)
{
    // Three decimals are normal, but 1.00004 would then read 1.000 and hide that the limit is
    // exceeded. Such ratios get more decimals until they differ from one; a ratio of exactly 1
    // prints as 1.0000.
    const std::vector<std::pair<double, std::string>> cases = {
        {0.8651, "0.865"},  {1.1405, "1.141"},  {1.00004, "1.00004"}, {0.99996, "0.99996"},
        {1.0004, "1.0004"}, {0.9995, "0.9995"}, {1, "1.0000"},        {0.125, "0.125"},
    };
    for (const auto& [ratio, text] : cases) {
        EXPECT_EQ(SheetRatio(ratio), text) << ratio;
    }
    // The number of decimals is fixed here, so small values may print as zero, ties go up, and a
    // carry can lengthen the whole part, as 9.9996 shows.
    EXPECT_EQ(WithDecimals(0.0625, 3), "0.063");
    EXPECT_EQ(WithDecimals(0.0004, 3), "0.000");
    EXPECT_EQ(WithDecimals(0.00006, 3), "0.000");
    EXPECT_EQ(WithDecimals(9.9996, 3), "10.000");
    // The point becomes a middle dot and the exponent a superscript; a unit with neither passes
    // through unchanged.
    EXPECT_EQ(SheetUnit("N.mm2"), "N·mm²");
    EXPECT_EQ(SheetUnit("kN"), "kN");
}

}  // namespace
}  // namespace srcbeam::sheet
