# Cross build for 64-bit Windows with the MinGW-w64 compilers of the POSIX thread model (the
# ones std::thread and std::mutex work with). Use: cmake -DCMAKE_TOOLCHAIN_FILE=<this file>.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(pelidor_mingw_prefix x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${pelidor_mingw_prefix}-gcc-posix)
set(CMAKE_CXX_COMPILER ${pelidor_mingw_prefix}-g++-posix)
set(CMAKE_RC_COMPILER ${pelidor_mingw_prefix}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${pelidor_mingw_prefix})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Test programs (and gtest_discover_tests' listing) run under Wine on the build machine.
find_program(PELIDOR_WINE NAMES wine64 wine)
if(PELIDOR_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${PELIDOR_WINE})
endif()
