/*
 * Guards descriptors 0 to 2 in two steps, both without effect on Windows: closed ones are filled,
 * then the outputs are compared with the inputs by device and inode. The filling has to come
 * before any other file is opened, since that file would take the free number.
 */
#include "cli/standard_streams.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <cerrno>

#include "cli/exit_status.h"
#include "cli/message_text.h"

namespace srcbeam::cli {

void HoldClosedStandardDescriptors()
{
#ifndef _WIN32
    // Ascending order matters: the lower numbers are already taken when a closed one is reached,
    // so open() returns exactly fd.
    for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (::fcntl(fd, F_GETFD) == -1 && errno == EBADF) {
            // open() takes the lowest free number: this one.
            (void)::open("/dev/null", fd == STDIN_FILENO ? O_WRONLY : O_RDONLY);
        }
    }
#endif
}

void RefuseInputsAsOutput(const std::optional<std::string>& csv_path, const std::optional<std::string>& input_path)
{
#ifndef _WIN32
    struct Output {
        int fd;
        const char* name;
    };
    for (const Output output : {Output{STDOUT_FILENO, "standard output"}, Output{STDERR_FILENO, "standard error"}}) {
        struct stat written {};
        // Terminals, pipes and /dev/null may be input and output at once.
        if (::fstat(output.fd, &written) != 0 || !S_ISREG(written.st_mode)) {
            continue;
        }
        for (const auto& path : {csv_path, input_path}) {
            if (!path) {
                continue;
            }
            struct stat read {};
            // An input that cannot be examined raises nothing here.
            const int found = *path == "-" ? ::fstat(STDIN_FILENO, &read) : ::stat(path->c_str(), &read);
            if (found == 0 && read.st_dev == written.st_dev && read.st_ino == written.st_ino) {
                const std::string input = *path == "-" ? "standard input" : "'" + Abbreviated(*path) + "'";
                throw CommandError(ExitStatus::InputOutput,
                                   input + " is also the " + output.name + "; the command would read what it writes");
            }
        }
    }
#else
    (void)csv_path;
    (void)input_path;
#endif
}

}  // namespace srcbeam::cli
