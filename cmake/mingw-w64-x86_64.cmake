# Cross build for 64-bit Windows with Debian's mingw-w64 compilers (posix thread model, which
# std::thread and std::jthread need). The libraries come from scripts/windows_deps.sh: every folder
# under VELKARO_WINDOWS_SYSROOT is one library's install prefix.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(triple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${triple}-g++-posix)
set(CMAKE_RC_COMPILER ${triple}-windres)
set(CMAKE_AR ${triple}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB ${triple}-ranlib CACHE FILEPATH "")

if(NOT VELKARO_WINDOWS_SYSROOT AND DEFINED ENV{VELKARO_WINDOWS_SYSROOT})
  set(VELKARO_WINDOWS_SYSROOT $ENV{VELKARO_WINDOWS_SYSROOT})
endif()
set(prefixes /usr/${triple})
if(VELKARO_WINDOWS_SYSROOT)
  # Passed on to try_compile projects, which read this file again.
  set(ENV{VELKARO_WINDOWS_SYSROOT} ${VELKARO_WINDOWS_SYSROOT})
  file(GLOB libs LIST_DIRECTORIES true ${VELKARO_WINDOWS_SYSROOT}/*)
  list(APPEND prefixes ${libs})
  set(pc_dirs ${libs})
  list(TRANSFORM pc_dirs APPEND /lib/pkgconfig)
  string(REPLACE ";" ":" pc_path "${pc_dirs}")
  set(ENV{PKG_CONFIG_LIBDIR} ${pc_path})
endif()
# Qt for Windows from scripts/windows_qt.sh, with Debian's Qt of the same version as host tools.
if(NOT VELKARO_WINDOWS_QT AND DEFINED ENV{VELKARO_WINDOWS_QT})
  set(VELKARO_WINDOWS_QT $ENV{VELKARO_WINDOWS_QT})
endif()
if(VELKARO_WINDOWS_QT)
  set(ENV{VELKARO_WINDOWS_QT} ${VELKARO_WINDOWS_QT})
  list(APPEND prefixes ${VELKARO_WINDOWS_QT})
  set(QT_HOST_PATH /usr)
  set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake)
endif()
set(CMAKE_FIND_ROOT_PATH ${prefixes})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Self-contained executables: only Windows' own DLLs to ship. With the window, the programs share
# Qt's C++ runtime, the MinGW DLLs shipped beside them (scripts/windows_build.sh says which).
if(NOT VELKARO_WINDOWS_SHARED_RUNTIME)
  set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
endif()
set(OPENSSL_USE_STATIC_LIBS TRUE)
set(ZLIB_USE_STATIC_LIBS TRUE)
