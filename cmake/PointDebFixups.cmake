# Run by cpack before it packs: Debian's layout for the .deb, nothing for others.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()
if(CPACK_POINT_STATIC)
  message(FATAL_ERROR "point: Debian Policy forbids static glibc programs; "
    "make the .deb from a build configured with -DPOINT_STATIC=OFF")
endif()

find_program(GZIP gzip REQUIRED)
file(GLOB_RECURSE _stages LIST_DIRECTORIES true "${CPACK_TEMPORARY_DIRECTORY}/*/share/doc/point")
foreach(_doc IN LISTS _stages)
  file(COPY_FILE "${CPACK_POINT_CHANGELOG}" "${_doc}/changelog")
  get_filename_component(_share "${_doc}/../.." ABSOLUTE)
  file(GLOB _pages "${_share}/man/man1/*.1")
  foreach(_file IN LISTS _pages ITEMS "${_doc}/changelog")
    # -n leaves no time stamp, so the package builds reproducibly.
    execute_process(COMMAND "${GZIP}" -9nf "${_file}" COMMAND_ERROR_IS_FATAL ANY)
  endforeach()
endforeach()
