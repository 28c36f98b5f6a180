# Installs the build into a fresh folder and runs the black-box tests against
# the installed program. Called by CTest with BUILD_DIR, PREFIX, CONFIG, TESTS
# and, in a cross build, the EMULATOR that runs TESTS.
file(REMOVE_RECURSE "${PREFIX}")
execute_process(
  COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}" --config "${CONFIG}"
  OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)

foreach(_file IN ITEMS bin/point share/man/man1/point.1 share/doc/point/copyright)
  if(NOT EXISTS "${PREFIX}/${_file}")
    message(FATAL_ERROR "install: ${_file} is missing under ${PREFIX}")
  endif()
endforeach()

execute_process(
  COMMAND "${CMAKE_COMMAND}" -E env "POINT_EXE=${PREFIX}/bin/point"
          ${EMULATOR} "${TESTS}" --gtest_filter=Contract*:Contract/*
  RESULT_VARIABLE _status)
if(NOT _status EQUAL 0)
  message(FATAL_ERROR "install: the installed program fails its contract")
endif()
