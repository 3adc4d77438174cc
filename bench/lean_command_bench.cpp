// What a plain single run of srcbeam-calc costs against the same command
// built without Qt (srcbeam-calc-without-qt: the same sources, with the sheet
// and chart output left out). The command keeps its Qt output in a module
// loaded on first use, so the two must cost the same up to the few
// instructions of the loader's code: a ratio above 1 is what the command
// pays for a library it maps and does not use.
//  - instructions: callgrind's total for the whole process, dynamic loader
//    included; the count does not move with the load of the machine;
//  - peak RSS: wait4's figure, the median of interleaved runs.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

// The worked example with its loads, as a script types it.
const std::vector<std::string> WorkedExample = {"h=600",          "b=300",  "hs=400", "bs=200",
                                                "tf=14",          "tw=10",  "as=100", "as-prime=100",
                                                "bottom-count=4", "ms=200", "ml=150", "span=6"};

struct Finished {
    bool succeeded = false;
    long peak_rss_kib = 0;
};

Finished Run(std::vector<std::string> command, const std::string& output_path)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    argv.reserve(command.size() + 1);
    for (std::string& arg : command) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    const bool started = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    if (!started) {
        return {};
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) {
        return {};
    }
    return {WIFEXITED(status) && WEXITSTATUS(status) == 0, usage.ru_maxrss};
}

std::vector<std::string> Command(const std::string& program)
{
    std::vector<std::string> command{program};
    command.insert(command.end(), WorkedExample.begin(), WorkedExample.end());
    return command;
}

std::string Contents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The instructions callgrind counts for the whole process, or none when it
// cannot be run.
std::optional<double> Instructions(const std::string& program, const std::string& directory)
{
    const std::string profile = directory + "/srcbeam-lean-command.callgrind";
    std::vector<std::string> command{"valgrind", "--tool=callgrind", "--callgrind-out-file=" + profile};
    const std::vector<std::string> run = Command(program);
    command.insert(command.end(), run.begin(), run.end());
    const bool succeeded = Run(command, "/dev/null").succeeded;
    std::istringstream lines(Contents(profile));
    std::remove(profile.c_str());
    std::string line;
    while (succeeded && std::getline(lines, line)) {
        if (line.starts_with("totals: ") || line.starts_with("summary: ")) {
            return std::strtod(line.c_str() + line.find(' ') + 1, nullptr);
        }
    }
    return std::nullopt;
}

void Ratio(const char* name, double measured, double floor, double goal, const char* unit)
{
    const double ratio = measured / floor;
    std::printf("ratio %-26s %10.0f %s / floor %10.0f %s = %5.2f (goal <= %.1f) %s\n", name, measured, unit, floor,
                unit, ratio, goal, ratio <= goal ? "met" : "MISSED");
}

}  // namespace

int main(int argc, char* argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: lean_command_bench SRCBEAM_CALC SRCBEAM_CALC_WITHOUT_QT\n");
        return 2;
    }
    const std::string command = argv[1];
    const std::string floor = argv[2];
    const char* temporary = std::getenv("TMPDIR");
    const std::string directory = temporary != nullptr ? temporary : "/tmp";
    const std::string command_out = directory + "/srcbeam-lean-command.out";
    const std::string floor_out = directory + "/srcbeam-lean-floor.out";

    // Both must do the same work: the same results, byte for byte.
    const bool both_ran = Run(Command(command), command_out).succeeded && Run(Command(floor), floor_out).succeeded;
    const bool same = both_ran && Contents(command_out) == Contents(floor_out) && !Contents(command_out).empty();
    std::remove(command_out.c_str());
    std::remove(floor_out.c_str());
    if (!same) {
        std::fprintf(stderr, "lean_command_bench: the two builds do not print the same results\n");
        return 1;
    }

    const std::optional<double> command_instructions = Instructions(command, directory);
    const std::optional<double> floor_instructions = Instructions(floor, directory);
    if (command_instructions && floor_instructions && *floor_instructions > 0) {
        Ratio("goal 1: plain run instructions", *command_instructions, *floor_instructions, 1.2, "Ir");
    } else {
        std::printf("goal 1: plain run instructions: not measured, valgrind --tool=callgrind could not be run\n");
    }

    constexpr int Runs = 15;
    std::vector<long> command_rss;
    std::vector<long> floor_rss;
    for (int i = 0; i < Runs; ++i) {
        command_rss.push_back(Run(Command(command), "/dev/null").peak_rss_kib);
        floor_rss.push_back(Run(Command(floor), "/dev/null").peak_rss_kib);
    }
    std::nth_element(command_rss.begin(), command_rss.begin() + Runs / 2, command_rss.end());
    std::nth_element(floor_rss.begin(), floor_rss.begin() + Runs / 2, floor_rss.end());
    Ratio("goal 1: plain run peak RSS", static_cast<double>(command_rss[Runs / 2]),
          static_cast<double>(floor_rss[Runs / 2]), 1.2, "KiB");
    return 0;
}
