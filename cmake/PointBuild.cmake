# Options, warnings, hardening and linking for every target of the project.
include_guard(GLOBAL)

option(POINT_STATIC "Link point statically, with no shared library at run time" ON)
option(POINT_WERROR "Treat compiler warnings as errors" OFF)
option(POINT_STARTUP_ORDER "Place the code start-up runs first in the static program" ON)
set(POINT_SANITIZERS "" CACHE STRING
  "Sanitizers to instrument every target with, e.g. address;undefined (links dynamically)")

get_property(_point_multi_config GLOBAL PROPERTY GENERATOR_IS_MULTI_CONFIG)
if(NOT _point_multi_config AND NOT CMAKE_BUILD_TYPE)
  # An unoptimised canary would measure the wrong thing, and fortification needs -O.
  set(CMAKE_BUILD_TYPE Release CACHE STRING "Build type" FORCE)
endif()

set(_point_gcc "$<CXX_COMPILER_ID:GNU>")
set(_point_optimised "$<NOT:$<CONFIG:Debug>>")

include("${CMAKE_CURRENT_LIST_DIR}/PointProbes.cmake")

# Hardening, section garbage collection and the link mode, for C and C++ targets.
# point_harden(<target> [PROGRAM|STATIC]): PROGRAM links in the link mode
# configure chose, STATIC plain -static.
function(point_harden target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "PROGRAM;STATIC" "" "")
  target_compile_options(${target} PRIVATE
    -fPIE ${POINT_HARDENING} -ffunction-sections -fdata-sections)
  if(POINT_SANITIZERS)
    list(JOIN POINT_SANITIZERS "," _san)
    target_compile_options(${target} PRIVATE
      -fsanitize=${_san} -fno-sanitize-recover=all -fno-omit-frame-pointer)
    target_link_options(${target} PRIVATE -fsanitize=${_san})
  else()
    # The sanitizers intercept these calls themselves; fortifying hides them.
    target_compile_definitions(${target} PRIVATE
      $<${_point_optimised}:_FORTIFY_SOURCE=2>)
  endif()
  # -pie after -static-pie would silently make it dynamic again: one or the other.
  if(arg_PROGRAM AND POINT_LINKED_STATIC)
    target_link_options(${target} PRIVATE ${_point_mode_flag})
    if(POINT_PACK_RELOCS)
      target_link_options(${target} PRIVATE -Wl,-z,pack-relative-relocs)
    endif()
    if(POINT_ORDER_STARTUP)
      target_link_options(${target} PRIVATE "-Wl,-T,${POINT_STARTUP_ORDER_SCRIPT}")
      set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${POINT_STARTUP_ORDER_SCRIPT}")
    endif()
  elseif(arg_STATIC)
    target_link_options(${target} PRIVATE -static)
  else()
    target_link_options(${target} PRIVATE -pie)
  endif()
  target_link_options(${target} PRIVATE ${POINT_LINK_OPTIONS})
endfunction()

# Warnings, the language level and hardening, on every C++ target.
# point_defaults(<target> [PROGRAM|STATIC]), as point_harden.
function(point_defaults target)
  target_compile_features(${target} PRIVATE cxx_std_11)
  set_target_properties(${target} PROPERTIES CXX_EXTENSIONS OFF)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion
    -Wold-style-cast -Wcast-qual -Wformat=2 -Wnull-dereference
    -Wdouble-promotion -Wimplicit-fallthrough -Wnon-virtual-dtor
    $<${_point_gcc}:-Wuseless-cast -Wduplicated-cond -Wlogical-op>
    $<$<BOOL:${POINT_WERROR}>:-Werror>)
  point_harden(${target} ${ARGN})
endfunction()
