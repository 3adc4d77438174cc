/*
 * Reads the system clock and formats the local calendar day.
 */
#include "calc/title_block.h"

#include <array>
#include <ctime>

namespace srcbeam {

std::string TodayIsoDate()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    // Destination first here, unlike localtime_r; both avoid localtime's shared static buffer.
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    std::array<char, 16> buffer{};
    const std::size_t length = std::strftime(buffer.data(), buffer.size(), "%Y-%m-%d", &local);
    return {buffer.data(), length};
}

}  // namespace srcbeam
