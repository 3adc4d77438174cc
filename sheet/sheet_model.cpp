/*
 * Builds the sheet document from one beam's state and the records of its runs. BuildSheet merges
 * the results of both runs, evaluates the checks once and then adds the sections in their numbered
 * order. The calculation sections ask the run record how far the run came, write steps for what it
 * reached and end with a Stop block where it broke off. The record matters because fields of the
 * state can still hold values of an earlier run. Steps collect in a list that CloseSteps turns
 * into a block whenever a remark or stop has to follow.
 */
#include "sheet/sheet_model.h"

#include <algorithm>
#include <cmath>

#include "calc/capacity.h"
#include "calc/capacity_formulas.h"
#include "calc/errors.h"
#include "calc/materials.h"
#include "calc/numeric_field.h"
#include "calc/serviceability_formulas.h"
#include "sections/section_inputs.h"
#include "sheet/section_geometry.h"
#include "sheet/sheet_sections.h"

#ifndef SRCBEAM_VERSION
#error "SRCBEAM_VERSION names the program version on the sheet"
#endif

namespace srcbeam::sheet {
namespace {

// The stored value as a result field would show it (inputs as typed).
std::string Exact(double value)
{
    return FormatResultField(value);
}

bool WasRead(const RunRecord& run, Input input)
{
    return run.WasRead(input);
}

// The calculation stopped while reading this input's text.
bool StoppedAt(const RunRecord& run, Input input)
{
    return run.StoppedReading(input);
}

// True once the run has read the text and gone on, which is when the stored value belongs to this
// run. At the input that stopped the run, WasRead holds and this does not.
bool ReadPast(const RunRecord& run, Input input)
{
    return WasRead(run, input) && !StoppedAt(run, input);
}

std::string ConcreteName(std::int32_t position)
{
    // A position outside the table is labelled as not chosen, with the first grade named as the
    // one whose values apply. The sign is tested before the cast, as -1 would turn into a huge
    // unsigned index.
    if (position >= 0 && static_cast<std::size_t>(position) < ConcreteGrades.size()) {
        return std::string(ConcreteGrades[static_cast<std::size_t>(position)].name);
    }
    return "未选等级（按 " + std::string(ConcreteGrades.front().name) + " 取值）";
}

std::string StopText(const RunRecord& run, const std::string& where)
{
    return where + "：" + run.error.value_or("");
}

// A run that stopped on an input names it, whether its text was no number or
// its value could not be stored; otherwise the stop is told as `where`.
std::string ReadingStopText(const RunRecord& run, const std::string& where)
{
    if (run.stop && run.stop->input) {
        const InputInfo& info = Describe(*run.stop->input);
        std::string name = std::string(info.caption);
        if (!info.symbol.empty()) {
            name += " " + std::string(info.symbol);
        }
        return StopText(run, "读入" + name + " 时计算中止");
    }
    return StopText(run, where);
}

Step Value(const std::string& caption, std::string symbol, std::string source, double stored, std::string_view unit)
{
    // For a value taken over rather than computed: the source stands in the formula's place and
    // the substitution stays empty, so the step reads symbol, source, result. The order must match
    // the members of Step, and the last one keeps the value unrounded.
    return {WithSeparators(caption),
            std::move(symbol),
            std::move(source),
            "",
            Rounded(stored),
            SheetUnit(unit),
            "",
            stored};
}

Step Formula(const std::string& caption, std::string symbol, const std::string& formula, const std::string& substituted,
             double stored, std::string_view unit)
{
    return {WithSeparators(caption),
            std::move(symbol),
            WithSeparators(formula),
            WithSeparators(substituted),
            Rounded(stored),
            SheetUnit(unit),
            "",
            stored};
}

// A step of the method as the calculation defines it: its formula as
// symbols and with the values of the beam state put in.
template <class Definition>
Step Formula(const formula::Step<Definition>& step, const TBeamState& s, double stored)
{
    // The result printed is the value the caller passes, not one worked out from the formula text,
    // so a step shows the run's own figure where the caller passes the stored field. Operand turns
    // the field values into text for the substituted line.
    return Formula(std::string(step.caption), std::string(step.target.symbol), formula::Symbols(step.formula),
                   formula::Substituted(step.formula, s, &Operand), stored, step.target.unit);
}

// A step whose result is also one of the five results, in the unit the
// program gives that result in: Mu in N·mm and kN·m.
Step Converted(Step step, double shown, std::string_view unit)
{
    step.converted = Rounded(shown) + " " + SheetUnit(unit);
    return step;
}

// A step that ends in one of the five results, rounded like every step: the
// window's text itself is in the summary.
template <class Definition>
Step ResultStep(const formula::Step<Definition>& definition, const TBeamState& s, const RunRecord& run, Result result)
{
    // A result can be published as text without a number. The step is then built with 0 to fill
    // the slot, and the published text replaces the rounded 0, while the stored value stays 0. The
    // unit is the result's own, not the one of the formula's target.
    const auto number = run.results.Number(result);
    Step step = Formula(definition, s, number.value_or(0.0));
    step.unit = SheetUnit(Describe(result).unit);
    if (!number) {
        step.result = run.results.Text(result).value_or("");
    }
    return step;
}

// ---- 1 inputs ---------------------------------------------------------------

std::string InputValue(const SheetSource& source, Input input, double stored)
{
    // A stopped run reads nothing more, so the last entry of its reads is the text it stopped on.
    // This test comes first, since ReadPast is false for that input too and the text would be lost
    // behind the note for an input not read.
    if (StoppedAt(source.capacity, input)) {
        return "“" + source.capacity.reads.back().second + "”（无法读入）";
    }
    if (!ReadPast(source.capacity, input)) {
        return "（未读入）";
    }
    return Exact(stored);
}

// The standard section whose four dimensions the beam has exactly, named
// with its mass per metre; none for a section of other dimensions.
std::optional<Paragraph> StandardSectionLine(const SheetSource& source)
{
    const TBeamState& s = source.state;
    // One test stands for the four dimensions, which relies on the web thickness being read after
    // the other three.
    if (!ReadPast(source.capacity, Input::WebThickness)) {
        return std::nullopt;
    }
    // The web thickness comes before the flange thickness here, the other way round from the table
    // of inputs.
    const sections::SteelSection* section =
        sections::StandardSectionOf(s.SteelDepth, s.FlangeWidth, s.WebThickness, s.FlangeThickness);
    if (section == nullptr) {
        return std::nullopt;
    }
    return Paragraph{"型钢 " + std::string(section->designation) + "（" + std::string(sections::StandardName) +
                     "），每米质量 " + sections::LocalText(section->mass_text) + " kg/m。"};
}

Section InputSection(const SheetSource& source)
{
    const TBeamState& s = source.state;
    const RunRecord& run = source.capacity;
    Section section{"4 输入数据", {}};

    Table geometry{{"项目", "符号", "数值", "单位"}, {}};
    // Fills geometry by reference, so the rows have to be added before the table is moved into the
    // section.
    const auto add = [&](Input input, double stored) {
        const InputInfo& info = Describe(input);
        geometry.rows.push_back({std::string(info.caption), std::string(info.symbol), InputValue(source, input, stored),
                                 SheetUnit(info.unit)});
    };
    add(Input::Depth, s.Depth);
    add(Input::Width, s.Width);
    add(Input::SteelDepth, s.SteelDepth);
    add(Input::FlangeWidth, s.FlangeWidth);
    add(Input::FlangeThickness, s.FlangeThickness);
    add(Input::WebThickness, s.WebThickness);
    add(Input::TensionFlangeCover, s.TensionFlangeCover);
    add(Input::CompressionFlangeCover, s.CompressionFlangeCover);
    section.blocks.emplace_back(Paragraph{"截面与型钢："});
    section.blocks.emplace_back(std::move(geometry));
    if (auto standard = StandardSectionLine(source)) {
        section.blocks.emplace_back(std::move(*standard));
    }

    Table bars{{"钢筋", "根数", "直径 (mm)", "面积 (mm²)"}, {}};
    // `next` is the input read right after this diameter. The area is printed once that input was
    // read, even if the run stopped on it, because the area had been stored by then; WasRead is
    // therefore the test, not ReadPast. If the run stops on the diameter itself, its text is
    // quoted and the area is a dash.
    const auto barRow = [&](std::string name, Input count, double n, Input diameter, double d, Input next,
                            double area) {
        bars.rows.push_back({std::move(name), InputValue(source, count, n), InputValue(source, diameter, d),
                             WasRead(run, next) ? Rounded(area) : "—"});
    };
    barRow("上排（受压）As'", Input::TopBarCount, s.TopBarCount, Input::TopBarDiameter, s.TopBarDiameter,
           Input::BottomBarCount, s.TopBarArea);
    barRow("下排（受拉）As", Input::BottomBarCount, s.BottomBarCount, Input::BottomBarDiameter, s.BottomBarDiameter,
           Input::SteelDepth, s.BottomBarArea);
    section.blocks.emplace_back(
        Paragraph{"纵向钢筋（钢筋中心至混凝土边缘 " + std::string(method::edge.text) + " mm）："});
    section.blocks.emplace_back(std::move(bars));

    if (ReadPast(run, Input::SteelGrade)) {
        const ConcreteGrade& concrete = LookUpConcreteGrade(s.ConcreteGradeIndex);
        const auto fa = LookUpSteelStrength(s.SteelGrade, s.PlateThickness);
        Table materials{{"材料", "指标", "数值 (N/mm²)"}, {}};
        const std::string concreteName = ConcreteName(s.ConcreteGradeIndex);
        materials.rows.push_back({"混凝土 " + concreteName, "fc", Rounded(s.Fc)});
        materials.rows.push_back({"混凝土 " + concreteName, "ftk", Rounded(s.Ftk)});
        materials.rows.push_back({"混凝土 " + concreteName, "Ec", Rounded(concrete.ec)});
        materials.rows.push_back({"型钢 " + s.SteelGrade + "（t = " + Rounded(s.PlateThickness) + " mm）", "fa",
                                  fa ? Rounded(*fa) : "（无此钢号）"});
        materials.rows.push_back({"型钢", "Ea", Rounded(SteelModulus.ToDouble())});
        materials.rows.push_back({"纵向钢筋（II 级）", "fy", Rounded(RebarStrength.ToDouble())});
        materials.rows.push_back({"纵向钢筋（II 级）", "Es", Rounded(RebarModulus.ToDouble())});
        section.blocks.emplace_back(Paragraph{"材料："});
        section.blocks.emplace_back(std::move(materials));
    }

    if (source.serviceability != nullptr) {
        Table loads{{"项目", "符号", "数值", "单位"}, {}};
        const RunRecord& service = *source.serviceability;
        // The loads are stored multiplied by a factor, and dividing by it brings back the value as
        // entered: with a factor of 1000, a stored 6000 is shown as 6. The texts come from the
        // serviceability run, so InputValue, which looks at the capacity run, does not serve here.
        const auto load = [&](Input input, double stored, const formula::Constant& factor) {
            const InputInfo& info = Describe(input);
            std::string value = "（未读入）";
            if (StoppedAt(service, input)) {
                value = "“" + service.reads.back().second + "”（无法读入）";
            } else if (WasRead(service, input)) {
                value = Exact(stored / factor.value.ToDouble());
            }
            loads.rows.push_back({std::string(info.caption), std::string(info.symbol), value, SheetUnit(info.unit)});
        };
        load(Input::ShortTermMoment, s.ShortTermMoment, method::ShortTermMoment.formula.factor);
        load(Input::LongTermMoment, s.LongTermMoment, method::LongTermMoment.formula.factor);
        load(Input::Span, s.Span, method::Span.formula.factor);
        section.blocks.emplace_back(Paragraph{"荷载与跨度（简支梁，均布荷载）："});
        section.blocks.emplace_back(std::move(loads));
    }
    section.blocks.emplace_back(Paragraph{"设计内力与环境类别："});
    section.blocks.emplace_back(DesignInputTable(source.checks));
    // Covers stops up to and including the steel grade. Later ones are told in the capacity
    // section, which for its part writes no stop for these, so the same stop is not told twice.
    if (run.error && !ReadPast(run, Input::SteelGrade)) {
        section.blocks.emplace_back(Stop{ReadingStopText(run, "读入输入数据时计算中止")});
    }
    return section;
}

// ---- 2 drawing ----------------------------------------------------------------

Section DrawingSection(const SheetSource& source)
{
    const TBeamState& s = source.state;
    const auto value = [&](Input input, double stored) {
        return ReadPast(source.capacity, input) ? Exact(stored) : std::string();
    };
    // 4 bars of 20 mm give "4Φ20"; the run must have got past both the count and the diameter, or
    // the text is empty.
    const auto bars = [&](Input count, double n, Input diameter, double d) {
        return ReadPast(source.capacity, count) && ReadPast(source.capacity, diameter) ? Exact(n) + "Φ" + Exact(d)
                                                                                       : std::string();
    };
    // The count to draw: 4 gives 4, while 0, 2.5 and 41 give 0. The range is tested before the
    // cast, as converting a double outside the range of int is undefined; a NaN fails the first
    // comparison and gives 0 too.
    const auto drawnCount = [&](Input count, double n) {
        constexpr double MostDrawn = 40;
        return ReadPast(source.capacity, count) && n >= 1 && n <= MostDrawn && n == std::floor(n) ? static_cast<int>(n)
                                                                                                  : 0;
    };
    // The drawing is scaled from the stored dimensions once the run has read
    // them all; the compression flange's cover is the last of them.
    const SectionSize size{s.Depth,
                           s.Width,
                           s.SteelDepth,
                           s.FlangeWidth,
                           s.FlangeThickness,
                           s.WebThickness,
                           s.TensionFlangeCover,
                           s.CompressionFlangeCover,
                           s.TopBarDiameter,
                           s.BottomBarDiameter,
                           s.TopBarCount,
                           s.BottomBarCount,
                           ReadPast(source.capacity, Input::CompressionFlangeCover)};
    Drawing drawing{value(Input::Depth, s.Depth),
                    value(Input::Width, s.Width),
                    value(Input::SteelDepth, s.SteelDepth),
                    value(Input::FlangeWidth, s.FlangeWidth),
                    value(Input::FlangeThickness, s.FlangeThickness),
                    value(Input::WebThickness, s.WebThickness),
                    value(Input::TensionFlangeCover, s.TensionFlangeCover),
                    value(Input::CompressionFlangeCover, s.CompressionFlangeCover),
                    bars(Input::TopBarCount, s.TopBarCount, Input::TopBarDiameter, s.TopBarDiameter),
                    bars(Input::BottomBarCount, s.BottomBarCount, Input::BottomBarDiameter, s.BottomBarDiameter),
                    drawnCount(Input::TopBarCount, s.TopBarCount),
                    drawnCount(Input::BottomBarCount, s.BottomBarCount),
                    size};
    // Laid out here because the heading needs the scale, and before the drawing is moved into the
    // section. A scale of 10 gives 1:10; 0 means not to scale, and the heading then gives the
    // layout's reason.
    const SectionGeometry geometry = LayOutSection(drawing);
    std::string heading = geometry.scale != 0 ? "5 截面图（比例 1:" + std::to_string(geometry.scale) + "，尺寸单位 mm）"
                                              : "5 截面示意图（不按比例：" + geometry.notToScale + "；尺寸单位 mm）";
    return {std::move(heading), {std::move(drawing)}};
}

// Ends the list of steps written so far and, where the run stopped, says so.
void CloseSteps(Section& section, Steps& steps, const std::optional<std::string>& stop)
{
    // An empty list writes no block. After the move the list is reset, so the caller goes on
    // filling the same variable and the next steps form a table of their own.
    if (!steps.steps.empty()) {
        section.blocks.emplace_back(std::move(steps));
        steps = {};
    }
    if (stop) {
        section.blocks.emplace_back(Stop{*stop});
    }
}

// The text the run read for an input, as typed.
std::string TypedText(const RunRecord& run, Input input)
{
    const auto read =
        std::find_if(run.reads.begin(), run.reads.end(), [&](const auto& entry) { return entry.first == input; });
    return read != run.reads.end() ? read->second : std::string();
}

// Where a capacity run stopped in the formulas of x and Mu. A run that
// stopped on the compression depth with the width stored as zero divided by
// fc × b = 0 in the trial depth: the input is named with its text.
std::string DepthStopText(const RunRecord& run, const TBeamState& s)
{
    if (run.stop && run.stop->step == &TBeamState::NeutralAxisDepth && s.Width == 0) {
        return "计算在求受压区高度 x 时中止，截面宽度 b = " + TypedText(run, Input::Width) + " 使分母 " +
               formula::Symbols(method::TrialDepth.formula.right) + " 为零";
    }
    return "计算在求受压区高度 x 或受弯承载力 Mu 时中止";
}

// A remark on the step just written: the steps so far end and the remark
// follows them, before the next step.
void Remark(Section& section, Steps& steps, const std::string& text)
{
    CloseSteps(section, steps, std::nullopt);
    section.blocks.emplace_back(Paragraph{"注：" + text});
}

// The quantities of a product or quotient that are negative, named with
// their values ("σsa = −12.5 N/mm²"), or empty when none is.
std::string NegativeFactors(const TBeamState& s, std::initializer_list<formula::Quantity> factors)
{
    std::string named;
    for (const formula::Quantity& factor : factors) {
        // The quantity carries a pointer to its field in the state. Zero is not negative and is
        // left out; two negative factors are joined by 、, and a quantity without a unit is written
        // as a bare number.
        const double value = s.*factor.field;
        if (value < 0) {
            named += (named.empty() ? "" : "、") + std::string(factor.symbol) + " = " + Rounded(value);
            if (!factor.unit.empty()) {
                named += " " + SheetUnit(factor.unit);
            }
        }
    }
    return named;
}

// ---- 3 capacity -----------------------------------------------------------------

Section CapacitySection(const SheetSource& source)
{
    // Follows the run through bar areas, material strengths, flange area, depth, Mu and Vu. The
    // section ends at the first point the run did not reach, keeping the steps already written.
    const TBeamState& s = source.state;
    const RunRecord& run = source.capacity;
    Section section{"6 承载力计算", {}};
    Steps steps;
    const auto finish = [&](const std::optional<std::string>& stop) { CloseSteps(section, steps, stop); };

    // Each bar area is stored just before the next input is read.
    if (WasRead(run, Input::BottomBarCount)) {
        steps.steps.push_back(Formula(method::TopBarArea, s, s.TopBarArea));
    }
    if (WasRead(run, Input::SteelDepth)) {
        steps.steps.push_back(Formula(method::BottomBarArea, s, s.BottomBarArea));
    }
    // The list is closed before the note, which would otherwise stand above the steps. With an
    // error nothing is said here, as the input section reports it.
    if (!ReadPast(run, Input::SteelGrade)) {
        finish(std::nullopt);
        if (!run.error) {
            section.blocks.emplace_back(Paragraph{"尚未计算。"});
        }
        return section;
    }

    const std::string concrete = ConcreteName(s.ConcreteGradeIndex);
    steps.steps.push_back(Value("混凝土抗压强度设计值", "fc", "按 " + concrete, s.Fc, "N/mm²"));
    steps.steps.push_back(Value("混凝土抗拉强度标准值", "ftk", "按 " + concrete, s.Ftk, "N/mm²"));
    const auto fa = LookUpSteelStrength(s.SteelGrade, s.PlateThickness);
    if (!fa) {
        finish(StopText(run, "型钢钢号无强度设计值，计算中止"));
        return section;
    }
    steps.steps.push_back(Value("型钢强度设计值", "fa",
                                "按 " + s.SteelGrade + "，板厚 " + formula::Defined(method::PlateThickness) + " = " +
                                    Rounded(s.PlateThickness) + " mm",
                                s.Fa, "N/mm²"));

    // The bending result tells three cases apart: no text means Mu was not published, text without
    // a number is taken as the neutral axis message, and text with a number is a normal result.
    const bool bending = run.results.Text(Result::Bending).has_value();
    const bool neutralAxis = bending && !run.results.Number(Result::Bending);
    if (run.error && !bending) {
        // The run stopped in the formulas below without publishing anything;
        // their fields may hold the values of an earlier run.
        steps.steps.push_back(Formula(method::FlangeArea, s, s.FlangeArea));
        finish(StopText(run, DepthStopText(run, s)));
        return section;
    }
    steps.steps.push_back(Formula(method::FlangeArea, s, s.FlangeArea));

    const auto trialDepth = [&](double trial) { return Formula(method::TrialDepth, s, trial); };
    if (neutralAxis) {
        // In this case the field still holds the trial depth, as the depth was not calculated
        // again. In the normal case below it holds the final depth, so the trial value has to come
        // from the run record.
        steps.steps.push_back(trialDepth(s.NeutralAxisDepth));
        finish(std::nullopt);
        section.blocks.emplace_back(Paragraph{"x = " + Rounded(s.NeutralAxisDepth) +
                                              " mm ≤ as' = " + Rounded(s.CompressionFlangeCover) +
                                              " mm，受压区未进入型钢，以下公式不适用。"});
        section.blocks.emplace_back(Paragraph{"受弯承载力 Mu：" + std::string(NeutralAxisMessage)});
        return section;
    }
    if (const auto trial = run.TrialDepth()) {
        steps.steps.push_back(trialDepth(*trial));
    }
    finish(std::nullopt);
    section.blocks.emplace_back(Paragraph{"x（试算）> as' = " + Rounded(s.CompressionFlangeCover) +
                                          " mm，受压区进入型钢，计入型钢腹板重算受压区高度："});
    steps.steps.push_back(Formula(method::Depth, s, s.NeutralAxisDepth));
    // No stored value is passed for this one: its formula is evaluated in doubles from the state.
    steps.steps.push_back(Formula(method::RelativeDepth, s, formula::InDoubles(method::RelativeDepth.formula, s)));
    // The published number is used where there is one; otherwise the stored moment is divided by
    // the result factor. With a factor of 1000000, 350000000 N·mm is followed by 350 kN·m.
    steps.steps.push_back(Converted(
        Formula(method::MomentCapacity, s, s.MomentCapacity),
        run.results.Number(Result::Bending).value_or(s.MomentCapacity / method::MomentResultFactor.value.ToDouble()),
        Describe(Result::Bending).unit));
    if (!run.results.Text(Result::Shear)) {
        finish(StopText(run, "计算在求受剪承载力 Vu 时中止"));
        return section;
    }
    steps.steps.push_back(Converted(
        Formula(method::ShearCapacity, s, s.ShearCapacity),
        run.results.Number(Result::Shear).value_or(s.ShearCapacity / method::ShearResultFactor.value.ToDouble()),
        Describe(Result::Shear).unit));
    finish(std::nullopt);
    return section;
}

// ---- 4 serviceability -----------------------------------------------------------

Section ServiceabilitySection(const SheetSource& source)
{
    Section section{"7 正常使用极限状态验算（简支梁，均布荷载）", {}};
    if (source.serviceability == nullptr) {
        section.blocks.emplace_back(Paragraph{"未进行裂缝、挠度计算。"});
        return section;
    }
    const TBeamState& s = source.state;
    const RunRecord& run = *source.serviceability;
    Steps steps;
    // Closes the open list and hands back the section, so the early returns below keep the steps
    // written so far. It returns a copy, as section is captured by reference.
    const auto finish = [&](const std::optional<std::string>& stop) {
        CloseSteps(section, steps, stop);
        return section;
    };

    if (run.WasStored(&TBeamState::ShortTermMoment)) {
        steps.steps.push_back(Formula(method::ShortTermMoment, s, s.ShortTermMoment));
    }
    if (run.WasStored(&TBeamState::LongTermMoment)) {
        steps.steps.push_back(Formula(method::LongTermMoment, s, s.LongTermMoment));
    }
    if (!run.WasStored(&TBeamState::Span)) {
        return finish(run.error ? std::optional(ReadingStopText(run, "读入荷载时计算中止")) : std::nullopt);
    }
    steps.steps.push_back(Formula(method::Span, s, s.Span));

    // The published results serve as milestones: the crack, stiffness and deflection texts each
    // release the steps that lead up to them. Without the crack width the intermediate fields are
    // not printed, as they may not belong to this run.
    if (!run.results.Text(Result::Crack)) {
        return finish(StopText(run, "计算在求最大裂缝宽度的步骤中中止"));
    }
    steps.steps.push_back(Formula(method::CrackingMoment, s, s.CrackingMoment));
    // ψ as the formula gives it, then the bound the run applied, if any.
    const auto lower = run.Took(Branch::PsiLowerBound);
    const auto upper = run.Took(Branch::PsiUpperBound);
    // Took gives the value ψ had before the bound replaced it. If the formula gives 0.15 and the
    // lower bound is 0.2, the first step shows 0.15 and the second 0.15 < 0.2 with 0.2 as the
    // value used. With neither bound taken, s.Psi is the formula's own value and the second step
    // is left out.
    const double psi = lower.value_or(upper.value_or(s.Psi));
    steps.steps.push_back(Formula(method::Psi, s, psi));
    const std::string lowest(method::psi_lowest.text);
    const std::string highest(method::psi_highest.text);
    if (lower || upper) {
        steps.steps.push_back(Value(
            "钢筋应变不均匀系数取界限值", "ψ",
            Rounded(psi) + (lower ? " < " + lowest + "，取 ψ = " + lowest : " > " + highest + "，取 ψ = " + highest),
            s.Psi, ""));
    }
    if (s.ShortTermMoment > 0 && s.ShortTermMoment < s.CrackingMoment) {
        Remark(section, steps,
               "Ms = " + Rounded(s.ShortTermMoment) + " N·mm < Mc = " + Rounded(s.CrackingMoment) +
                   " N·mm，截面在荷载短期效应弯矩 Ms 作用下未开裂；本方法仍按下列公式计算最大裂缝宽度 wmax" +
                   (lower ? "（ψ 取下限 " + lowest + "）" : "") + "。");
    }
    steps.steps.push_back(Formula(method::WebRatio, s, s.WebRatio));
    // The run uses a negative ratio as it is, so the remark explains the smaller At and u that
    // follow. The second cause is added when the web height is negative too; it is evaluated from
    // its formula, because its own step is written further down, once the stiffness is known to be
    // published.
    if (s.WebRatio < 0) {
        const auto& web = method::WebHeight.formula;
        Remark(section, steps,
               "k 为负值：" + formula::Symbols(method::WebShareReach) + " 未超过 " +
                   formula::Symbols(method::WebShareStart) +
                   (formula::InDoubles(web, s) < 0
                        ? "，或 " + formula::Symbols(web.left) + " < " + formula::Symbols(web.right)
                        : std::string()) +
                   "，受拉区未伸入型钢腹板。本方法照用此负值，下列 At 与 u "
                   "中腹板一项因而为负，小于只计钢筋与翼缘时的值。");
    }
    steps.steps.push_back(Formula(method::SteelStress, s, s.SteelStress));
    steps.steps.push_back(Formula(method::BarPerimeter, s, s.BarPerimeter));
    Step diameter = Formula(method::EquivalentDiameter, s, s.EquivalentDiameter);
    // At has no step of its own in this section, so its definition is added to the caption here,
    // before the step is moved into the list.
    diameter.caption +=
        WithSeparators("，" + std::string(method::At.symbol) + " = " + formula::Symbols(method::At.term));
    steps.steps.push_back(std::move(diameter));
    steps.steps.push_back(Formula(method::EffectiveRatio, s, s.EffectiveRatio));
    steps.steps.push_back(ResultStep(method::CrackWidth, s, run, Result::Crack));
    // A result without a number skips the remark. If none of the listed factors is negative, the
    // remark stands without a cause.
    if (const auto crack = run.results.Number(Result::Crack); crack && *crack < 0) {
        const std::string negative = NegativeFactors(s, {method::psi, method::sigma_sa, method::de, method::rho_te});
        Remark(section, steps,
               "wmax 为负值，不是实际的裂缝宽度" + (negative.empty() ? std::string() : "：式中 " + negative + " 为负") +
                   "。");
    }
    if (!run.results.Text(Result::Stiffness)) {
        return finish(StopText(run, "计算在求长期刚度的步骤中中止"));
    }
    steps.steps.push_back(Formula(method::CompressionRatio, s, s.CompressionRatio));
    steps.steps.push_back(Formula(method::TensionRatio, s, s.TensionRatio));
    steps.steps.push_back(Formula(method::ConcreteInertia, s, s.ConcreteInertia));
    steps.steps.push_back(Formula(method::WebHeight, s, s.WebHeight));
    steps.steps.push_back(Formula(method::SteelInertia, s, s.SteelInertia));
    steps.steps.push_back(Formula(method::Theta, s, s.Theta));
    steps.steps.push_back(Value("混凝土弹性模量", "Ec", "按 " + ConcreteName(s.ConcreteGradeIndex), s.Ec, "N/mm²"));
    steps.steps.push_back(Formula(method::ShortTermStiffness, s, s.ShortTermStiffness));
    if (s.ShortTermStiffness < 0) {
        const std::string negative = NegativeFactors(s, {method::rho, method::Ic, method::Ia});
        Remark(section, steps,
               "Bs 为负值，不是实际的刚度" + (negative.empty() ? std::string() : "：式中 " + negative + " 为负") +
                   "；下列 Bl 与 f 随之失去意义。");
    }
    steps.steps.push_back(ResultStep(method::LongTermStiffness, s, run, Result::Stiffness));
    if (const auto stiffness = run.results.Number(Result::Stiffness); stiffness && *stiffness < 0) {
        // The first cause that applies is named, in the order Bs, the denominator, Ms. If none of
        // them is negative, the remark stands without a cause.
        std::string why;
        if (s.ShortTermStiffness < 0) {
            why = "：Bs 为负";
        } else if (formula::InDoubles(method::StiffnessDenominator, s) < 0) {
            why = "：θ = " + Rounded(s.Theta) + "，" + formula::Symbols(method::StiffnessDenominator) + " 为负";
        } else if (s.ShortTermMoment < 0) {
            why = "：Ms 为负";
        }
        Remark(section, steps, "Bl 为负值，不是实际的刚度" + why + "；下列挠度 f 随之失去意义。");
    }
    if (!run.results.Text(Result::Deflection)) {
        return finish(StopText(run, "计算在求跨中挠度时中止"));
    }
    steps.steps.push_back(ResultStep(method::Deflection, s, run, Result::Deflection));
    return finish(run.error ? std::optional(StopText(run, "计算中止")) : std::nullopt);
}

// ---- 7 checks -------------------------------------------------------------------

Section CheckSection(const SheetSource& source, const CheckReport& report)
{
    Section section{"8 设计验算", {}};
    std::vector<std::string> limits;
    if (source.serviceability != nullptr) {
        const CheckSettings& c = source.checks;
        // A given limit comes before the one from the environment class. A class that was not
        // given is marked as the default, so the reader can tell an assumption from an input.
        limits.push_back(c.crack_limit ? "裂缝宽度限值 w_lim = " + Rounded(*c.crack_limit) + " mm（给定）"
                                       : "裂缝宽度限值 w_lim = " + Rounded(CrackLimitUsed(c)) + " mm（环境类别 " +
                                             std::string(EnvironmentName(c.environment)) + "类" +
                                             (c.environment_given ? "" : "（默认）") + "，GB 50010 表 3.4.5）");
        const auto span = StoredSpan(source.serviceability, source.state);
        // A given limit needs no span. Otherwise the limit follows from the span: with a divisor
        // of 250, a span of 7500 mm gives 7500 / 250 = 30 mm. Without a stored span the line says
        // that no limit can be set.
        if (c.deflection_limit) {
            limits.push_back("挠度限值 f_lim = " + Rounded(*c.deflection_limit) + " mm（给定）");
        } else if (span) {
            const std::string divisor = std::to_string(DeflectionLimitDivisor(*span));
            limits.push_back("挠度限值 f_lim = l0 / " + divisor + " = " + Rounded(*span) + " / " + divisor + " = " +
                             Rounded(DeflectionLimitUsed(c, *span)) + " mm（受弯构件，按计算跨度，GB 50010 表 3.4.3）");
        } else {
            limits.push_back("挠度限值 f_lim：计算跨度未能读入，无法按跨度确定");
        }
    }
    for (std::string& limit : limits) {
        section.blocks.emplace_back(Paragraph{std::move(limit)});
    }
    section.blocks.emplace_back(Paragraph{report.lines.empty()
                                              ? "未给出设计内力，也未进行正常使用验算。"
                                              : "各项验算的作用效应、抗力或限值、比值与结论见第 1 节汇总表。"});
    section.blocks.emplace_back(Paragraph{report.Conclusion()});
    return section;
}

}  // namespace

SheetSource SourceOf(const BeamRecord& record)
{
    // A capacity run must be present, as it is dereferenced without a test; the serviceability run
    // may be missing and is then null. The pointer leads to the record's own run, so the record
    // has to outlive the source. Missing settings become default ones.
    return {record.beam.Title(), record.settings.value_or(CheckSettings{}), record.state, *record.runs.capacity,
            record.runs.serviceability ? &*record.runs.serviceability : nullptr};
}

SheetDocument BuildSheet(const SheetSource& source)
{
    SheetDocument document;
    document.title = "型钢混凝土梁计算书";
    document.header = PageHeader(source.title);
    document.program = std::string("srcbeam ") + SRCBEAM_VERSION;
    document.titleBlock = TitleBlockTable(source.title, document.program);

    BeamOutcome outcome;
    outcome.results = source.capacity.results;
    outcome.error = source.capacity.error;
    if (source.serviceability != nullptr) {
        // Adds what the serviceability run published, the text with its number, which may be
        // absent. The outcome's error stays that of the capacity run; a stop of the serviceability
        // run is told in its own section.
        for (const ResultInfo& info : ResultTable) {
            if (const auto& text = source.serviceability->results.Text(info.result)) {
                outcome.results.Publish(info.result, *text, source.serviceability->results.Number(info.result));
            }
        }
    }
    // Evaluated once, before the sections, because the summary at the front and the checks at the
    // end take the same report and so cannot disagree.
    const CheckReport report = EvaluateChecks(
        source.checks, {outcome, source.serviceability != nullptr, StoredSpan(source.serviceability, source.state),
                        SectionMisfitOf(source.state, &source.capacity)});
    // The headings carry their numbers as fixed text, and the check section refers to section 1
    // for the table, so the order of these calls has to agree with them.
    document.sections.push_back(SummarySection(source, outcome, report));
    document.sections.push_back(BasisSection());
    document.sections.push_back(MethodSection());
    document.sections.push_back(InputSection(source));
    document.sections.push_back(DrawingSection(source));
    document.sections.push_back(CapacitySection(source));
    document.sections.push_back(ServiceabilitySection(source));
    document.sections.push_back(CheckSection(source, report));
    document.conclusion = report.Conclusion();
    return document;
}

}  // namespace srcbeam::sheet
