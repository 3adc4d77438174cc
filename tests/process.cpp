/*
 * Runs a program through fork and execve with its standard streams redirected, waits for it and
 * returns its exit code and output. The argument and environment arrays are built before the fork,
 * because the child may not allocate memory between fork and exec. Output goes to temporary files
 * instead of pipes the parent would have to drain, so the parent can simply wait for the child and
 * read them afterwards. Smaller helpers join argument lists and split simple CSV text into rows.
 */
#include "tests/process.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace srcbeam::test {
namespace {

// mkstemp overwrites the six X's in place and creates the file, which reserves the name. The file
// stays on disk until someone removes it: Slurp or RunProcess.
std::string TempPath(const char* tag)
{
    const char* dir = std::getenv("TMPDIR");
    std::string path = std::string(dir != nullptr ? dir : "/tmp") + "/srcbeam-" + tag + "-XXXXXX";
    const int fd = ::mkstemp(path.data());
    if (fd < 0) {
        throw std::runtime_error("mkstemp failed");
    }
    ::close(fd);
    return path;
}

// Reading also deletes the file, so a path can be slurped once. Binary mode leaves line ends as
// the program wrote them.
std::string Slurp(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    std::remove(path.c_str());
    return text.str();
}

// Between fork and exec only async-signal-safe calls; a failure ends the
// child with 127.
void RedirectOrDie(const char* path, int flags, int target)
{
    const int fd = ::open(path, flags, 0644);
    if (fd < 0 || ::dup2(fd, target) < 0) {
        ::_exit(127);
    }
    ::close(fd);
}

}  // namespace

ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                         const ProcessOptions& options)
{
    // With neither a path nor a text the child reads an empty temporary file and meets end of file
    // at once. When both are given, the path wins.
    const std::string in_path = options.stdin_path.value_or(TempPath("in"));
    if (!options.stdin_path && options.stdin_text) {
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the child opens it.
        std::ofstream(in_path, std::ios::binary) << *options.stdin_text;
    }
    const std::string out_path = options.stdout_kind == Stdout::File ? options.stdout_path : TempPath("out");
    const std::string err_path = TempPath("err");

    // The pointers refer to the caller's strings, which outlive the fork. The casts are there
    // because execve takes pointers to non-const char. Both arrays must end in a null pointer.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& arg : args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    std::vector<std::string> environment(
        environ, environ + [] {
            std::size_t n = 0;
            while (environ[n] != nullptr) {
                ++n;
            }
            return n;
        }());
    environment.insert(environment.end(), options.extra_environment.begin(), options.extra_environment.end());
    // Pointers are taken after the last insertion, since a growing vector moves its strings and
    // would leave earlier pointers dangling.
    std::vector<char*> envp;
    for (std::string& entry : environment) {
        envp.push_back(entry.data());
    }
    envp.push_back(nullptr);

    int pipe_fds[2] = {-1, -1};
    const bool broken_pipe =
        options.stdout_kind == Stdout::BrokenPipe || options.stdout_kind == Stdout::BrokenPipeSignalled;
    if (broken_pipe) {
        if (::pipe(pipe_fds) != 0) {
            throw std::runtime_error("pipe failed");
        }
        // The reader is gone before the child starts: a child quick to write
        // must not find the parent's read end still open.
        ::close(pipe_fds[0]);
    }

    const pid_t pid = ::fork();
    if (pid < 0) {
        throw std::runtime_error("cannot start " + program);
    }
    if (pid == 0) {
        RedirectOrDie(in_path.c_str(), O_RDONLY, 0);
        switch (options.stdout_kind) {
            case Stdout::Captured:
            case Stdout::File:
                // O_CREAT matters for Stdout::File, where the caller's file may not exist yet. The
                // error file below was already created by TempPath.
                RedirectOrDie(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 1);
                break;
            case Stdout::Closed:
                ::close(1);
                break;
            // An ignored signal stays ignored across execve, so the program sees its write fail
            // with EPIPE instead of being killed.
            case Stdout::BrokenPipe:
                ::dup2(pipe_fds[1], 1);
                ::close(pipe_fds[1]);
                ::signal(SIGPIPE, SIG_IGN);
                break;
            // The default action is set explicitly because the child would otherwise inherit an
            // ignored SIGPIPE from the test runner.
            case Stdout::BrokenPipeSignalled:
                ::dup2(pipe_fds[1], 1);
                ::close(pipe_fds[1]);
                ::signal(SIGPIPE, SIG_DFL);
                break;
        }
        RedirectOrDie(err_path.c_str(), O_WRONLY | O_TRUNC, 2);
        // The limit survives execve. It comes after the redirections, so it mainly binds the
        // program itself.
        if (options.address_space_limit) {
            const rlimit limit{*options.address_space_limit, *options.address_space_limit};
            ::setrlimit(RLIMIT_AS, &limit);
        }
        ::execve(program.c_str(), argv.data(), envp.data());
        ::_exit(127);
    }
    if (broken_pipe) {
        ::close(pipe_fds[1]);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);

    ProcessResult result;
    // An exit code of 127 can also mean that a redirection or execve failed in the child.
    result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // A file the caller named is left in place for the caller to read. For a closed or broken
    // output, out stays empty and the unused temporary file is removed.
    if (options.stdout_kind == Stdout::Captured) {
        result.out = Slurp(out_path);
    } else if (options.stdout_kind != Stdout::File) {
        std::remove(out_path.c_str());
    }
    result.err = Slurp(err_path);
    if (!options.stdin_path) {
        std::remove(in_path.c_str());
    }
    return result;
}

ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::optional<std::string>& stdin_text)
{
    ProcessOptions options;
    options.stdin_text = stdin_text;
    return RunProcess(program, args, options);
}

std::vector<std::string> With(std::vector<std::string> args, const std::vector<std::string>& more)
{
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

std::vector<std::vector<std::string>> CsvRows(const std::string& csv)
{
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines(csv);
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        std::vector<std::string> fields;
        std::istringstream cells(line);
        std::string cell;
        while (std::getline(cells, cell, ',')) {
            fields.push_back(cell);
        }
        // getline reports no empty cell after a final comma: "a,b," yields a and b, and the third,
        // empty field is added here.
        if (line.ends_with(',')) {
            fields.emplace_back();
        }
        rows.push_back(fields);
    }
    return rows;
}

}  // namespace srcbeam::test
