// Whole-process benchmarks, each measured against its floor in the same run:
//  - batch throughput: generated rows through srcbeam-calc --csv against
//    reading and writing the same CSV with the same library, and peak RSS at
//    two row counts (it must not grow with the count);
//  - start-up: process start to the main window shown and painted against a
//    minimal Qt Widgets program with one label, in time and peak RSS.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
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

void Ratio(const char* name, double measured, double floor, double goal, const char* unit)
{
    const double ratio = measured / floor;
    std::printf("ratio %-18s %10.3f %s / floor %10.3f %s = %5.2f (goal <= %.1f) %s\n", name, measured, unit, floor,
                unit, ratio, goal, ratio <= goal ? "met" : "MISSED");
}

}  // namespace

int main(int argc, char* argv[])
{
    if (argc != 6) {
        std::fprintf(stderr, "usage: process_bench SRCBEAM_CALC CSV_PASSTHROUGH STARTUP_PROBE STARTUP_FLOOR ROWS\n");
        return 2;
    }
    const std::string calc = argv[1];
    const std::string passthrough = argv[2];
    const long rows = std::atol(argv[5]);
    const std::string dir = std::getenv("TMPDIR") != nullptr ? std::getenv("TMPDIR") : "/tmp";
    const std::string small = dir + "/srcbeam-bench-small.csv";
    const std::string large = dir + "/srcbeam-bench-large.csv";
    WriteBeams(small, rows / 10);
    WriteBeams(large, rows);

    // Interleaved runs; the fastest of each counts, the least disturbed by
    // whatever else the machine is doing.
    const Measurement batch_small = Run({calc, "--decimal-separator=.", "--csv", small}, "/dev/null");
    Measurement batch{1e9, 0};
    Measurement copy{1e9, 0};
    for (int i = 0; i < 3; ++i) {
        const Measurement b = Run({calc, "--decimal-separator=.", "--csv", large}, "/dev/null");
        const Measurement c = Run({passthrough, large}, "/dev/null");
        batch = {std::min(batch.seconds, b.seconds), std::max(batch.peak_rss_kib, b.peak_rss_kib)};
        copy = {std::min(copy.seconds, c.seconds), std::max(copy.peak_rss_kib, c.peak_rss_kib)};
    }
    std::printf("batch: %ld rows in %.2f s (%.0f rows/s), peak RSS %ld KiB; %ld rows: peak RSS %ld KiB\n", rows,
                batch.seconds, static_cast<double>(rows) / batch.seconds, batch.peak_rss_kib, rows / 10,
                batch_small.peak_rss_kib);
    Ratio("batch time", batch.seconds, copy.seconds, 3.0, "s");
    Ratio("batch RSS growth", static_cast<double>(batch.peak_rss_kib), static_cast<double>(batch_small.peak_rss_kib),
          1.1, "KiB");
    std::remove(small.c_str());
    std::remove(large.c_str());

    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    constexpr int StartupRuns = 15;
    (void)Repeat({argv[3]}, 2);  // warm the page cache for both programs
    (void)Repeat({argv[4]}, 2);
    const Measurement probe = Repeat({argv[3]}, StartupRuns);
    const Measurement floor = Repeat({argv[4]}, StartupRuns);
    Ratio("start-up time", probe.seconds * 1000, floor.seconds * 1000, 1.3, "ms");
    Ratio("start-up RSS", static_cast<double>(probe.peak_rss_kib), static_cast<double>(floor.peak_rss_kib), 1.3, "KiB");
    return 0;
}
