# Packages: a .deb from a dynamic build (Debian forbids static glibc programs),
# and a tarball of the static program for images with no package manager.
include_guard(GLOBAL)

set(POINT_MAINTAINER "point maintainers <maintainers@point.invalid>" CACHE STRING
  "Maintainer named in the Debian package")

set(CPACK_PACKAGE_NAME point)
set(CPACK_PACKAGE_VENDOR "point maintainers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "known-good canary that writes four lines: ok")
set(CPACK_PACKAGE_DESCRIPTION [=[point writes the line ok four times to standard output, each line its own
write, and exits 0. It reads no input, arguments or environment, so its
output is exact to the byte. Use it to check a C++ toolchain, a build or
container image, a sandbox, or the pipes and log collectors that carry a
program's output. A failed write is reported on standard error with status 1.]=])
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")

# Both packages name the target's architecture as Debian does: a cross
# build's, else this machine's (point_1.1.0_arm64.deb, point-1.1.0-linux-arm64.tar.gz).
set(_point_arch "${POINT_DEBIAN_ARCH}")
find_program(DPKG_EXECUTABLE dpkg)
if(NOT _point_arch AND DPKG_EXECUTABLE)
  execute_process(COMMAND "${DPKG_EXECUTABLE}" --print-architecture
    OUTPUT_VARIABLE _point_arch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
endif()
if(NOT _point_arch)
  set(_point_arch "${CMAKE_SYSTEM_PROCESSOR}")
endif()
set(CPACK_SYSTEM_NAME "linux-${_point_arch}")
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE "${_point_arch}")
set(CPACK_GENERATOR TGZ)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${POINT_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)

# Folders 0755 in every package; for the .deb, compresses the man page and
# changelog and refuses a static program.
set(CPACK_POINT_STATIC "${POINT_LINKED_STATIC}")
set(CPACK_POINT_CHANGELOG "${PROJECT_SOURCE_DIR}/docs/changelog")
set(CPACK_PRE_BUILD_SCRIPTS "${CMAKE_CURRENT_LIST_DIR}/PointPackFixups.cmake")

# Reproducible: file times from the source, not the clock, and no mode taken
# from the packer's umask.
find_package(Git QUIET)
set(CPACK_POINT_SOURCE_DIR "${PROJECT_SOURCE_DIR}")
set(CPACK_POINT_GIT "${GIT_EXECUTABLE}")
set(CPACK_PROJECT_CONFIG_FILE "${CMAKE_CURRENT_LIST_DIR}/PointSourceDate.cmake")
set(CPACK_POST_BUILD_SCRIPTS "${CMAKE_CURRENT_LIST_DIR}/PointDebModes.cmake")

include(CPack)
