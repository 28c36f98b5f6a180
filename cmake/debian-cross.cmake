# Toolchain file: cross-build for a Debian architecture with Debian's cross
# compiler (g++-<triplet>), and run what was built under the static user-mode
# emulator (qemu-<cpu>-static, from qemu-user-static), which needs no
# binfmt_misc handler. The presets set POINT_DEBIAN_ARCH: cmake --preset arm64.
set(CMAKE_SYSTEM_NAME Linux)

# Debian architecture, GNU triplet, and the emulator's name for the processor.
set(_point_arches
  "i386     i686-linux-gnu          i386"
  "arm64    aarch64-linux-gnu       aarch64"
  "armel    arm-linux-gnueabi       arm"
  "armhf    arm-linux-gnueabihf     arm"
  "mipsel   mipsel-linux-gnu        mipsel"
  "mips64el mips64el-linux-gnuabi64 mips64el"
  "ppc64el  powerpc64le-linux-gnu   ppc64le"
  "riscv64  riscv64-linux-gnu       riscv64"
  "s390x    s390x-linux-gnu         s390x")

# try_compile's projects read this file again: hand them the architecture.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES POINT_DEBIAN_ARCH)
set(_point_names "")
foreach(_row IN LISTS _point_arches)
  string(REGEX MATCHALL "[^ ]+" _row "${_row}")
  list(GET _row 0 _arch)
  list(APPEND _point_names ${_arch})
  if(_arch STREQUAL "${POINT_DEBIAN_ARCH}")
    list(GET _row 1 _point_triplet)
    list(GET _row 2 _point_cpu)
  endif()
endforeach()
if(NOT _point_triplet)
  list(JOIN _point_names ", " _point_names)
  message(FATAL_ERROR "point: set POINT_DEBIAN_ARCH to one of ${_point_names}, "
    "not \"${POINT_DEBIAN_ARCH}\"")
endif()
set(POINT_DEBIAN_ARCH "${POINT_DEBIAN_ARCH}" CACHE STRING "Debian architecture to cross-build for")

string(REGEX REPLACE "-.*" "" CMAKE_SYSTEM_PROCESSOR "${_point_triplet}")
find_program(CMAKE_C_COMPILER ${_point_triplet}-gcc)
find_program(CMAKE_CXX_COMPILER ${_point_triplet}-g++)
if(NOT CMAKE_CXX_COMPILER)
  message(FATAL_ERROR "point: no ${_point_triplet}-g++ (Debian: g++-${_point_triplet})")
endif()

# The target's libraries and headers only; programs are the build machine's.
set(CMAKE_FIND_ROOT_PATH /usr/${_point_triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The static emulator: the dynamic one would obey the build machine's LD_*
# variables itself. -L finds the target's loader and libraries for a dynamic
# program (the tests; the program with POINT_STATIC=OFF).
find_program(POINT_EMULATOR qemu-${_point_cpu}-static)
if(POINT_EMULATOR)
  set(CMAKE_CROSSCOMPILING_EMULATOR "${POINT_EMULATOR};-L;/usr/${_point_triplet}")
endif()
