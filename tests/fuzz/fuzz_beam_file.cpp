// The beam-file reader: any bytes as a file. It returns the file or raises
// BeamFileError, nothing else; a refusal names the file and a line within it
// and is text a message box can show; a file it accepts has a separator a
// number cannot hold, its texts on lines within the file, and saves to a
// file that reads back the same, also after a change of separator.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "beamfile/beam_file.h"
#include "calc/decimal_separator.h"

namespace {

using namespace srcbeam;
using beamfile::BeamFile;
using beamfile::BeamFileError;

constexpr std::string_view Name = "fuzz.srcbeam";

[[noreturn]] void Fail()
{
    std::abort();
}

void CheckRefusal(const std::string& message, std::size_t lines)
{
    if (!message.starts_with(Name) || !IsUtf8(message)) {
        Fail();
    }
    const std::string at = ", line ";
    if (!message.starts_with(std::string(Name) + at)) {
        if (message != std::string(Name) + ": the file is empty") {
            Fail();
        }
        return;
    }
    const std::size_t line = std::stoul(message.substr(Name.size() + at.size()));
    if (line < 1 || line > lines) {
        Fail();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string content(reinterpret_cast<const char*>(data), size);
    const std::size_t lines = static_cast<std::size_t>(std::count(content.begin(), content.end(), '\n')) + 1;
    BeamFile file;
    try {
        file = beamfile::ParseBeamFile(content, Name);
    } catch (const BeamFileError& error) {
        CheckRefusal(error.what(), lines);
        return 0;
    }
    if (IsPartOfANumber(file.decimalSeparator)) {
        Fail();
    }
    for (const auto& [key, line] : file.lines) {
        if (line < 1 || line > lines) {
            Fail();
        }
    }
    // What was read is saved as read and reads back the same.
    const std::string saved = beamfile::SerializeBeamFile(file);
    const std::string again = beamfile::SerializeBeamFile(beamfile::ParseBeamFile(saved, Name));
    if (again != saved) {
        Fail();
    }
    // Rewriting the numbers for another separator and back changes nothing.
    const std::string other = file.decimalSeparator == "," ? "." : ",";
    const std::string original = file.decimalSeparator;
    beamfile::ConvertToSeparator(file, other);
    beamfile::ConvertToSeparator(file, original);
    if (beamfile::SerializeBeamFile(file) != saved) {
        Fail();
    }
    return 0;
}
