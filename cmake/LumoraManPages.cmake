# Manual pages of the installed programs, section 1. A tool's page is made by help2man from
# the tool's own --help and --version, so its options are written once, in the tool; a
# program without options (the demo) has a page of its own. Pages are compressed as
# distributions ship them and installed with the programs; in the build they are in
# <build>/man, readable with `man -l`.
set(LUMORA_MAN_DIR ${PROJECT_BINARY_DIR}/man)

# lumora_man_page(<program> NAME <what it does> | SOURCE <page.1.in>)
function(lumora_man_page program)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "NAME;SOURCE" "")
  # A cross build cannot run its programs, and a subproject's programs are not installed.
  if(CMAKE_CROSSCOMPILING OR WIN32 OR NOT LUMORA_INSTALL)
    return()
  endif()
  find_program(LUMORA_GZIP gzip)
  if(arg_NAME)
    find_program(LUMORA_HELP2MAN help2man)
    if(NOT LUMORA_HELP2MAN OR NOT LUMORA_GZIP)
      message(STATUS "No manual page for ${program}: help2man or gzip was not found (Debian: help2man)")
      return()
    endif()
  elseif(NOT LUMORA_GZIP)
    message(STATUS "No manual page for ${program}: gzip was not found")
    return()
  endif()

  set(page ${LUMORA_MAN_DIR}/${program}.1)
  if(arg_SOURCE)
    configure_file(${arg_SOURCE} ${page} @ONLY)
    set(made_from ${page})
  else()
    # A sanitizer build's tool reports its runtime's leftovers at exit; the page is the same.
    add_custom_command(OUTPUT ${page}
      COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
              ${LUMORA_HELP2MAN} --no-info --section=1 --name=${arg_NAME} --output=${page}
              $<TARGET_FILE:${program}>
      DEPENDS ${program}
      COMMENT "Manual page of ${program} from its --help"
      VERBATIM)
  endif()
  # -n: no name or time stamp inside, so the same page gives the same bytes.
  add_custom_command(OUTPUT ${page}.gz
    COMMAND ${LUMORA_GZIP} -9 -n -f -k ${page}
    DEPENDS ${page}
    VERBATIM)
  add_custom_target(man_${program} ALL DEPENDS ${page}.gz)
  install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT programs)
endfunction()
