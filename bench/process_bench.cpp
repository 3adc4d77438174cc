// Whole-process benchmarks, each measured against its floor in the same run:
//  - batch cost: instructions per row (callgrind, which the machine's load
//    does not change) of srcbeam-calc --csv on one thread against
//    batch_floor, the same calculations with nothing read or written, and of
//    the JSON batch against the CSV batch; each the difference between a
//    run of many rows and one of none, divided by the rows;
//  - batch threads: --jobs 2 against --jobs 1 in time on a large file with
//    failing and malformed rows, after checking that both write the same
//    bytes; rows per second; peak RSS at two row counts (it must not grow
//    with the count);
//  - design search: instructions per candidate of srcbeam-calc --design on
//    one thread against design_floor, the same candidates run by the same
//    runner with nothing ranked, kept or written; --jobs 2 against --jobs 1
//    on 1,000,000 candidates in time and processor time, after checking
//    both write the same bytes; peak RSS at 10,000 and 1,000,000 candidates;
//  - start-up: process start to the main window shown and painted against a
//    minimal Qt Widgets program with one Chinese label in the same font
//    (and, for reference, one Latin label), in time and peak RSS, on the
//    offscreen platform and on an X server (Xvfb) when one can be started,
//    the three programs run in turn;
//  - with SRCBEAM_BENCH_OLD (make bench OLD=PATH), a build of the previous
//    landed commit against this one: the batch's processor time and minor
//    faults from alternate runs, instructions per batch row and per sweep
//    point.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "bench/generated_beams.h"

extern char** environ;

namespace {

struct Measurement {
    double seconds = 0;
    long peak_rss_kib = 0;
    double processor_seconds = 0;  // user and system
    long minor_faults = 0;
};

double Seconds(const timeval& time)
{
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
}

Measurement Run(const std::vector<std::string>& command, const char* output_path, int expected_status = 0,
                const char* error_path = nullptr)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output_path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (error_path != nullptr) {
        posix_spawn_file_actions_addopen(&actions, 2, error_path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    }
    std::vector<char*> argv;
    for (const std::string& arg : command) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        std::fprintf(stderr, "cannot start %s\n", argv[0]);
        std::exit(1);
    }
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    const auto stop = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != expected_status) {
        std::fprintf(stderr, "%s failed\n", argv[0]);
        std::exit(1);
    }
    return {std::chrono::duration<double>(stop - start).count(), usage.ru_maxrss,
            Seconds(usage.ru_utime) + Seconds(usage.ru_stime), usage.ru_minflt};
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The commands run in turn, runs times over (a, b, c, a, b, c, …), so that
// whatever else the machine does falls on each alike: for each, the median
// time, processor time and minor faults, and the largest peak RSS.
std::vector<Measurement> Alternate(const std::vector<std::vector<std::string>>& commands, int runs,
                                   int expected_status = 0)
{
    std::vector<std::vector<Measurement>> all(commands.size());
    for (int i = 0; i < runs; ++i) {
        for (std::size_t c = 0; c < commands.size(); ++c) {
            all[c].push_back(Run(commands[c], "/dev/null", expected_status));
        }
    }
    std::vector<Measurement> medians;
    for (const std::vector<Measurement>& runs_of_one : all) {
        std::vector<double> times;
        std::vector<double> processor;
        std::vector<double> faults;
        long rss = 0;
        for (const Measurement& m : runs_of_one) {
            times.push_back(m.seconds);
            processor.push_back(m.processor_seconds);
            faults.push_back(static_cast<double>(m.minor_faults));
            rss = std::max(rss, m.peak_rss_kib);
        }
        medians.push_back({Median(times), rss, Median(processor), static_cast<long>(Median(faults))});
    }
    return medians;
}

// The generated beams, each field as batch_floor has it; with faults, a
// row whose width is zero (the calculation fails) every 97 rows and a
// malformed one (a stray quote) every 101.
void WriteBeams(const std::string& path, long rows, bool faults = false)
{
    std::ofstream out(path, std::ios::binary);
    for (std::size_t column = 0; column < srcbeam::bench::GeneratedKeys.size(); ++column) {
        out << (column == 0 ? "" : ",") << srcbeam::bench::GeneratedKeys[column];
    }
    out << "\r\n";
    for (long i = 0; i < rows; ++i) {
        std::vector<std::string> fields = srcbeam::bench::GeneratedFields(i);
        if (faults && i % 97 == 96) {
            fields[1] = "0";
        }
        if (faults && i % 101 == 100) {
            fields[0] = "6\"00";
        }
        for (std::size_t column = 0; column < fields.size(); ++column) {
            out << (column == 0 ? "" : ",") << fields[column];
        }
        out << "\r\n";
    }
}

bool SameBytes(const std::string& a, const std::string& b)
{
    std::ifstream fa(a, std::ios::binary);
    std::ifstream fb(b, std::ios::binary);
    std::vector<char> ba(1 << 20);
    std::vector<char> bb(1 << 20);
    while (fa && fb) {
        fa.read(ba.data(), static_cast<std::streamsize>(ba.size()));
        fb.read(bb.data(), static_cast<std::streamsize>(bb.size()));
        if (fa.gcount() != fb.gcount() || !std::equal(ba.begin(), ba.begin() + fa.gcount(), bb.begin())) {
            return false;
        }
    }
    return !fa && !fb;
}

void Ratio(const char* name, double measured, double floor, std::optional<double> goal, const char* unit)
{
    const double ratio = measured / floor;
    std::printf("ratio %-26s %10.3f %s / floor %10.3f %s = %5.2f", name, measured, unit, floor, unit, ratio);
    if (goal) {
        std::printf(" (goal <= %.2g) %s\n", *goal, ratio <= *goal ? "met" : "MISSED");
    } else {
        std::printf(" (for information)\n");
    }
}

// The instructions a command runs, as callgrind counts them; none when
// valgrind cannot be run.
std::optional<double> Instructions(const std::vector<std::string>& command, const std::string& log)
{
    std::vector<std::string> counted{"valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null"};
    counted.insert(counted.end(), command.begin(), command.end());
    (void)Run(counted, "/dev/null", 0, log.c_str());
    std::ifstream in(log);
    const std::string marker = "Collected : ";
    for (std::string line; std::getline(in, line);) {
        if (const auto at = line.find(marker); at != std::string::npos) {
            return std::strtod(line.c_str() + at + marker.size(), nullptr);
        }
    }
    return std::nullopt;
}

// Instructions per row: a run over rows less a run over none.
double InstructionsPerRow(const std::vector<std::string>& with_rows, const std::vector<std::string>& without, long rows,
                          const std::string& log)
{
    const std::optional<double> full = Instructions(with_rows, log);
    const std::optional<double> empty = Instructions(without, log);
    if (!full || !empty) {
        std::fprintf(stderr, "valgrind gave no instruction count; see %s\n", log.c_str());
        std::exit(1);
    }
    return (*full - *empty) / static_cast<double>(rows);
}

// Instructions per row of the batch, its JSON form and its floor.
void BatchInstructions(const std::string& calc, const std::string& floor, const std::string& dir)
{
    constexpr long CountedRows = 20000;
    const std::string rows = dir + "/srcbeam-bench-counted.csv";
    const std::string none = dir + "/srcbeam-bench-none.csv";
    const std::string log = dir + "/srcbeam-bench-callgrind.log";
    WriteBeams(rows, CountedRows);
    WriteBeams(none, 0);
    const auto batch = [&](const std::string& input, bool json) {
        std::vector<std::string> command{calc, "--decimal-separator=.", "--jobs", "1"};
        if (json) {
            command.emplace_back("--json");
        }
        command.insert(command.end(), {"--csv", input});
        return command;
    };
    const double csv = InstructionsPerRow(batch(rows, false), batch(none, false), CountedRows, log);
    const double json = InstructionsPerRow(batch(rows, true), batch(none, true), CountedRows, log);
    const double calculations =
        InstructionsPerRow({floor, std::to_string(CountedRows)}, {floor, "0"}, CountedRows, log);
    Ratio("goal 2: batch instr/row", csv, calculations, 1.3, "Ir");
    Ratio("goal 4: JSON batch instr/row", json, csv, 1.5, "Ir");
    for (const std::string& path : {rows, none, log}) {
        std::remove(path.c_str());
    }
}

void Batch(const std::string& calc, const std::string& floor, long rows)
{
    const std::string dir = std::getenv("TMPDIR") != nullptr ? std::getenv("TMPDIR") : "/tmp";
    BatchInstructions(calc, floor, dir);

    const std::string small = dir + "/srcbeam-bench-small.csv";
    const std::string large = dir + "/srcbeam-bench-large.csv";
    const std::string one_out = dir + "/srcbeam-bench-jobs1-out.csv";
    const std::string two_out = dir + "/srcbeam-bench-jobs2-out.csv";
    WriteBeams(small, rows / 10, true);
    WriteBeams(large, rows, true);
    const auto batch = [&](const char* jobs, const std::string& input) {
        return std::vector<std::string>{calc, "--decimal-separator=.", "--jobs", jobs, "--csv", input};
    };
    // A failing row makes the status 1, on any number of threads; the
    // output must be the same bytes.
    constexpr int Failed = 1;
    Measurement one = Run(batch("1", large), one_out.c_str(), Failed);
    Measurement two = Run(batch("2", large), two_out.c_str(), Failed);
    if (!SameBytes(one_out, two_out)) {
        std::fprintf(stderr, "the batch on two threads wrote other bytes than on one\n");
        std::exit(1);
    }
    std::remove(one_out.c_str());
    std::remove(two_out.c_str());

    // Interleaved runs; the fastest of each counts, the least disturbed by
    // whatever else the machine is doing.
    const Measurement two_small = Run(batch("2", small), "/dev/null", Failed);
    for (int i = 0; i < 2; ++i) {
        const Measurement o = Run(batch("1", large), "/dev/null", Failed);
        const Measurement t = Run(batch("2", large), "/dev/null", Failed);
        one = {std::min(one.seconds, o.seconds), std::max(one.peak_rss_kib, o.peak_rss_kib)};
        two = {std::min(two.seconds, t.seconds), std::max(two.peak_rss_kib, t.peak_rss_kib)};
    }
    std::printf(
        "batch: %ld rows (1 %% failing, 1 %% malformed), same bytes on 1 and 2 threads; 1 thread %.2f s "
        "(%.0f rows/s), 2 threads %.2f s (%.0f rows/s)\n",
        rows, one.seconds, static_cast<double>(rows) / one.seconds, two.seconds,
        static_cast<double>(rows) / two.seconds);
    Ratio("goal 3: batch --jobs 2 time", two.seconds, one.seconds, 1 / 1.8, "s");
    Ratio("batch RSS growth", static_cast<double>(two.peak_rss_kib), static_cast<double>(two_small.peak_rss_kib), 1.1,
          "KiB");
    for (const std::string& path : {small, large}) {
        std::remove(path.c_str());
    }
}

// The worked example searched for the cheapest beam that carries the design
// actions and loads, over the inputs given.
std::vector<std::string> DesignCommand(const std::string& program, const std::vector<std::string>& searched,
                                       const char* jobs)
{
    // as and as' are left to the placement rule, as a designer leaves them.
    std::vector<std::string> command{
        program, "--decimal-separator=.", "--design",         "--jobs", jobs,     "hs=400", "bs=200", "tf=14",
        "tw=10", "design-moment=500",     "design-shear=700", "ms=200", "ml=150", "span=6"};
    command.insert(command.end(), searched.begin(), searched.end());
    return command;
}

void DesignSearch(const std::string& calc, const std::string& floor)
{
    const std::string dir = std::getenv("TMPDIR") != nullptr ? std::getenv("TMPDIR") : "/tmp";
    const std::string log = dir + "/srcbeam-bench-design-callgrind.log";
    // 3,000 candidates against 3 (one depth, where all pass, so that the
    // search ends with status 0): the difference is 2,997 candidates, for the
    // search and for its floor, which runs the same ones.
    const std::vector<std::string> counted{"h=500:1499:1", "b=300", "bottom-diameter=16,20,25"};
    const std::vector<std::string> few{"h=1200:1200:1", "b=300", "bottom-diameter=16,20,25"};
    const auto floor_command = [&floor](const char* runs, const std::vector<std::string>& searched) {
        std::vector<std::string> command = DesignCommand(floor, searched, "1");
        // design_floor takes the run count and the keys, without the options.
        command.erase(command.begin() + 1, command.begin() + 5);
        command.insert(command.begin() + 1, runs);
        return command;
    };
    const double search =
        InstructionsPerRow(DesignCommand(calc, counted, "1"), DesignCommand(calc, few, "1"), 3000 - 3, log);
    const double calculations =
        InstructionsPerRow(floor_command("3000", counted), floor_command("3", counted), 3000 - 3, log);
    Ratio("design search instr/candidate", search, calculations, 1.2, "Ir");
    std::remove(log.c_str());

    // 1,000 depths × 200 widths × 5 bar counts; a tenth of a per cent of it
    // for the memory at a small count.
    const std::vector<std::string> million{"h=500:1499:1", "b=250:449:1", "bottom-count=2:6"};
    const std::vector<std::string> ten_thousand{"h=500:1499:1", "b=300:309:1", "bottom-count=4"};
    const std::string one_out = dir + "/srcbeam-bench-design-1.csv";
    const std::string two_out = dir + "/srcbeam-bench-design-2.csv";
    const std::string one_err = dir + "/srcbeam-bench-design-1.err";
    const std::string two_err = dir + "/srcbeam-bench-design-2.err";
    (void)Run(DesignCommand(calc, million, "1"), one_out.c_str(), 0, one_err.c_str());
    (void)Run(DesignCommand(calc, million, "2"), two_out.c_str(), 0, two_err.c_str());
    if (!SameBytes(one_out, two_out) || !SameBytes(one_err, two_err)) {
        std::fprintf(stderr, "the design search on two threads wrote other bytes than on one\n");
        std::exit(1);
    }
    for (const std::string& path : {one_out, two_out, one_err, two_err}) {
        std::remove(path.c_str());
    }
    const std::vector<Measurement> timed =
        Alternate({DesignCommand(calc, million, "1"), DesignCommand(calc, million, "2")}, 3);
    const Measurement small = Alternate({DesignCommand(calc, ten_thousand, "2")}, 1).front();
    std::printf(
        "design search: 1,000,000 candidates, same bytes on 1 and 2 threads; 1 thread %.2f s, 2 threads %.2f s\n",
        timed[0].seconds, timed[1].seconds);
    Ratio("design --jobs 2 time", timed[1].seconds, timed[0].seconds, 1 / 1.8, "s");
    Ratio("design --jobs 2 CPU time", timed[1].processor_seconds, timed[0].processor_seconds, std::nullopt, "s");
    Ratio("design RSS growth", static_cast<double>(timed[1].peak_rss_kib), static_cast<double>(small.peak_rss_kib), 1.1,
          "KiB");
}

// An X server of our own on a free display, ready when it has written its
// display number.
class Xvfb {
public:
    Xvfb()
    {
        int fds[2];
        if (pipe(fds) != 0) {
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const std::string fd = std::to_string(fds[1]);
        std::vector<std::string> args{"Xvfb", "-displayfd", fd, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"};
        std::vector<char*> argv;
        for (std::string& arg : args) {
            argv.push_back(arg.data());
        }
        argv.push_back(nullptr);
        const bool started = posix_spawnp(&pid_, "Xvfb", &actions, nullptr, argv.data(), environ) == 0;
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        std::string number;
        char c = 0;
        while (started && read(fds[0], &c, 1) == 1 && c != '\n') {
            number += c;
        }
        close(fds[0]);
        if (!started) {
            pid_ = 0;
        } else if (!number.empty()) {
            display_ = ":" + number;
        }
    }
    ~Xvfb()
    {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    Xvfb(const Xvfb&) = delete;
    Xvfb& operator=(const Xvfb&) = delete;

    [[nodiscard]] const std::string& Display() const { return display_; }

private:
    pid_t pid_ = 0;
    std::string display_;
};

void Startup(const char* platform, const std::string& probe, const std::string& floor)
{
    constexpr int StartupRuns = 15;
    const std::vector<std::vector<std::string>> commands{{probe}, {floor, "chinese"}, {floor, "latin"}};
    // Warm the page cache for the three programs.
    (void)Alternate(commands, 2);
    const std::vector<Measurement> measured = Alternate(commands, StartupRuns);
    const Measurement& program = measured[0];
    const Measurement& chinese = measured[1];
    const Measurement& latin = measured[2];
    const std::string name = std::string("goal 5: start-up time, ") + platform;
    const std::string rss = std::string("goal 5: start-up RSS, ") + platform;
    Ratio(name.c_str(), program.seconds * 1000, chinese.seconds * 1000, 1.2, "ms");
    Ratio(rss.c_str(), static_cast<double>(program.peak_rss_kib), static_cast<double>(chinese.peak_rss_kib), 1.2,
          "KiB");
    Ratio((name + " (Latin floor)").c_str(), program.seconds * 1000, latin.seconds * 1000, std::nullopt, "ms");
    Ratio((rss + " (Latin floor)").c_str(), static_cast<double>(program.peak_rss_kib),
          static_cast<double>(latin.peak_rss_kib), std::nullopt, "KiB");
    const std::string processor = std::string("start-up CPU time, ") + platform;
    Ratio(processor.c_str(), program.processor_seconds * 1000, chinese.processor_seconds * 1000, std::nullopt, "ms");
}

// The previous landed build against this one, each figure from runs taken
// alternately (old, new, old, new, …): the one-thread batch in processor
// time and minor faults per 100,000 rows, after checking both write the same
// bytes; instructions per batch row and per sweep point (callgrind).
void AgainstPrevious(const std::string& old_calc, const std::string& calc, const std::string& dir)
{
    std::printf("against the previous build %s\n", old_calc.c_str());
    constexpr long TimedRows = 100000;
    constexpr int TimedRuns = 5;
    const std::string rows = dir + "/srcbeam-bench-previous.csv";
    const std::string old_out = dir + "/srcbeam-bench-previous-old.csv";
    const std::string new_out = dir + "/srcbeam-bench-previous-new.csv";
    WriteBeams(rows, TimedRows, true);
    const auto batch = [&rows](const std::string& program) {
        return std::vector<std::string>{program, "--decimal-separator=.", "--jobs", "1", "--csv", rows};
    };
    constexpr int Failed = 1;
    (void)Run(batch(old_calc), old_out.c_str(), Failed);
    (void)Run(batch(calc), new_out.c_str(), Failed);
    if (!SameBytes(old_out, new_out)) {
        std::fprintf(stderr, "the batch wrote other bytes than the previous build\n");
        std::exit(1);
    }
    const std::vector<Measurement> timed = Alternate({batch(old_calc), batch(calc)}, TimedRuns, Failed);
    Ratio("batch CPU time, 100,000 rows", timed[1].processor_seconds, timed[0].processor_seconds, 0.85, "s");
    Ratio("batch minor faults/100,000 rows", static_cast<double>(timed[1].minor_faults),
          static_cast<double>(timed[0].minor_faults), std::nullopt, "");

    constexpr long CountedRows = 20000;
    const std::string counted = dir + "/srcbeam-bench-previous-counted.csv";
    const std::string none = dir + "/srcbeam-bench-previous-none.csv";
    const std::string log = dir + "/srcbeam-bench-previous-callgrind.log";
    WriteBeams(counted, CountedRows);
    WriteBeams(none, 0);
    const auto counted_batch = [&](const std::string& program, const std::string& input) {
        return std::vector<std::string>{program, "--decimal-separator=.", "--jobs", "1", "--csv", input};
    };
    const double old_row =
        InstructionsPerRow(counted_batch(old_calc, counted), counted_batch(old_calc, none), CountedRows, log);
    const double new_row =
        InstructionsPerRow(counted_batch(calc, counted), counted_batch(calc, none), CountedRows, log);
    Ratio("batch instr/row", new_row, old_row, 1.0, "Ir");

    // The worked example with its short-term moment swept over 10,000
    // points, less one point.
    constexpr long SweptPoints = 10000;
    const auto sweep = [](const std::string& program, const char* range) {
        return std::vector<std::string>{program,          "--decimal-separator=.",
                                        "--sweep",        range,
                                        "h=600",          "b=300",
                                        "hs=400",         "bs=200",
                                        "tf=14",          "tw=10",
                                        "as=100",         "as-prime=100",
                                        "bottom-count=4", "ml=150",
                                        "span=6"};
    };
    const char* const all = "ms=100:1099.9:0.1";
    const char* const one = "ms=100:100:1";
    const double old_point = InstructionsPerRow(sweep(old_calc, all), sweep(old_calc, one), SweptPoints - 1, log);
    const double new_point = InstructionsPerRow(sweep(calc, all), sweep(calc, one), SweptPoints - 1, log);
    Ratio("sweep instr/point", new_point, old_point, 1.0, "Ir");
    for (const std::string& path : {rows, old_out, new_out, counted, none, log}) {
        std::remove(path.c_str());
    }
}

}  // namespace

int main(int argc, char* argv[])
{
    if (argc != 7) {
        std::fprintf(stderr,
                     "usage: process_bench SRCBEAM_CALC BATCH_FLOOR DESIGN_FLOOR STARTUP_PROBE STARTUP_FLOOR ROWS\n");
        return 2;
    }
    // Each figure as soon as it is known, in order with the children's output.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    Batch(argv[1], argv[2], std::atol(argv[6]));
    DesignSearch(argv[1], argv[3]);
    // make bench OLD=PATH: a build of the previous landed commit, its
    // srcbeam-calc or the build directory holding it.
    if (const char* old = std::getenv("SRCBEAM_BENCH_OLD"); old != nullptr && *old != '\0') {
        const std::string dir = std::getenv("TMPDIR") != nullptr ? std::getenv("TMPDIR") : "/tmp";
        std::string program = old;
        if (access((program + "/cli/srcbeam-calc").c_str(), X_OK) == 0) {
            program += "/cli/srcbeam-calc";
        }
        AgainstPrevious(program, argv[1], dir);
    }

    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    Startup("offscreen", argv[4], argv[5]);

    const Xvfb server;
    if (server.Display().empty()) {
        std::printf("start-up on X: not measured, Xvfb could not be started\n");
        return 0;
    }
    setenv("DISPLAY", server.Display().c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    Startup("Xvfb", argv[4], argv[5]);
    return 0;
}
