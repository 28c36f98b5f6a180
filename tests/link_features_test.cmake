# Reads the built program back and compares it with what configure said of its
# link features. Called by CTest with READELF, PROGRAM, STATIC, PACK and ORDER.
execute_process(COMMAND "${READELF}" -lSW "${PROGRAM}"
  OUTPUT_VARIABLE headers COMMAND_ERROR_IS_FATAL ANY)

# agree(<feature> <configure's verdict> <the program shows it> <what shows it>)
function(agree feature used has sign)
  if(used AND NOT has)
    message(SEND_ERROR "configure said \"${feature}: used\", but ${PROGRAM} does not show it (${sign})")
  elseif(has AND NOT used)
    message(SEND_ERROR "configure said \"${feature}: not used\", but ${PROGRAM} shows it (${sign})")
  endif()
endfunction()

# The sign of static-pie is what it lacks: an interpreter to load it.
set(self_contained ON)
if(headers MATCHES "INTERP")
  set(self_contained OFF)
endif()
agree("static-pie" "${STATIC}" "${self_contained}" "no INTERP header")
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
