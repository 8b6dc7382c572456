# mpremark_install_man_page(PAGE): installs the manual page PAGE of the
# current folder in its section, compressed as installed manual pages are
# where gzip is at hand.
find_program(MPREMARK_GZIP gzip)

function(mpremark_install_man_page page)
  if(WIN32)
    return()  # no manual pages on Windows; the README goes with the program
  endif()
  string(REGEX MATCH "[0-9]$" section "${page}")
  if(MPREMARK_GZIP)
    set(compressed ${CMAKE_CURRENT_BINARY_DIR}/${page}.gz)
    add_custom_command(OUTPUT ${compressed}
      COMMAND ${MPREMARK_GZIP} -9n -c ${CMAKE_CURRENT_SOURCE_DIR}/${page} > ${compressed}
      DEPENDS ${page}
      VERBATIM)
    string(MAKE_C_IDENTIFIER "mpremark_man_${page}" target)
    add_custom_target(${target} ALL DEPENDS ${compressed})
    install(FILES ${compressed} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
  else()
    install(FILES ${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
  endif()
endfunction()
