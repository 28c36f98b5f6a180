# The time packages take where no SOURCE_DATE_EPOCH is set: a changelog's
# date, its offset from UTC honoured, and the changelog's rather than any
# commit's in a folder that is not the top of a checkout. Called by CTest with
# MODULE, DIR, GIT.
include("${MODULE}")

foreach(case IN ITEMS "Sun, 20 Dec 2026 12:00:00 +0000=1797768000"
                      "Mon, 01 Mar 2100 01:00:00 +0100=4107542400")
  string(REPLACE "=" ";" case "${case}")
  list(GET case 0 date)
  list(GET case 1 want)
  file(WRITE "${DIR}/changelog" "point (1.0.0) unstable; urgency=medium\n\n  * A change.\n\n -- A <a@example.org>  ${date}\n")
  point_changelog_epoch(got "${DIR}/changelog")
  if(NOT got EQUAL want)
    message(SEND_ERROR "${date}: got ${got}, want ${want}")
  endif()
endforeach()

# Inside the build tree (itself perhaps inside a checkout), not at a checkout's top.
point_source_epoch(got "${DIR}" "${DIR}/changelog" "${GIT}")
if(NOT got EQUAL 4107542400)
  message(SEND_ERROR "outside a checkout's top: got ${got}, not the changelog's date")
endif()
