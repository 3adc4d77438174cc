#include "cli/module_build_section.h"

#include <link.h>
#include <unistd.h>

#include <cstring>
#include <vector>

namespace srcbeam::cli {
namespace {

// A build text is a version and a compiler; anything longer is not ours.
constexpr std::size_t LongestBuild = 256;
constexpr unsigned char NativeClass = __ELF_NATIVE_CLASS == 64 ? ELFCLASS64 : ELFCLASS32;

// Reads exactly size bytes at offset, or nothing.
bool ReadAt(int fd, void* into, std::size_t size, std::uint64_t offset)
{
    auto* bytes = static_cast<char*>(into);
    while (size > 0) {
        const ssize_t got = ::pread(fd, bytes, size, static_cast<off_t>(offset));
        if (got <= 0) {
            return false;
        }
        bytes += got;
        size -= static_cast<std::size_t>(got);
        offset += static_cast<std::uint64_t>(got);
    }
    return true;
}

}  // namespace

BuildSectionRead ReadModuleBuildSection(int fd)
{
    // Only the headers are read, each bounded by the file format's own
    // limits (65,535 sections), never the whole file.
    ElfW(Ehdr) header{};
    if (!ReadAt(fd, &header, sizeof header, 0) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0) {
        return {"it is not a shared library", {}};
    }
    if (header.e_ident[EI_CLASS] != NativeClass || header.e_type != ET_DYN ||
        header.e_shentsize != sizeof(ElfW(Shdr)) || header.e_shstrndx >= header.e_shnum) {
        return {"it is not a shared library for this system", {}};
    }
    std::vector<ElfW(Shdr)> sections(header.e_shnum);
    if (!ReadAt(fd, sections.data(), sections.size() * sizeof(ElfW(Shdr)), header.e_shoff)) {
        return {"its section table cannot be read", {}};
    }
    const ElfW(Shdr)& names = sections[header.e_shstrndx];
    const std::size_t wanted = std::strlen(ModuleBuildSection) + 1;
    for (const ElfW(Shdr) & section : sections) {
        char name[64] = {};
        if (section.sh_name >= names.sh_size || names.sh_size - section.sh_name < wanted ||
            !ReadAt(fd, name, wanted, names.sh_offset + section.sh_name) ||
            std::memcmp(name, ModuleBuildSection, wanted) != 0) {
            continue;
        }
        if (section.sh_size == 0 || section.sh_size > LongestBuild) {
            return {};
        }
        std::string build(section.sh_size, '\0');
        if (!ReadAt(fd, build.data(), build.size(), section.sh_offset)) {
            return {"its build section cannot be read", {}};
        }
        // The section holds the text and its terminating zero.
        build.resize(std::strlen(build.c_str()));
        return {std::nullopt, build};
    }
    return {};
}

}  // namespace srcbeam::cli
