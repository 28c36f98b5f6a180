# Run by cpack after it packs. cpack writes each member of the .deb's ar
# archive with the mode its file had on disk, so the packer's umask (002, 027)
# would change the bytes; set them to 0644, as dpkg-deb does.
foreach(_deb IN LISTS CPACK_PACKAGE_FILES)
  if(NOT _deb MATCHES "\\.deb$")
    continue()
  endif()
  set(_mode "${CPACK_TEMPORARY_DIRECTORY}/ar-mode")
  file(WRITE "${_mode}" "100644  ")
  file(SIZE "${_deb}" _size)
  set(_at 8) # past "!<arch>\n"; then 60-byte headers, the mode at 40, the size at 48
  while(_at LESS _size)
    file(READ "${_deb}" _header OFFSET ${_at} LIMIT 60)
    string(SUBSTRING "${_header}" 48 10 _length)
    string(STRIP "${_length}" _length)
    math(EXPR _field "${_at} + 40")
    execute_process(COMMAND dd "if=${_mode}" "of=${_deb}" bs=1 seek=${_field} conv=notrunc status=none
      COMMAND_ERROR_IS_FATAL ANY)
    math(EXPR _at "${_at} + 60 + ${_length} + ${_length} % 2")
  endwhile()
endforeach()
