/*
 * Turns a batch row's member name into a file name that the same object has not handed out before.
 * Rejected bytes become underscores, the ends are trimmed, the length is cut, and a repeat gets a
 * counter.
 */
#include "cli/sheet_output.h"

namespace srcbeam::cli {

std::string BatchSheetNames::Next(const std::string& member, std::size_t row)
{
    std::string name;
    for (const char c : member) {
        const auto byte = static_cast<unsigned char>(c);
        const bool unsafe =
            byte < 0x20 || byte == 0x7F || std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos;
        name += unsafe ? '_' : c;
    }
    // No hidden files and no "." or "..".
    name.erase(0, name.find_first_not_of(". "));
    while (!name.empty() && (name.back() == ' ' || name.back() == '.')) {
        name.pop_back();
    }
    if (name.size() > 120) {
        name.resize(120);
        // Do not cut a UTF-8 character in two.
        while (!name.empty() && (static_cast<unsigned char>(name.back()) & 0xC0) == 0x80) {
            name.pop_back();
        }
        if (!name.empty() && static_cast<unsigned char>(name.back()) >= 0xC0) {
            name.pop_back();
        }
    }
    // A member of only dots and spaces is empty by now, because erasing up to npos clears it.
    if (name.empty()) {
        name = "row-" + std::to_string(row);
    }
    std::string unique = name;
    // Suffixed names are remembered too: B1, B1, B1-2 give B1, B1-2, B1-2-2.
    for (int n = 2; used_.contains(unique); ++n) {
        unique = name + "-" + std::to_string(n);
    }
    used_.insert(unique);
    return unique;
}

}  // namespace srcbeam::cli
