// Loaded with LD_PRELOAD into the command under test: dlopen of the library
// named in SRCBEAM_MISSING_LIBRARY fails as it does where that library's
// package is not installed.
#include <dlfcn.h>

#include <cstdlib>
#include <cstring>

extern "C" void* dlopen(const char* file, int mode)
{
    const char* missing = std::getenv("SRCBEAM_MISSING_LIBRARY");
    if (file != nullptr && missing != nullptr && std::strcmp(file, missing) == 0) {
        return nullptr;
    }
    using OpenFunction = void* (*)(const char*, int);
    static const auto next = reinterpret_cast<OpenFunction>(dlsym(RTLD_NEXT, "dlopen"));
    return next(file, mode);
}
