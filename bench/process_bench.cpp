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
//  - start-up: process start to the main window shown and painted against a
//    minimal Qt Widgets program with one Chinese label in the same font
//    (and, for reference, one Latin label), in time and peak RSS, on the
//    offscreen platform and on an X server (Xvfb) when one can be started.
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
};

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
    return {std::chrono::duration<double>(stop - start).count(), usage.ru_maxrss};
}

// The median time and the largest peak RSS of several runs.
Measurement Repeat(const std::vector<std::string>& command, int runs)
{
    std::vector<double> times;
    long rss = 0;
    for (int i = 0; i < runs; ++i) {
        const Measurement m = Run(command, "/dev/null");
        times.push_back(m.seconds);
        rss = std::max(rss, m.peak_rss_kib);
    }
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], rss};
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
    // Warm the page cache for both programs.
    (void)Repeat({probe}, 2);
    (void)Repeat({floor, "chinese"}, 2);
    (void)Repeat({floor, "latin"}, 2);
    const Measurement program = Repeat({probe}, StartupRuns);
    const Measurement chinese = Repeat({floor, "chinese"}, StartupRuns);
    const Measurement latin = Repeat({floor, "latin"}, StartupRuns);
    const std::string name = std::string("goal 5: start-up time, ") + platform;
    const std::string rss = std::string("goal 5: start-up RSS, ") + platform;
    Ratio(name.c_str(), program.seconds * 1000, chinese.seconds * 1000, 1.2, "ms");
    Ratio(rss.c_str(), static_cast<double>(program.peak_rss_kib), static_cast<double>(chinese.peak_rss_kib), 1.2,
          "KiB");
    Ratio((name + " (Latin floor)").c_str(), program.seconds * 1000, latin.seconds * 1000, std::nullopt, "ms");
    Ratio((rss + " (Latin floor)").c_str(), static_cast<double>(program.peak_rss_kib),
          static_cast<double>(latin.peak_rss_kib), std::nullopt, "KiB");
}

}  // namespace

int main(int argc, char* argv[])
{
    if (argc != 6) {
        std::fprintf(stderr, "usage: process_bench SRCBEAM_CALC BATCH_FLOOR STARTUP_PROBE STARTUP_FLOOR ROWS\n");
        return 2;
    }
    // Each figure as soon as it is known, in order with the children's output.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    Batch(argv[1], argv[2], std::atol(argv[5]));

    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    Startup("offscreen", argv[3], argv[4]);

    const Xvfb server;
    if (server.Display().empty()) {
        std::printf("start-up on X: not measured, Xvfb could not be started\n");
        return 0;
    }
    setenv("DISPLAY", server.Display().c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    Startup("Xvfb", argv[3], argv[4]);
    return 0;
}
