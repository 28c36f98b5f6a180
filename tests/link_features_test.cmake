# Reads the built program back and compares it with what configure said of its
# link features. Called by CTest with READELF, PROGRAM, MODE, PACK and ORDER.
execute_process(COMMAND "${READELF}" -hlSW "${PROGRAM}"
  OUTPUT_VARIABLE headers COMMAND_ERROR_IS_FATAL ANY)

# agree(<feature> <configure's verdict> <the program shows it> <what shows it>)
function(agree feature used has sign)
  if(used AND NOT has)
    message(SEND_ERROR "configure said \"${feature}: used\", but ${PROGRAM} does not show it (${sign})")
  elseif(has AND NOT used)
    message(SEND_ERROR "configure said \"${feature}: not used\", but ${PROGRAM} shows it (${sign})")
  endif()
endfunction()

# A static program has no interpreter to load it; only static-pie's is of the
# dynamic type, which the kernel may place anywhere.
set(mode dynamic)
if(NOT headers MATCHES "INTERP")
  set(mode static)
  if(headers MATCHES "Type: +DYN")
    set(mode static-pie)
  endif()
endif()
if(NOT mode STREQUAL MODE)
  message(SEND_ERROR "configure said \"link mode: ${MODE}\", but ${PROGRAM} is linked ${mode}")
endif()
foreach(feature IN ITEMS "packed relative relocations|${PACK}|.relr.dyn"
                         "start-up order|${ORDER}|.text.startup.order")
  string(REPLACE "|" ";" feature "${feature}")
  list(GET feature 0 name)
  list(GET feature 1 used)
  list(GET feature 2 section)
  string(REPLACE "." "\\." regex "${section}")
  set(has OFF)
  if(headers MATCHES " ${regex} ")
    set(has ON)
  endif()
  agree("${name}" "${used}" "${has}" "a ${section} section")
endforeach()
