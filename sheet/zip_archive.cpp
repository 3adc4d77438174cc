/*
 * Loads minizip at run time with dlopen and writes a list of named byte strings as a deflated
 * archive. Five function pointers are resolved once into a static table, which the availability
 * check and the writer share. Writing runs open, then the three calls for each entry in turn, then
 * close, and returns a failure as text.
 */
#include "sheet/zip_archive.h"

#include <dlfcn.h>
#include <minizip/zip.h>

namespace srcbeam::sheet {
namespace {

constexpr const char* Library = "libminizip.so.1";

// decltype takes the signatures from the minizip header at compile time, so nothing has to be
// linked.
struct Minizip {
    decltype(&zipOpen64) open = nullptr;
    decltype(&zipOpenNewFileInZip64) openEntry = nullptr;
    decltype(&zipWriteInFileInZip) write = nullptr;
    decltype(&zipCloseFileInZip) closeEntry = nullptr;
    decltype(&zipClose) close = nullptr;
};

template <typename Function>
bool Resolve(void* library, const char* name, Function& function)
{
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

// Loaded once, on first use, and kept for the life of the process.
const Minizip* LoadMinizip()
{
    static const Minizip* const loaded = []() -> const Minizip* {
        void* library = dlopen(Library, RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) {
            return nullptr;
        }
        // Static, so the returned pointer stays valid; the library is left open because the table
        // points into it. A failed load is remembered too, so a library installed later is found
        // only by a new process.
        static Minizip minizip;
        const bool complete = Resolve(library, "zipOpen64", minizip.open) &&
                              Resolve(library, "zipOpenNewFileInZip64", minizip.openEntry) &&
                              Resolve(library, "zipWriteInFileInZip", minizip.write) &&
                              Resolve(library, "zipCloseFileInZip", minizip.closeEntry) &&
                              Resolve(library, "zipClose", minizip.close);
        return complete ? &minizip : nullptr;
    }();
    return loaded;
}

}  // namespace

bool ZipLibraryAvailable()
{
    return LoadMinizip() != nullptr;
}

std::optional<std::string> WriteZip(const std::string& path, const std::vector<ZipEntry>& entries)
{
    const Minizip* zip = LoadMinizip();
    if (zip == nullptr) {
        return std::string("a Word document needs the zip library ") + Library +
               " (Debian package libminizip1), which is not installed; PDF and HTML sheets do not need it";
    }
    zipFile file = zip->open(path.c_str(), APPEND_STATUS_CREATE);
    if (file == nullptr) {
        return "cannot create '" + path + "'";
    }
    bool written = true;
    for (const ZipEntry& entry : entries) {
        zip_fileinfo info{};
        // After the first failure written stays false and the && skips the calls for all later
        // entries.
        written = written &&
                  zip->openEntry(file, entry.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                 Z_DEFAULT_COMPRESSION, 0) == ZIP_OK &&
                  zip->write(file, entry.data.data(), static_cast<unsigned>(entry.data.size())) == ZIP_OK &&
                  zip->closeEntry(file) == ZIP_OK;
    }
    // close stands first in the condition so that it runs even after a failed entry.
    written = zip->close(file, nullptr) == ZIP_OK && written;
    if (!written) {
        return "cannot write '" + path + "'";
    }
    return std::nullopt;
}

}  // namespace srcbeam::sheet
