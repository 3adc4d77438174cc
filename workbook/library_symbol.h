#pragma once

#include <dlfcn.h>

namespace srcbeam::workbook {

// Takes a function of a library loaded on first use (the zip and workbook
// libraries the package only recommends), typed as the header declares it.
template <typename Function>
bool ResolveSymbol(void* library, const char* name, Function& function)
{
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

}  // namespace srcbeam::workbook
