# CMake toolchain file: Windows 64-bit programs built on Debian with mingw-w64 (posix thread model,
# for std::thread and the C++ runtime's locks), statically linked so that no runtime DLL goes
# beside the .exe, and run by ctest through wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

# Libraries and headers come from the mingw-w64 tree only, programs from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# libgcc, libstdc++ and winpthread linked into each program.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Test programs and build-time tools of the target run under wine.
find_program(K306_WINE wine REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${K306_WINE})
