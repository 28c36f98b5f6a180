# Package file times from the source, not the clock, so that packages build
# bit for bit alike. cpack reads SOURCE_DATE_EPOCH: one set by the caller wins;
# else this file, cpack's project config file, sets it to the time of the last
# commit, or outside a git checkout of this project to the changelog's date.
include_guard(GLOBAL)

# point_changelog_epoch(<var> <changelog>): the date of its newest entry, in
# seconds since 1970. Debian's trailer line: " -- who <mail>  Sun, 20 Dec 2026 12:00:00 +0000".
function(point_changelog_epoch var changelog)
  file(STRINGS "${changelog}" trailer REGEX "^ -- " LIMIT_COUNT 1)
  set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  if(NOT trailer MATCHES "  [A-Z][a-z][a-z], ([0-9][0-9]?) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ([0-9][0-9]):([0-9][0-9]):([0-9][0-9]) \\+0000$")
    message(FATAL_ERROR "point: ${changelog}: no trailer line with a date in UTC (+0000)")
  endif()
  set(fields ${CMAKE_MATCH_1} ${CMAKE_MATCH_3} ${CMAKE_MATCH_4} ${CMAKE_MATCH_5} ${CMAKE_MATCH_6})
  list(FIND months "${CMAKE_MATCH_2}" m)
  if(m LESS 0)
    message(FATAL_ERROR "point: ${changelog}: no such month: ${CMAKE_MATCH_2}")
  endif()
  # Leading zeros off, or math() would read 08 as octal.
  list(TRANSFORM fields REPLACE "^0+([0-9])" "\\1")
  foreach(name IN ITEMS day year hour minute second)
    list(POP_FRONT fields ${name})
  endforeach()
  # Days from 1970-01-01, with the year taken to start in March so that the
  # leap day comes last (the civil-from-days method).
  set(y ${year})
  if(m LESS 2)
    math(EXPR y "${y} - 1")
  endif()
  math(EXPR doy "(153 * ((${m} + 10) % 12) + 2) / 5 + ${day} - 1")
  math(EXPR era "${y} / 400")
  math(EXPR yoe "${y} - ${era} * 400")
  math(EXPR days "${era} * 146097 + ${yoe} * 365 + ${yoe} / 4 - ${yoe} / 100 + ${doy} - 719468")
  math(EXPR epoch "((${days} * 24 + ${hour}) * 60 + ${minute}) * 60 + ${second}")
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
