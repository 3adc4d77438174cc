# Cross-compiling srcbeam-calc for 64-bit Windows with MinGW-w64; programs
# built here run under Wine. MinGW's long double is the x87 format, so the
# build uses the x87 unit unless SRCBEAM_SOFT_EXTENDED is on. The C and C++
# run-time libraries are linked statically so the .exe needs no DLLs beside it.
# The compilers of the POSIX thread model: the batch runs on std::thread,
# which the win32 model's library lacks.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
