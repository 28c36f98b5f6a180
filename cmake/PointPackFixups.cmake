# Run by cpack before it packs. Folders 0755 in every package, whatever the
# umask of who packs (027 would change the bytes); then Debian's layout for
# the .deb.
file(GLOB_RECURSE _entries LIST_DIRECTORIES true "${CPACK_TEMPORARY_DIRECTORY}/*")
foreach(_entry IN LISTS _entries)
  if(IS_DIRECTORY "${_entry}" AND NOT IS_SYMLINK "${_entry}")
    file(CHMOD "${_entry}" DIRECTORY_PERMISSIONS
      OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  endif()
endforeach()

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
