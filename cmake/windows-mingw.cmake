# Cross-builds for 64-bit Windows with Debian's MinGW-w64 (POSIX threads) against the
# Qt, libjpeg-turbo, SDL2 and SDL2_mixer that scripts/windows-toolchain.sh builds.
#
# DISCORA_WINDOWS_PREFIX names that build. A copy of this file sits in every such build
# and finds its own folder; the copy in the source tree falls back to the environment
# variable of the same name, then to the build the script made last.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(_discora_triplet x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${_discora_triplet}-gcc-posix)
set(CMAKE_CXX_COMPILER ${_discora_triplet}-g++-posix)
set(CMAKE_RC_COMPILER ${_discora_triplet}-windres)
set(CMAKE_ASM_NASM_COMPILER nasm)

if(NOT DISCORA_WINDOWS_PREFIX)
  if(EXISTS "${CMAKE_CURRENT_LIST_DIR}/lib/cmake/Qt6/Qt6Config.cmake")
    set(DISCORA_WINDOWS_PREFIX "${CMAKE_CURRENT_LIST_DIR}")
  elseif(DEFINED ENV{DISCORA_WINDOWS_PREFIX})
    set(DISCORA_WINDOWS_PREFIX "$ENV{DISCORA_WINDOWS_PREFIX}")
  else()
    if(DEFINED ENV{XDG_CACHE_HOME} AND NOT "$ENV{XDG_CACHE_HOME}" STREQUAL "")
      set(_discora_cache "$ENV{XDG_CACHE_HOME}")
    else()
      set(_discora_cache "$ENV{HOME}/.cache")
    endif()
    # "current" is a link the script points at the build it made or found last.
    get_filename_component(DISCORA_WINDOWS_PREFIX "${_discora_cache}/discora-windows/current"
                           REALPATH)
  endif()
endif()
set(DISCORA_WINDOWS_PREFIX "${DISCORA_WINDOWS_PREFIX}" CACHE PATH
    "Folder holding the Windows builds of Qt, libjpeg-turbo, SDL2 and SDL2_mixer")
# try_compile projects read this file again without the cache; hand the folder on.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES DISCORA_WINDOWS_PREFIX)

# Qt's code generators (moc, rcc, uic) run on this machine: the host's own Qt of the
# same version serves them.
set(QT_HOST_PATH "/usr" CACHE PATH "Host Qt's prefix")
set(QT_HOST_PATH_CMAKE_DIR "/usr/lib/x86_64-linux-gnu/cmake" CACHE PATH
    "Host Qt's CMake package folder")

set(CMAKE_FIND_ROOT_PATH "${DISCORA_WINDOWS_PREFIX}" /usr/${_discora_triplet})
list(APPEND CMAKE_PREFIX_PATH "${DISCORA_WINDOWS_PREFIX}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# No pkg-config on this side: a .pc file of the host would hand Linux paths to the
# Windows link.
set(PKG_CONFIG_EXECUTABLE "" CACHE FILEPATH "No pkg-config for the Windows build")

