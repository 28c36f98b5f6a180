# The optional link features of the program, each probed by linking a small C++
# program the way the program links and then read back from the result: a
# linker that only warns about a flag, or a script that matches nothing, does
# not count as having the feature. Sets POINT_LINKED_STATIC, POINT_PACK_RELOCS
# and POINT_ORDER_STARTUP, and prints one line for each: used, or why not.
include_guard(GLOBAL)

set(POINT_STARTUP_ORDER_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/startup-order.ld")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${POINT_STARTUP_ORDER_SCRIPT}")
if(NOT CMAKE_READELF)
  find_program(CMAKE_READELF readelf)
endif()

# Full RELRO and section garbage collection, on every link.
set(POINT_LINK_OPTIONS -Wl,-z,relro -Wl,-z,now -Wl,--gc-sections)

set(_point_probes "${CMAKE_BINARY_DIR}/CMakeFiles/point-probes")
file(CONFIGURE OUTPUT "${_point_probes}/probe.cpp"
  CONTENT "#include <iostream>\nint main() { std::cout << \"ok\" << std::endl; }\n")

# _point_probe(<name> <flag> <expect> <reject> <link option>...): sets
# _point_<name> to "" when the probe links static-pie as the program does, with
# the options and warnings fatal, and readelf's headers of it match <expect>
# but not <reject> (either may be ""), else to the reason, which names <flag>.
# Cached until the toolchain, its flags or the options change.
function(_point_probe name flag expect reject)
  file(SHA256 "${POINT_STARTUP_ORDER_SCRIPT}" script)
  string(SHA256 key
    "${CMAKE_CXX_COMPILER};${CMAKE_CXX_FLAGS};${CMAKE_EXE_LINKER_FLAGS};${POINT_LINK_OPTIONS};${ARGN};${script}")
  if(DEFINED CACHE{_point_${name}_key} AND _point_${name}_key STREQUAL key)
    return()
  endif()
  set(dir "${_point_probes}/${name}")
  set(log "${dir}.log")
  file(RELATIVE_PATH shown "${CMAKE_BINARY_DIR}" "${log}")
  try_compile(linked "${dir}" SOURCES "${_point_probes}/probe.cpp"
    COMPILE_DEFINITIONS -fPIE
    LINK_OPTIONS -Wl,--fatal-warnings -static-pie ${POINT_LINK_OPTIONS} ${ARGN}
    OUTPUT_VARIABLE output
    COPY_FILE "${dir}/probe")
  file(WRITE "${log}" "${output}")
  if(NOT linked)
    set(why "the linker failed or only warned on ${flag} (see ${shown})")
  elseif(NOT CMAKE_READELF)
    set(why "no readelf to confirm it in the linked program")
  else()
    execute_process(COMMAND "${CMAKE_READELF}" -hlSW "${dir}/probe"
      OUTPUT_VARIABLE headers RESULT_VARIABLE status)
    file(APPEND "${log}" "${headers}")
    set(why "")
    if(NOT status EQUAL 0)
      set(why "readelf could not read the program linked with ${flag} (see ${shown})")
    elseif((expect AND NOT headers MATCHES "${expect}") OR (reject AND headers MATCHES "${reject}"))
      set(why "the program linked with ${flag} lacks it (see ${shown})")
    endif()
  endif()
  set(_point_${name} "${why}" CACHE INTERNAL "")
  set(_point_${name}_key "${key}" CACHE INTERNAL "")
endfunction()

# _point_feature(<variable> <what> <reason not to use it, or "">): the verdict and its line.
macro(_point_feature variable what why)
  if("${why}" STREQUAL "")
    set(${variable} ON)
    message(STATUS "point: ${what}: used")
  else()
    set(${variable} OFF)
    message(STATUS "point: ${what}: not used: ${why}")
  endif()
endmacro()

# Self-contained: a position-independent program with no interpreter to load it.
if(NOT POINT_STATIC)
  set(_why "POINT_STATIC is OFF")
elseif(POINT_SANITIZERS)
  set(_why "the sanitizers need the shared runtime")
else()
  _point_probe(static -static-pie "Type: +DYN" "INTERP")
  set(_why "${_point_static}")
endif()
_point_feature(POINT_LINKED_STATIC "static-pie" "${_why}")

# Packed relative relocations shrink what static-pie start-up must relocate.
# Only where self-contained: a dynamic program would then need glibc 2.36.
if(NOT POINT_LINKED_STATIC)
  set(_why "only for the static program")
else()
  _point_probe(pack "-z pack-relative-relocs" "\\.relr\\.dyn" "" -Wl,-z,pack-relative-relocs)
  set(_why "${_point_pack}")
endif()
_point_feature(POINT_PACK_RELOCS "packed relative relocations" "${_why}")

# Start-up code gathered in a few pages instead of spread over the program's
# whole text, each page of it a fault (bench/startup-order regenerates it).
if(NOT POINT_STARTUP_ORDER)
  set(_why "POINT_STARTUP_ORDER is OFF")
elseif(NOT POINT_LINKED_STATIC)
  set(_why "only for the static program")
else()
  _point_probe(order cmake/startup-order.ld "\\.text\\.startup\\.order" ""
    "-Wl,-T,${POINT_STARTUP_ORDER_SCRIPT}")
  set(_why "${_point_order}")
endif()
_point_feature(POINT_ORDER_STARTUP "start-up order" "${_why}")
