# cmake -P script: puts beside the programs of a disk folder the runtime they need on
# a desktop that lacks the build's libraries, and the disk's autorun.sh.
#   DISK           the disk folder; the four programs are already in it
#   PROGRAMS       the programs' names, separated by "|"
#   QT_PLUGINS     Qt's plugin folder
#   EXTRA_LIBS     libraries loaded at run time rather than linked ("|"), by soname path
#   FONTS          font files for the faces disks name most ("|")
#   SOUND_FONT     the General MIDI sound font
#   JACK_STANDIN   the stand-in for JACK's client library (libjack.so.0)
#   AUTORUN_IN     the template of autorun.sh
#   OBJDUMP        objdump, which reads the libraries' dependencies
cmake_minimum_required(VERSION 3.25)
foreach(_v DISK PROGRAMS QT_PLUGINS EXTRA_LIBS FONTS SOUND_FONT JACK_STANDIN AUTORUN_IN OBJDUMP)
  if(NOT DEFINED ${_v})
    message(FATAL_ERROR "AssembleRuntime: ${_v} is not set")
  endif()
  string(REPLACE "|" ";" ${_v} "${${_v}}")
endforeach()

# The base left to the machine: libraries tied to its drivers, display, sound server
# or configuration, which every desktop has and which must stay its own. The list
# follows the AppImage project's exclusion list, narrowed to what these programs load.
set(BASE_LIBRARIES
  # C library and dynamic loader
  ld-linux ld-linux-x86-64 libc libm libmvec libdl libpthread librt libresolv libanl libutil
  libthread_db libBrokenLocale libnss_[a-z]+
  # compiler runtime
  libstdc\\+\\+ libgcc_s
  # X11 and xcb core
  libX11 libX11-xcb libxcb libXau libXdmcp libXext libXrender libICE libSM
  # GL, EGL, DRM, GBM, Vulkan. Not libOpenGL: Qt links it but calls nothing in it, and
  # desktops without Qt often lack it (it is a package of its own); the disk carries
  # it, a thin front of GL's dispatch, which stays the machine's as the rest of GL.
  libGL libGLX libEGL libGLdispatch libglapi libdrm libgbm libvulkan
  # Wayland client libraries
  libwayland-client libwayland-cursor libwayland-egl libwayland-server
  # fonts and shaping, and what they read with
  libfontconfig libfreetype libharfbuzz libexpat libz libpng16
  # GLib, D-Bus, the init system's client library
  libglib-2\\.0 libgobject-2\\.0 libgio-2\\.0 libgmodule-2\\.0 libgthread-2\\.0 libdbus-1 libsystemd libudev
  # sound servers' client libraries (JACK's has a stand-in on the disk, below)
  libasound libpulse libpulse-simple libpulsecommon-[0-9.]+ libjack libpipewire-0\\.3)
set(_pre "")
foreach(_b ${BASE_LIBRARIES})
  list(APPEND _pre "^${_b}\\.so(\\.[0-9]+)*$")
endforeach()

set(_runtime ${DISK}/runtime)
file(REMOVE_RECURSE ${_runtime})
file(MAKE_DIRECTORY ${_runtime}/lib ${_runtime}/plugins ${_runtime}/fonts ${_runtime}/sf2)

# Qt's plugins for X11 and Wayland and for typed input; no GL integrations: the
# programs paint with the CPU, and the machine's GL drivers stay out of the picture.
set(_plugins
  platforms/libqxcb.so
  platforms/libqwayland-generic.so
  wayland-shell-integration/libxdg-shell.so
  wayland-decoration-client/libbradient.so
  platforminputcontexts/libcomposeplatforminputcontextplugin.so
  platforminputcontexts/libibusplatforminputcontextplugin.so)
set(_modules "")
foreach(_p ${_plugins})
  if(NOT EXISTS ${QT_PLUGINS}/${_p})
    message(FATAL_ERROR "Qt plugin ${QT_PLUGINS}/${_p} is missing (qt6-base, qt6-wayland)")
  endif()
  get_filename_component(_d ${_p} DIRECTORY)
  file(MAKE_DIRECTORY ${_runtime}/plugins/${_d})
  file(COPY_FILE ${QT_PLUGINS}/${_p} ${_runtime}/plugins/${_p})
  list(APPEND _modules ${QT_PLUGINS}/${_p})
endforeach()

set(_exes "")
foreach(_p ${PROGRAMS})
  list(APPEND _exes ${DISK}/${_p})
endforeach()
set(CMAKE_GET_RUNTIME_DEPENDENCIES_PLATFORM linux+elf)
set(CMAKE_GET_RUNTIME_DEPENDENCIES_TOOL objdump)
set(CMAKE_GET_RUNTIME_DEPENDENCIES_COMMAND ${OBJDUMP})
file(GET_RUNTIME_DEPENDENCIES
  EXECUTABLES ${_exes}
  LIBRARIES ${EXTRA_LIBS}
  MODULES ${_modules}
  PRE_EXCLUDE_REGEXES ${_pre}
  RESOLVED_DEPENDENCIES_VAR _resolved
  UNRESOLVED_DEPENDENCIES_VAR _unresolved)
if(_unresolved)
  message(FATAL_ERROR "Libraries the programs need were not found: ${_unresolved}")
endif()

# Every library under its soname, as a plain file: FAT and Joliet hold no links.
set(_bundled "")
foreach(_lib ${EXTRA_LIBS} ${_resolved})
  get_filename_component(_name ${_lib} NAME)
  file(REAL_PATH ${_lib} _real)
  file(COPY_FILE ${_real} ${_runtime}/lib/${_name})
  list(APPEND _bundled ${_name})
endforeach()
# The synthesizer links JACK's client library, which many desktops lack and which would
# keep the mixer (and every sound) from loading. The stand-in never connects; it must
# answer every JACK function a bundled library links, as they are bound at load time.
execute_process(COMMAND ${OBJDUMP} -T ${JACK_STANDIN} OUTPUT_VARIABLE _dump COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCHALL "[ \t]\\.text[^\n]*[ \t](jack_[a-z_]+)\n" _defs "${_dump}")
string(REGEX MATCHALL "jack_[a-z_]+" _defined "${_defs}")
foreach(_lib ${EXTRA_LIBS} ${_resolved})
  execute_process(COMMAND ${OBJDUMP} -p -T ${_lib} OUTPUT_VARIABLE _dump COMMAND_ERROR_IS_FATAL ANY)
  if(NOT _dump MATCHES "NEEDED +libjack\\.so\\.0")
    continue()
  endif()
  string(REGEX MATCHALL "\\*UND\\*[^\n]*[ \t]jack_[a-z_]+\n" _undefs "${_dump}")
  string(REGEX MATCHALL "jack_[a-z_]+" _wanted "${_undefs}")
  foreach(_sym ${_wanted})
    if(NOT _sym IN_LIST _defined)
      message(FATAL_ERROR "${_lib} needs ${_sym}, which the JACK stand-in ${JACK_STANDIN} lacks")
    endif()
  endforeach()
endforeach()
file(COPY_FILE ${JACK_STANDIN} ${_runtime}/lib/libjack.so.0)
list(APPEND _bundled libjack.so.0)
list(REMOVE_DUPLICATES _bundled)
list(SORT _bundled CASE INSENSITIVE)
foreach(_f ${FONTS})
  get_filename_component(_n ${_f} NAME)
  file(COPY_FILE ${_f} ${_runtime}/fonts/${_n})
endforeach()
file(REAL_PATH ${SOUND_FONT} _sf2)
file(COPY_FILE ${_sf2} ${_runtime}/sf2/TimGM6mb.sf2)

# The oldest C library that runs everything: the highest symbol version named.
set(_glibc 0)
set(_glibcxx 0)
file(GLOB_RECURSE _objects ${_runtime}/lib/* ${_runtime}/plugins/*)
foreach(_o ${_exes} ${_objects})
  file(STRINGS ${_o} _versions REGEX "^GLIBC(XX)?_[0-9.]+$")
  foreach(_v ${_versions})
    if(_v MATCHES "^GLIBC_(.*)$" AND CMAKE_MATCH_1 VERSION_GREATER _glibc)
      set(_glibc ${CMAKE_MATCH_1})
    elseif(_v MATCHES "^GLIBCXX_(.*)$" AND CMAKE_MATCH_1 VERSION_GREATER _glibcxx)
      set(_glibcxx ${CMAKE_MATCH_1})
    endif()
  endforeach()
endforeach()
list(GET _exes 0 _first)
file(STRINGS ${_first} _interp REGEX "^/.*/ld-linux[^/]*\\.so\\.[0-9]+$" LIMIT_COUNT 1)
if(NOT _interp)
  message(FATAL_ERROR "No dynamic loader is named in ${_first}")
endif()
set(GLIBC_NEEDED ${_glibc})
set(LOADER ${_interp})
configure_file(${AUTORUN_IN} ${DISK}/autorun.sh @ONLY)

# Names every stick and disc can hold: no links, no characters FAT refuses, at most
# 64 characters (Joliet), and no two names in a folder that differ only in case.
file(GLOB_RECURSE _all LIST_DIRECTORIES true ${DISK}/*)
set(_seen "")
foreach(_e ${_all})
  get_filename_component(_name ${_e} NAME)
  get_filename_component(_dir ${_e} DIRECTORY)
  if(IS_SYMLINK ${_e})
    message(FATAL_ERROR "The disk holds a symbolic link: ${_e}")
  endif()
  string(LENGTH "${_name}" _len)
  if(_name MATCHES "[<>:\"\\\\|?*]" OR _name MATCHES "[. ]$" OR _len GREATER 64)
    message(FATAL_ERROR "Not a name for FAT or Joliet: ${_e}")
  endif()
  string(TOLOWER "${_e}" _lower)
  if(_lower IN_LIST _seen)
    message(FATAL_ERROR "Two names differ only in letter case: ${_e}")
  endif()
  list(APPEND _seen "${_lower}")
endforeach()

set(_size 0)
file(GLOB_RECURSE _files ${_runtime}/*)
foreach(_f ${_files})
  file(SIZE ${_f} _s)
  math(EXPR _size "${_size} + ${_s}")
endforeach()
math(EXPR _mb "(${_size} + 524288) / 1048576")
list(LENGTH _bundled _count)
list(JOIN _bundled " " _names)
file(WRITE ${DISK}/runtime/contents.txt
  "Runtime of the disk: ${_mb} MB, ${_count} libraries; needs glibc ${_glibc} and libstdc++ GLIBCXX_${_glibcxx}.\n"
  "Bundled libraries: ${_names}\n")
message(STATUS "Disk runtime: ${_mb} MB, ${_count} libraries, needs glibc ${_glibc}, GLIBCXX_${_glibcxx}")
if(_size GREATER 83886080)
  message(FATAL_ERROR "The disk's runtime is ${_mb} MB, over 80 MB")
endif()
