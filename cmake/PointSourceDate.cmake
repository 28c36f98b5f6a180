# Package file times from the source, not the clock, so that packages build
# bit for bit alike. cpack reads SOURCE_DATE_EPOCH: one set by the caller wins;
# else this file, cpack's project config file, sets it to the time of the last
# commit, or outside a git checkout of this project to the changelog's date.
include_guard(GLOBAL)

# point_changelog_epoch(<var> <changelog>): the date of its newest entry, in
# seconds since 1970, as GNU date reads the date of Debian's trailer line:
# " -- who <mail>  Sun, 20 Dec 2026 12:00:00 +0000".
function(point_changelog_epoch var changelog)
  file(STRINGS "${changelog}" trailer REGEX "^ -- " LIMIT_COUNT 1)
  if(NOT trailer MATCHES ">  ([^<>]+)$")
    message(FATAL_ERROR "point: ${changelog}: no trailer line with a date")
  endif()
  execute_process(COMMAND date -u -d "${CMAKE_MATCH_1}" +%s
    OUTPUT_VARIABLE epoch ERROR_VARIABLE error RESULT_VARIABLE status
    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_STRIP_TRAILING_WHITESPACE)
  if(NOT status EQUAL 0 OR NOT epoch MATCHES "^[0-9]+$")
    message(FATAL_ERROR "point: ${changelog}: cannot read the date \"${CMAKE_MATCH_1}\": ${error}")
  endif()
  set(${var} ${epoch} PARENT_SCOPE)
endfunction()

# point_source_epoch(<var> <source dir> <changelog> <git or "">): the last
# commit's time where <source dir> is the top of a git checkout, else the
# changelog's (an unpacked source tarball, or one inside another repository).
function(point_source_epoch var source changelog git)
  if(git)
    execute_process(COMMAND "${git}" -C "${source}" rev-parse --show-toplevel
      OUTPUT_VARIABLE top OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status ERROR_QUIET)
    file(REAL_PATH "${source}" source)
    if(status EQUAL 0 AND top STREQUAL source)
      execute_process(COMMAND "${git}" -C "${source}" log -1 --format=%ct
        OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status ERROR_QUIET)
      if(status EQUAL 0 AND epoch MATCHES "^[0-9]+$")
        set(${var} ${epoch} PARENT_SCOPE)
        return()
      endif()
    endif()
  endif()
  point_changelog_epoch(epoch "${changelog}")
  set(${var} ${epoch} PARENT_SCOPE)
endfunction()

if(CPACK_GENERATOR AND "$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
  point_source_epoch(_epoch "${CPACK_POINT_SOURCE_DIR}" "${CPACK_POINT_CHANGELOG}" "${CPACK_POINT_GIT}")
  set(ENV{SOURCE_DATE_EPOCH} "${_epoch}")
endif()
