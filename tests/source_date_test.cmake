# The time packages take where no SOURCE_DATE_EPOCH is set: a changelog's date,
# read the way dpkg reads it, and the changelog's rather than any commit's in a
# folder that is not the top of a checkout. Called by CTest with MODULE, DIR, GIT.
include("${MODULE}")

# A day, the leap day, a turn of the century, hours read as decimal (08, 09).
foreach(case IN ITEMS "Thu, 01 Jan 1970 00:00:00 +0000=0"
                      "Tue, 29 Feb 2000 23:59:59 +0000=951868799"
                      "Wed, 1 Mar 2000 08:09:09 +0000=951898149"
                      "Sun, 20 Dec 2026 12:00:00 +0000=1797768000"
                      "Mon, 01 Mar 2100 00:00:00 +0000=4107542400")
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
