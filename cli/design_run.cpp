/*
 * Turns a parsed command line into a design search, spreads the candidates over threads and
 * reports the best of them. SplitSearchedKeys moves range and list texts out of the beam into the
 * searched keys, and PrepareDesign builds the axes of the space from those keys, so the split has
 * to come first. SearchOnThreads gives out slices of candidate indices, lets each thread fill a
 * tally of its own and merges the tallies after the join. RunDesign turns the merged tally into
 * rows, on out or in a workbook, and reports the counts and the winner on err.
 */
#include "cli/design_run.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <iostream>
#include <mutex>
#include <ostream>
#include <thread>

#ifdef _WIN32
#include <io.h>

#include <cstdio>
#else
#include <unistd.h>
#endif

#include "calc/fpu_environment.h"
#include "cli/checked_output.h"
#include "cli/message_text.h"
#include "cli/problem_text.h"
#include "cli/sheet_output.h"
#include "cli/xlsx_output.h"
#include "sections/designation.h"
#include "sections/section_inputs.h"
#include "table/csv_writer.h"
#include "table/design_table.h"
#include "workbook/table_book.h"

namespace srcbeam::cli {
namespace {

// Candidates a thread takes at a time: about a millisecond of work, so that
// taking the next slice costs nothing beside it and the threads end together.
constexpr std::uint64_t SliceSize = 512;

// The wait it is used in also ends as soon as the last thread reports, so a short search is not
// held up for a whole interval.
constexpr auto ProgressInterval = std::chrono::milliseconds(200);

// An absent text takes the fallback, but a text that cannot be read is a usage error and does not
// fall back silently.
double PriceOf(const std::optional<std::string>& text, std::string_view key, double fallback)
{
    if (!text) {
        return fallback;
    }
    if (const auto price = study::ReadPrice(*text)) {
        return *price;
    }
    throw UsageError(std::string(key) + " needs a price not below 0, not '" + Abbreviated(*text) + "'");
}

// SplitSearchedKeys has cleared a searched load such as ms=100:200:50 from the beam, so the axes
// are asked as well as the base. A section axis is passed over before its input is looked at.
bool ChecksSomething(const CheckSettings& checks, const study::DesignSpace& space)
{
    if (checks.design_moment || checks.design_shear || space.Base().HasLoad()) {
        return true;
    }
    return std::ranges::any_of(space.Axes(),
                               [](const study::Sweep& axis) { return !axis.sections && IsLoad(axis.input); });
}

std::string Joined(const std::vector<std::string>& texts)
{
    std::string joined;
    for (const std::string& text : texts) {
        joined += joined.empty() ? "" : " ";
        joined += text;
    }
    return joined;
}

std::string CountsLine(const study::DesignTally& tally)
{
    return "searched=" + std::to_string(tally.searched) + " rejected-by-fit=" + std::to_string(tally.misfits) +
           " failing-checks=" + std::to_string(tally.failing) + " passing=" + std::to_string(tally.Passing());
}

std::string NearMissLine(const PreparedDesign& design, const study::NearMiss& miss)
{
    std::string line =
        "no candidate passes every check; the nearest is " + Joined(design.space.SearchedTexts(miss.index));
    // An infinite ratio has no decimals to print, so it is reported as a check without a value.
    if (miss.check) {
        line += miss.largest_ratio == std::numeric_limits<double>::infinity()
                    ? " (" + std::string(Describe(*miss.check).name) + " has no value)"
                    : " (largest ratio " + FormatRatio(miss.largest_ratio) + ", " +
                          std::string(Describe(*miss.check).name) + ")";
    }
    return line;
}

// Streams other than std::cerr count as no terminal, which keeps the progress line's control
// characters out of them. For std::cerr the descriptor is asked, since it may be redirected to a
// file.
bool IsTerminal(const std::ostream& stream)
{
    if (&stream != &std::cerr) {
        return false;
    }
#ifdef _WIN32
    return _isatty(_fileno(stderr)) != 0;
#else
    return isatty(STDERR_FILENO) != 0;
#endif
}

// A range FROM:TO:STEP or a list V1,V2,… rather than one value.
bool IsSearched(std::string_view text)
{
    return text.find(':') != std::string_view::npos || text.find(study::ListSeparator()) != std::string_view::npos;
}

}  // namespace

void SplitSearchedKeys(Invocation& invocation)
{
    // A series name such as HN holds neither a colon nor a list separator, so IsSearched alone
    // would leave it as a single section.
    if (invocation.section && (sections::FindSeries(*invocation.section) || IsSearched(*invocation.section))) {
        invocation.searched.push_back(std::string(sections::SectionKey) + "=" + *invocation.section);
        invocation.section.reset();
    }
    for (const InputInfo& info : InputTable) {
        const auto& text = invocation.beam.inputs.Given(info.input);
        if (text && IsSearched(*text)) {
            // The spec is built before Clear, so it does not depend on the input that is then
            // emptied.
            invocation.searched.push_back(std::string(info.key) + "=" + *text);
            invocation.beam.inputs.Clear(info.input);
        }
    }
}

PreparedDesign PrepareDesign(const Invocation& invocation)
{
    // The beam is validated before any price or range is read, so its problem is the one reported
    // when several texts are wrong.
    if (auto problem = ValidateCase(invocation.beam).problem) {
        throw ProblemError(std::move(*problem));
    }
    study::DesignSettings settings;
    settings.checks = ReadCheckSettings(invocation.beam.checks);
    const study::Prices defaults;
    settings.prices.concrete = PriceOf(invocation.concrete_price, study::ConcretePriceKey, defaults.concrete);
    settings.prices.steel = PriceOf(invocation.steel_price, study::SteelPriceKey, defaults.steel);
    settings.prices.rebar = PriceOf(invocation.rebar_price, study::RebarPriceKey, defaults.rebar);
    // Anything but "mass" ranks by cost.
    settings.objective = invocation.objective == "mass" ? study::Objective::Mass : study::Objective::Cost;
    settings.best = invocation.best.value_or(settings.best);
    // Both parsing a spec and building the space may raise SweepError, which becomes a usage error
    // here. The UsageError thrown inside the block is a CommandError and passes this handler
    // untouched.
    try {
        std::vector<study::Sweep> axes;
        for (const std::string& spec : invocation.searched) {
            axes.push_back(study::ParseSweep(spec));
        }
        study::DesignSpace space(invocation.beam.inputs, std::move(axes));
        if (!ChecksSomething(settings.checks, space)) {
            throw UsageError(
                "--design needs something to check: design-moment, design-shear, or the loads ms, ml "
                "and span");
        }
        return {std::move(space), settings};
    } catch (const study::SweepError& error) {
        throw UsageError(ProblemText(error.problem()));
    }
}

study::DesignTally SearchOnThreads(const PreparedDesign& design, std::size_t jobs, std::ostream* progress)
{
    const std::uint64_t count = design.space.Count();
    // Zero jobs still means one thread; the merge below starts from the first tally, so there must
    // be one.
    const std::size_t threads = std::max<std::size_t>(1, jobs);
    // Sized before the threads start and not resized afterwards; each thread writes its own
    // element, so the search itself needs no lock.
    std::vector<study::DesignTally> tallies(threads);
    std::vector<std::exception_ptr> errors(threads);
    std::atomic<std::uint64_t> next{0};
    std::atomic<std::uint64_t> done{0};
    std::mutex mutex;
    std::condition_variable finished;
    std::size_t running = threads;

    const auto work = [&](std::size_t thread) {
        // The floating-point state is each thread's own: every thread starts
        // from the environment the program sets at start-up.
        ResetFloatingPointEnvironment();
        // An exception leaving a thread's function would end the program through std::terminate,
        // so it is stored here and rethrown by the caller's thread after the join.
        try {
            // fetch_add gives each slice to one thread. With 1000 candidates the begins are 0, 512
            // and 1024: the second slice is cut to 512..1000 and the third ends the loop.
            for (std::uint64_t begin = next.fetch_add(SliceSize); begin < count; begin = next.fetch_add(SliceSize)) {
                const std::uint64_t end = std::min(count, begin + SliceSize);
                study::SearchRange(design.space, design.settings, begin, end, tallies[thread]);
                done += end - begin;
            }
        } catch (...) {
            errors[thread] = std::current_exception();
            // The others stop at their next slice.
            next = count;
        }
        // Reached after a failure too, or the caller would wait for ever. The count changes under
        // the mutex the waiter holds while testing it, so the last notification cannot be missed.
        const std::lock_guard lock(mutex);
        --running;
        finished.notify_all();
    };
    std::vector<std::thread> pool;
    pool.reserve(threads);
    for (std::size_t thread = 0; thread < threads; ++thread) {
        pool.emplace_back(work, thread);
    }
    {
        std::unique_lock lock(mutex);
        // wait_for returns false when the interval passes with threads still running, which is
        // when progress is shown; without a progress stream the loop just waits again.
        while (!finished.wait_for(lock, ProgressInterval, [&] { return running == 0; })) {
            if (progress != nullptr) {
                *progress << "\rsearched " << done.load() << " of " << count << ' ' << std::flush;
            }
        }
    }
    // A thread that has counted itself out may still be releasing the mutex. Joining makes sure
    // that it is done with these locals and that its tally and error can be read.
    for (std::thread& thread : pool) {
        thread.join();
    }
    // Erases the progress line before any error is rethrown, so that what follows starts on an
    // empty line.
    if (progress != nullptr) {
        *progress << "\r\x1b[K" << std::flush;
    }
    // With several failures the lowest thread number wins, not the earliest failure; the others
    // are dropped.
    for (const std::exception_ptr& error : errors) {
        if (error) {
            std::rethrow_exception(error);
        }
    }
    study::DesignTally tally = std::move(tallies.front());
    for (std::size_t thread = 1; thread < threads; ++thread) {
        study::MergeTally(tally, tallies[thread], design.settings);
    }
    return tally;
}

ExitStatus RunDesign(const Invocation& invocation, std::ostream& out, std::ostream& err)
{
    const PreparedDesign design = PrepareDesign(invocation);
    // Done ahead of the search, so a refused path does not cost a full run first.
    if (invocation.sheet_path) {
        CheckSheetPath(*invocation.sheet_path);
    }
    // hardware_concurrency may return 0 when the count is unknown; that becomes one thread.
    const std::size_t jobs = invocation.jobs.value_or(std::max(1U, std::thread::hardware_concurrency()));
    const study::DesignTally tally = SearchOnThreads(design, jobs, IsTerminal(err) ? &err : nullptr);
    const std::vector<study::DesignRow> rows = study::BestRows(design.space, design.settings, tally);

    if (invocation.xlsx_path) {
        workbook::TableBook book;
        table::WriteDesignTable(design.space, rows, book);
        WriteWorkbook(*invocation.xlsx_path, [&] { book.Write(*invocation.xlsx_path); });
    } else {
        table::CsvWriter writer([&out](std::string_view bytes) { WriteChecked(out, bytes); });
        table::WriteDesignTable(design.space, rows, writer);
        writer.Finish();
        // Finish hands over the writer's last bytes, so the stream is flushed after it and a late
        // write failure still surfaces.
        FlushChecked(out);
    }

    err << CountsLine(tally) << '\n';
    if (rows.empty()) {
        err << (tally.nearest ? NearMissLine(design, *tally.nearest) : "no candidate fits the concrete") << '\n';
        // Printed empty so that the last line on err begins with best= whether or not there is a
        // winner. Returning here also keeps rows.front() below from meeting an empty list.
        err << "best=\n";
        return ExitStatus::BeamFailed;
    }
    const std::uint64_t winner = rows.front().rank.index;
    if (invocation.sheet_path) {
        // The winner is run again as a single case: its own inputs replace those of the given
        // beam, and the rest of the beam stays. This comes before the best= line, so a failure
        // raised here leaves no winner announced.
        BeamCase beam = invocation.beam;
        beam.inputs = rows.front().record.beam.inputs;
        WriteSheet(*invocation.sheet_path, RunCase(std::move(beam)));
    }
    err << "best=" << Joined(design.space.SearchedTexts(winner)) << '\n';
    return ExitStatus::Success;
}

}  // namespace srcbeam::cli
