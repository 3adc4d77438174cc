/*
 * Runs the design search in process and holds it to brute force and hand-worked figures. Fixed
 * inputs and swept axes make a DesignSpace, in which an index identifies a candidate: At gives its
 * inputs and RunCandidate its checked record. DesignSearch, or SearchRange over a part, gathers
 * counts, the best few and the nearest miss into a tally, which Ranking then puts in order; the
 * tally is therefore read after the run. Rankings are compared on exact doubles, so a candidate
 * has to give the same numbers however the space is divided.
 */
#include "study/design_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numbers>

#include "calc/fpu_environment.h"
#include "sections/designation.h"
#include "tests/separator_guard.h"

namespace srcbeam::study {
namespace {

class DesignSearchTest : public ::testing::Test {
protected:
    void SetUp() override { ResetFloatingPointEnvironment(); }
    // A member and not a local of SetUp, so that it lasts through the test body; it is constructed
    // before SetUp runs.
    test::SeparatorGuard separator_{"."};
};

InputTexts Base(std::initializer_list<std::pair<Input, std::string>> texts)
{
    InputTexts inputs;
    for (const auto& [input, text] : texts) {
        inputs.Set(input, text);
    }
    return inputs;
}

// The worked beam's section and loads, the steel section and h searched.
DesignSpace SmallSpace()
{
    const InputTexts base = Base(
        {{Input::Width, "300"}, {Input::ShortTermMoment, "200"}, {Input::LongTermMoment, "150"}, {Input::Span, "6"}});
    // Four values on each axis, range ends included, give 4 × 4 × 4 = 64 candidates. The order of
    // the axes fixes the numbering: a section spans 16 indices and a depth 4.
    return {base,
            {ParseSweep("section=HN400×200×8×13,HN450×200×9×14,HN500×200×10×16,HN600×200×11×17"),
             ParseSweep("h=500:800:100"), ParseSweep("bottom-count=2:5:1")}};
}

DesignSettings Settings(Objective objective = Objective::Cost, std::size_t best = 10)
{
    DesignSettings settings;
    // More than five candidates of SmallSpace must meet these demands, or the ranking test has
    // nothing to cut. Prices keep their defaults.
    settings.checks.design_moment = 400.0;
    settings.checks.design_shear = 600.0;
    settings.objective = objective;
    settings.best = best;
    return settings;
}

bool SameRanking(const std::vector<RankedCandidate>& a, const std::vector<RankedCandidate>& b)
{
    // The doubles are compared exactly, without a tolerance, and lists of different length are
    // unequal.
    return std::ranges::equal(a, b, [](const RankedCandidate& x, const RankedCandidate& y) {
        return x.index == y.index && x.cost == y.cost && x.steel_mass == y.steel_mass && x.depth == y.depth;
    });
}

TEST_F(DesignSearchTest, AreasAndCostFollowTheStatedQuantities)
{
    std::array<double, InputCount> numbers{};
    const auto set = [&numbers](Input input, double value) { numbers[Index(input)] = value; };
    set(Input::Depth, 600);
    set(Input::Width, 300);
    set(Input::SteelDepth, 400);
    set(Input::FlangeWidth, 200);
    set(Input::FlangeThickness, 14);
    set(Input::WebThickness, 10);
    set(Input::TopBarCount, 2);
    set(Input::TopBarDiameter, 12);
    set(Input::BottomBarCount, 4);
    set(Input::BottomBarDiameter, 20);
    const double bars = 2 * (std::numbers::pi * 144 / 4) + 4 * (std::numbers::pi * 400 / 4);

    // A welded section: two flanges and the web between them.
    const MaterialAreas welded = AreasOf(numbers, nullptr);
    // Flanges 2 × 200 × 14 = 5600 and web 372 × 10 = 3720 give 9320 mm². A double holds these
    // whole numbers exactly, hence EXPECT_EQ.
    EXPECT_EQ(welded.steel, 2 * 200 * 14 + (400 - 2 * 14) * 10);
    EXPECT_DOUBLE_EQ(welded.bars, bars);
    EXPECT_DOUBLE_EQ(welded.concrete, 600 * 300 - 9320 - bars);
    EXPECT_DOUBLE_EQ(welded.TotalSteelMass(), (9320 + bars) * 1e-6 * 7850);
    const Prices prices{500, 4000, 3000};
    // Concrete is priced per m³, steel and bars per tonne at 7.85 t/m³: about 84.60 + 292.65 +
    // 34.92 = 412.17 per metre.
    EXPECT_DOUBLE_EQ(welded.Cost(prices),
                     (180000 - 9320 - bars) * 1e-6 * 500 + 9320 * 1e-6 * 7.85 * 4000 + bars * 1e-6 * 7.85 * 3000);

    // A standard section: its tabulated area, root fillets included.
    const sections::SteelSection& hn = sections::FindSection("HN400×200×8×13");
    // With a standard section the steel comes from the table, in cm², and not from numbers, which
    // still describe the welded section. The plates alone of this one would be 5200 + 2992 = 8192
    // mm², so the table must give more.
    const MaterialAreas rolled = AreasOf(numbers, &hn);
    EXPECT_DOUBLE_EQ(rolled.steel, hn.area * 100);
    EXPECT_GT(rolled.steel, 2 * 200 * 13 + (400 - 2 * 13) * 8.0);

    EXPECT_EQ(ReadPrice("4200"), 4200.0);
    EXPECT_EQ(ReadPrice("0"), 0.0);
    // Zero is accepted as a price but a negative one is not; 1e400 is well formed yet too large
    // for a double.
    for (const std::string_view bad : {"-1", "", "abc", "1e400"}) {
        EXPECT_FALSE(ReadPrice(bad)) << bad;
    }
}

TEST_F(DesignSearchTest, CandidatesAreNumberedWithTheFirstInputSlowest)
{
    const DesignSpace space = SmallSpace();
    ASSERT_EQ(space.Count(), 4U * 4U * 4U);
    EXPECT_EQ(space.SearchedTexts(0), (std::vector<std::string>{"section=HN400×200×8×13", "h=500", "bottom-count=2"}));
    EXPECT_EQ(space.SearchedTexts(1), (std::vector<std::string>{"section=HN400×200×8×13", "h=500", "bottom-count=3"}));
    EXPECT_EQ(space.SearchedTexts(4), (std::vector<std::string>{"section=HN400×200×8×13", "h=600", "bottom-count=2"}));
    EXPECT_EQ(space.SearchedTexts(63),
              (std::vector<std::string>{"section=HN600×200×11×17", "h=800", "bottom-count=5"}));

    // The section sets its four dimensions, and the steel is centred in the
    // depth where as and as' are not given.
    const std::uint64_t index = 3 * 16 + 1 * 4 + 1;  // HN600, h=600, three bars
    const Candidate candidate = space.At(index);
    EXPECT_EQ(candidate.inputs.Text(Input::SteelDepth), "600");
    EXPECT_EQ(candidate.inputs.Text(Input::WebThickness), "11");
    EXPECT_EQ(candidate.inputs.Text(Input::Depth), "600");
    EXPECT_EQ(candidate.inputs.Text(Input::BottomBarCount), "3");
    // The covers are read from the record, whose inputs are those of the run: a 600 deep section
    // in a 600 deep beam leaves (600 − 600) / 2 = 0 on either side.
    const BeamRecord record = RunCandidate(space, {}, index);
    const InputTexts& run = record.beam.inputs;
    EXPECT_EQ(run.Text(Input::TensionFlangeCover), "0");
    EXPECT_EQ(run.Text(Input::CompressionFlangeCover), "0");
    EXPECT_EQ(candidate.standard, &sections::FindSection("HN600×200×11×17"));
    EXPECT_EQ(candidate.numbers[Index(Input::Depth)], 600.0);
    // The cover is neither fixed nor searched but follows from h and the section, so it varies;
    // the width is fixed in the base.
    EXPECT_TRUE(space.Varies(Input::TensionFlangeCover));
    EXPECT_TRUE(space.Varies(Input::WebThickness));
    EXPECT_FALSE(space.Varies(Input::Width));
}

// The search against running every candidate one by one and sorting them
// by the stated order.
TEST_F(DesignSearchTest, TheBestAreThoseOfRunningAndSortingEveryCandidate)
{
    for (const Objective objective : {Objective::Cost, Objective::Mass}) {
        const DesignSpace space = SmallSpace();
        const DesignSettings settings = Settings(objective, 5);
        std::vector<RankedCandidate> passing;
        std::uint64_t misfits = 0;
        for (std::uint64_t index = 0; index < space.Count(); ++index) {
            const BeamRecord record = RunCandidate(space, settings.checks, index);
            // A candidate that does not fit is counted apart from one that fails its checks, and
            // neither enters the ranking.
            misfits += record.checks.verdict == Verdict::NotApplicable ? 1 : 0;
            if (record.checks.verdict == Verdict::Satisfied) {
                const Candidate candidate = space.At(index);
                const MaterialAreas areas = AreasOf(candidate.numbers, candidate.standard);
                passing.push_back({index, areas.Cost(settings.prices), areas.TotalSteelMass(),
                                   candidate.numbers[Index(Input::Depth)]});
            }
        }
        std::ranges::sort(passing, [objective](const RankedCandidate& a, const RankedCandidate& b) {
            return RanksBefore(a, b, objective);
        });
        // More than five passing candidates force the bounded list to discard some and make the
        // resize a pure cut. A non-zero misfit count keeps that comparison from holding trivially.
        ASSERT_GT(passing.size(), 5U);
        ASSERT_GT(misfits, 0U);
        passing.resize(5);

        DesignSearch search(space, settings);
        search.RunAll();
        EXPECT_EQ(search.Tally().searched, space.Count());
        EXPECT_EQ(search.Tally().misfits, misfits);
        EXPECT_LE(search.Tally().best.size(), 5U);
        EXPECT_TRUE(SameRanking(Ranking(search.Tally(), objective), passing));
    }
}

TEST_F(DesignSearchTest, SlicesAndPartsMergedGiveTheSameTally)
{
    const DesignSpace space = SmallSpace();
    const DesignSettings settings = Settings(Objective::Cost, 3);
    DesignSearch whole(space, settings);
    whole.RunAll();

    DesignSearch sliced(space, settings);
    // 64 = 9 × 7 + 1, so the last slice holds a single candidate and RunNext must stop at the end
    // of the space.
    while (!sliced.Finished()) {
        EXPECT_LE(sliced.RunNext(7), 7U);
    }
    // Parts merged in an order other than the space's, as threads finish.
    DesignTally merged;
    // Half-open ranges of 24, 13 and 27 candidates cover 0 to 63 once. Starting with the last of
    // them would expose a ranking or nearest miss that depends on the order of arrival.
    for (const auto& [begin, end] : {std::pair<std::uint64_t, std::uint64_t>{40, 64}, {0, 13}, {13, 40}}) {
        DesignTally part;
        SearchRange(space, settings, begin, end, part);
        MergeTally(merged, part, settings);
    }
    for (const DesignTally* tally : {&sliced.Tally(), static_cast<const DesignTally*>(&merged)}) {
        EXPECT_EQ(tally->searched, whole.Tally().searched);
        EXPECT_EQ(tally->misfits, whole.Tally().misfits);
        EXPECT_EQ(tally->failing, whole.Tally().failing);
        EXPECT_TRUE(SameRanking(Ranking(*tally, settings.objective), Ranking(whole.Tally(), settings.objective)));
        ASSERT_TRUE(tally->nearest && whole.Tally().nearest);
        EXPECT_EQ(tally->nearest->index, whole.Tally().nearest->index);
    }
}

TEST_F(DesignSearchTest, NoCandidatePassingNamesTheNearestMiss)
{
    DesignSettings settings = Settings();
    settings.checks.design_moment = 5000.0;
    DesignSearch search(SmallSpace(), settings);
    search.RunAll();
    EXPECT_EQ(search.Tally().Passing(), 0U);
    EXPECT_TRUE(search.BestRows().empty());
    ASSERT_TRUE(search.Tally().nearest);
    const NearMiss& nearest = *search.Tally().nearest;
    EXPECT_EQ(nearest.check, Check::Bending);
    // No other candidate that ran comes nearer.
    for (std::uint64_t index = 0; index < search.Space().Count(); ++index) {
        const BeamRecord record = RunCandidate(search.Space(), settings.checks, index);
        if (record.checks.verdict == Verdict::NotApplicable) {
            continue;
        }
        // The nearest miss is the candidate whose largest ratio is smallest. Bending governs it at
        // this moment, so the bending ratios of the others are held against it; the nearest itself
        // passes as equal.
        for (const CheckLine& line : record.checks.lines) {
            if (line.check == Check::Bending && line.ratio) {
                EXPECT_GE(*line.ratio, nearest.largest_ratio) << index;
            }
        }
    }
}

TEST_F(DesignSearchTest, SpacesThatCannotBeSearchedAreRefused)
{
    // The space is validated as it is built, so constructing it is the whole test; nullopt means
    // it was accepted.
    const auto kindOf = [](InputTexts base, std::vector<Sweep> axes) {
        try {
            const DesignSpace space(std::move(base), std::move(axes));
        } catch (const SweepError& error) {
            return std::optional(error.problem().kind);
        }
        return std::optional<SweepProblemKind>();
    };
    EXPECT_EQ(kindOf(Base({{Input::Depth, "600"}}), {ParseSweep("h=500,600")}), SweepProblemKind::SearchedTwice);
    EXPECT_EQ(kindOf({}, {ParseSweep("h=500,600"), ParseSweep("h=700,800")}), SweepProblemKind::SearchedTwice);
    EXPECT_EQ(kindOf(Base({{Input::WebThickness, "10"}}), {ParseSweep("section=HN")}),
              SweepProblemKind::SectionWithDimension);
    EXPECT_EQ(kindOf({}, {ParseSweep("section=HN"), ParseSweep("tf=10,12")}), SweepProblemKind::SectionWithDimension);
    // 10000 × 10000 × 2 = 2e8 candidates are refused while the 1e8 of the last case are accepted,
    // so the limit lies between them.
    EXPECT_EQ(kindOf({}, {ParseSweep("h=1:10000:1"), ParseSweep("b=1:10000:1"), ParseSweep("hs=1:2:1")}),
              SweepProblemKind::TooManyCandidates);
    EXPECT_EQ(kindOf({}, {ParseSweep("h=1:10000:1"), ParseSweep("b=1:10000:1")}), std::nullopt);
}

}  // namespace
}  // namespace srcbeam::study
