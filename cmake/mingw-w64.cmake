# Cross build for 64-bit Windows with Debian's MinGW-w64, win32 thread model: the posix model's
# C++ runtime links a POSIX-thread emulation that imports SuspendThread, GetThreadContext,
# OpenProcess and the like, which antivirus heuristics look for in code loaded into a game.
# GCC 12's win32 model has no std::thread or std::mutex; nothing built for Windows needs them.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-win32)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-win32)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(AIRDRIFT_DLLTOOL x86_64-w64-mingw32-dlltool)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
