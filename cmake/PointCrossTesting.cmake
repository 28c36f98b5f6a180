# The tests of a cross build. Debian has no libgtest-dev for some targets
# (riscv64 in Debian 12), so GoogleTest is built from the source that Debian's
# googletest package ships, with the cross compiler, for every target alike.
# The tests run under CMAKE_CROSSCOMPILING_EMULATOR, and so does every program
# they start. Sets GTest_FOUND; GoogleTest itself names GTest::gtest_main.
include_guard(GLOBAL)

set(POINT_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH
  "GoogleTest's source, built for the target in a cross build (Debian: googletest)")
if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
  message(FATAL_ERROR "point: no emulator to run the ${CMAKE_SYSTEM_PROCESSOR} tests "
    "(Debian: qemu-user-static); or configure with -DBUILD_TESTING=OFF")
endif()
if(NOT EXISTS "${POINT_GOOGLETEST_SOURCE}/CMakeLists.txt")
  set(GTest_FOUND FALSE)
  return()
endif()

set(BUILD_GMOCK OFF)
set(INSTALL_GTEST OFF)
add_subdirectory("${POINT_GOOGLETEST_SOURCE}" "${PROJECT_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL)
# Its headers as a system library's, as libgtest-dev's are: the project's
# warnings are for the project's code.
get_target_property(_point_gtest_include gtest INTERFACE_INCLUDE_DIRECTORIES)
set_target_properties(gtest PROPERTIES INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "${_point_gtest_include}")
set(GTest_FOUND TRUE)
