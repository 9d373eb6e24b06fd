# Writes the menu entry with the launcher's absolute path in its Exec line, so it works
# whether or not the prefix's bin folder is on the desktop session's PATH. A path with
# blanks is quoted; one with characters the entry would have to escape falls back to
# the plain name, found through the PATH.
function(quelvo_write_desktop_entry template output launcher)
  if(launcher MATCHES "[\"`$\\\\]")
    message(WARNING "The menu entry starts quelvo through the PATH: ${launcher} cannot stand in it")
    set(launcher quelvo)
  elseif(launcher MATCHES "[ \t]")
    set(launcher "\"${launcher}\"")
  endif()
  set(QUELVO_LAUNCHER "${launcher}")
  configure_file("${template}" "${output}" @ONLY)
endfunction()
