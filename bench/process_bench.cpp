// Whole-process benchmarks, each measured against its floor in the same run:
//  - batch throughput: generated rows through srcbeam-calc --csv against
//    reading the same CSV with the same reader and writing the same bytes
//    from a precomputed output, and peak RSS at two row counts (it must not
//    grow with the count);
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

extern char** environ;

namespace {

struct Measurement {
    double seconds = 0;
    long peak_rss_kib = 0;
};

Measurement Run(const std::vector<std::string>& command, const char* output_path)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output_path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char*> argv;
    for (const std::string& arg : command) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        std::fprintf(stderr, "cannot start %s\n", argv[0]);
        std::exit(1);
    }
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    const auto stop = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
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

// Every column of a generated row repeats with a period dividing this, so the
// program's output for the first RowPeriod rows is its output for any row.
constexpr long RowPeriod = 300;

void WriteBeams(const std::string& path, long rows)
{
    std::ofstream out(path, std::ios::binary);
    out << "h,b,top-count,top-diameter,bottom-count,bottom-diameter,hs,bs,tf,tw,as,as-prime,concrete,steel,ms,ml,"
           "span\r\n";
    for (long i = 0; i < rows; ++i) {
        const long h = 500 + i % 300;
        out << h << ',' << 250 + i % 100 << ",2,12," << 2 + i % 5 << ",20,400,200,14,10,100,100,C" << 20 + 5 * (i % 4)
            << ",Q235," << 100 + i % 150 << ",80,6\r\n";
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
        std::printf(" (goal <= %.1f) %s\n", *goal, ratio <= *goal ? "met" : "MISSED");
    } else {
        std::printf(" (for information)\n");
    }
}

void Batch(const std::string& calc, const std::string& floor, long rows)
{
    const std::string dir = std::getenv("TMPDIR") != nullptr ? std::getenv("TMPDIR") : "/tmp";
    const std::string period = dir + "/srcbeam-bench-period.csv";
    const std::string period_out = dir + "/srcbeam-bench-period-out.csv";
    const std::string small = dir + "/srcbeam-bench-small.csv";
    const std::string large = dir + "/srcbeam-bench-large.csv";
    const std::string calc_out = dir + "/srcbeam-bench-calc-out.csv";
    const std::string floor_out = dir + "/srcbeam-bench-floor-out.csv";
    WriteBeams(period, RowPeriod);
    WriteBeams(small, rows / 10);
    WriteBeams(large, rows);
    const std::vector<std::string> calc_command{calc, "--decimal-separator=.", "--csv", large};
    const std::vector<std::string> floor_command{floor, large, period_out, std::to_string(RowPeriod)};
    (void)Run({calc, "--decimal-separator=.", "--csv", period}, period_out.c_str());

    // The floor must write what the program writes, byte for byte.
    Measurement batch = Run(calc_command, calc_out.c_str());
    Measurement copy = Run(floor_command, floor_out.c_str());
    if (!SameBytes(calc_out, floor_out)) {
        std::fprintf(stderr, "batch floor output differs from srcbeam-calc's\n");
        std::exit(1);
    }
    std::remove(calc_out.c_str());
    std::remove(floor_out.c_str());

    // Interleaved runs; the fastest of each counts, the least disturbed by
    // whatever else the machine is doing.
    const Measurement batch_small = Run({calc, "--decimal-separator=.", "--csv", small}, "/dev/null");
    for (int i = 0; i < 3; ++i) {
        const Measurement b = Run(calc_command, "/dev/null");
        const Measurement c = Run(floor_command, "/dev/null");
        batch = {std::min(batch.seconds, b.seconds), std::max(batch.peak_rss_kib, b.peak_rss_kib)};
        copy = {std::min(copy.seconds, c.seconds), std::max(copy.peak_rss_kib, c.peak_rss_kib)};
    }
    std::printf("batch: %ld rows in %.2f s (%.0f rows/s), peak RSS %ld KiB; %ld rows: peak RSS %ld KiB\n", rows,
                batch.seconds, static_cast<double>(rows) / batch.seconds, batch.peak_rss_kib, rows / 10,
                batch_small.peak_rss_kib);
    Ratio("batch time", batch.seconds, copy.seconds, 1.5, "s");
    Ratio("batch RSS growth", static_cast<double>(batch.peak_rss_kib), static_cast<double>(batch_small.peak_rss_kib),
          1.1, "KiB");
    for (const std::string& path : {period, period_out, small, large}) {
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
    const std::string name = std::string("start-up time, ") + platform;
    const std::string rss = std::string("start-up RSS, ") + platform;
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
