# What the toolchain in use can do, each flag probed by building a small C++
# program the way the program builds, warnings fatal, and each link feature
# then read back from the result: a compiler or linker that only warns about
# a flag, or a script that matches nothing, does not count. Sets
#   POINT_HARDENING       the hardening compile flags the compiler accepts
#   POINT_LINK_OPTIONS    the link options of every target
#   POINT_LINK_MODE       static-pie, static or dynamic, and POINT_LINKED_STATIC
#   POINT_PACK_RELOCS, POINT_ORDER_STARTUP
# and prints one line for each: used, or left out and why.
include_guard(GLOBAL)

set(POINT_STARTUP_ORDER_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/startup-order.ld")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${POINT_STARTUP_ORDER_SCRIPT}")
if(NOT CMAKE_READELF)
  find_program(CMAKE_READELF readelf)
endif()

set(_point_probes "${CMAKE_BINARY_DIR}/CMakeFiles/point-probes")
file(CONFIGURE OUTPUT "${_point_probes}/probe.cpp"
  CONTENT "#include <iostream>\nint main() { std::cout << \"ok\" << std::endl; }\n")

# _point_probe(<name> <flag> COMPILE <option>... LINK <option>... [EXPECT <regex>]
# [REJECT <regex>]): sets _point_<name> to "" when the probe compiles and links
# with the options, warnings fatal, and readelf's headers of it match EXPECT
# but not REJECT; else to the reason, which names <flag> and quotes the tool.
# Cached until the toolchain, its flags, the options or the script change.
function(_point_probe name flag)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "EXPECT;REJECT" "COMPILE;LINK")
  file(SHA256 "${POINT_STARTUP_ORDER_SCRIPT}" script)
  string(SHA256 key "${CMAKE_CXX_COMPILER};${CMAKE_CXX_FLAGS};${CMAKE_EXE_LINKER_FLAGS};${ARGN};${script}")
  if(DEFINED CACHE{_point_${name}_key} AND _point_${name}_key STREQUAL key)
    return()
  endif()
  set(dir "${_point_probes}/${name}")
  set(log "${dir}.log")
  file(RELATIVE_PATH shown "${CMAKE_BINARY_DIR}" "${log}")
  try_compile(built "${dir}" SOURCES "${_point_probes}/probe.cpp"
    COMPILE_DEFINITIONS -fPIE -Werror ${arg_COMPILE}
    LINK_OPTIONS -Wl,--fatal-warnings ${arg_LINK}
    OUTPUT_VARIABLE output
    COPY_FILE "${dir}/probe")
  file(WRITE "${log}" "${output}")
  if(NOT built)
    # The tool's own words: its first complaint, less the path to the tool.
    string(REPLACE ";" "," output "${output}")
    string(REPLACE "\n" ";" lines "${output}")
    set(said "the compiler or linker refused ${flag}")
    foreach(line IN LISTS lines)
      if(line MATCHES "(error|warning): |cannot find " AND NOT line MATCHES "^collect2")
        string(REGEX REPLACE "^[^ :]*/" "" said "${line}")
        break()
      endif()
    endforeach()
    set(why "${said} (see ${shown})")
  elseif(NOT CMAKE_READELF)
    set(why "no readelf to confirm ${flag} in the linked program")
  else()
    execute_process(COMMAND "${CMAKE_READELF}" -hlSW "${dir}/probe"
      OUTPUT_VARIABLE headers RESULT_VARIABLE status)
    file(APPEND "${log}" "${headers}")
    set(why "")
    if(NOT status EQUAL 0)
      set(why "readelf could not read the program built with ${flag} (see ${shown})")
    elseif((arg_EXPECT AND NOT headers MATCHES "${arg_EXPECT}") OR
           (arg_REJECT AND headers MATCHES "${arg_REJECT}"))
      set(why "the program built with ${flag} lacks it (see ${shown})")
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

# ---- Hardening ---------------------------------------------------------------
# Debian's hardening flags for every architecture; the compiler takes those
# its target has (-fcf-protection is x86's, -mbranch-protection arm64's). None
# raises the target's baseline processor.
set(POINT_HARDENING "")
set(POINT_LINK_OPTIONS "")
foreach(_flag IN ITEMS -fstack-protector-strong -fstack-clash-protection -fcf-protection
                       -mbranch-protection=standard -Wl,-z,relro -Wl,-z,now)
  string(REGEX REPLACE "^-(Wl,-z,|m|f)([^=]*).*" "\\2" _name "${_flag}")
  if(_flag MATCHES "^-Wl,")
    _point_probe(${_name} ${_flag} LINK ${_flag})
  else()
    _point_probe(${_name} ${_flag} COMPILE ${_flag})
  endif()
  if(NOT _point_${_name} STREQUAL "")
    message(STATUS "point: hardening: left out ${_flag}: ${_point_${_name}}")
  elseif(_flag MATCHES "^-Wl,")
    list(APPEND POINT_LINK_OPTIONS ${_flag})
  else()
    list(APPEND POINT_HARDENING ${_flag})
  endif()
endforeach()
set(_point_used ${POINT_HARDENING} ${POINT_LINK_OPTIONS})
list(JOIN _point_used " " _point_used)
message(STATUS "point: hardening: ${_point_used}")
list(APPEND POINT_LINK_OPTIONS -Wl,--gc-sections)

# ---- Link mode -----------------------------------------------------------------
# Self-contained, so it runs in an empty root: static-pie keeps the program's
# own address randomised; plain -static runs alone but at a fixed address.
set(POINT_LINK_MODE dynamic)
if(NOT POINT_STATIC)
  set(_why "POINT_STATIC is OFF")
elseif(POINT_SANITIZERS)
  set(_why "the sanitizers need the shared runtime")
else()
  _point_probe(static-pie -static-pie COMPILE ${POINT_HARDENING}
    LINK -static-pie ${POINT_LINK_OPTIONS} EXPECT "Type: +DYN" REJECT "INTERP")
  set(_why "no static-pie: ${_point_static-pie}")
  if(_point_static-pie STREQUAL "")
    set(POINT_LINK_MODE static-pie)
  else()
    _point_probe(static -static COMPILE ${POINT_HARDENING}
      LINK -static ${POINT_LINK_OPTIONS} REJECT "INTERP")
    if(_point_static STREQUAL "")
      set(POINT_LINK_MODE static)
    else()
      string(APPEND _why "; no -static: ${_point_static}")
    endif()
  endif()
endif()
if(POINT_LINK_MODE STREQUAL "static-pie")
  message(STATUS "point: link mode: static-pie")
elseif(POINT_LINK_MODE STREQUAL "static")
  message(STATUS "point: link mode: static, the program at a fixed address: ${_why}")
else()
  message(STATUS "point: link mode: dynamic: ${_why}")
endif()
set(POINT_LINKED_STATIC OFF)
set(_point_mode_flag -pie)
if(NOT POINT_LINK_MODE STREQUAL "dynamic")
  set(POINT_LINKED_STATIC ON)
  set(_point_mode_flag -${POINT_LINK_MODE})
endif()

# ---- Link features of the static program ---------------------------------------
# Packed relative relocations shrink what static-pie start-up must relocate.
# Only where self-contained: a dynamic program would then need glibc 2.36.
if(NOT POINT_LINKED_STATIC)
  set(_why "only for the static program")
else()
  _point_probe(pack "-z pack-relative-relocs" COMPILE ${POINT_HARDENING}
    LINK ${_point_mode_flag} ${POINT_LINK_OPTIONS} -Wl,-z,pack-relative-relocs
    EXPECT "\\.relr\\.dyn")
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
  _point_probe(order cmake/startup-order.ld COMPILE ${POINT_HARDENING}
    LINK ${_point_mode_flag} ${POINT_LINK_OPTIONS} "-Wl,-T,${POINT_STARTUP_ORDER_SCRIPT}"
    EXPECT "\\.text\\.startup\\.order")
  set(_why "${_point_order}")
endif()
_point_feature(POINT_ORDER_STARTUP "start-up order" "${_why}")
