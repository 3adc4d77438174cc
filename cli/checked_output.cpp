#include "cli/checked_output.h"

#include <cerrno>
#include <cstring>
#include <ostream>
#include <string>

#include "cli/exit_status.h"

namespace srcbeam::cli {
namespace {

// errno is cleared before each operation, so a reason is given only when the
// failing write itself left one.
void ThrowIfFailed(const std::ostream& out, int error_number)
{
    if (out) {
        return;
    }
    std::string message = "cannot write results";
    if (error_number != 0) {
        message += ": ";
        message += std::strerror(error_number);
    }
    throw CommandError(ExitStatus::InputOutput, message);
}

}  // namespace

void WriteChecked(std::ostream& out, std::string_view bytes)
{
    errno = 0;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ThrowIfFailed(out, errno);
}

void FlushChecked(std::ostream& out)
{
    errno = 0;
    out.flush();
    ThrowIfFailed(out, errno);
}

}  // namespace srcbeam::cli
