# Run by cpack after it has made the Debian packages. The libraries' package brings the
# loader's cache up to date the way Debian does it now, by activating dpkg's ldconfig
# trigger; CPack adds postinst and postrm scripts that call ldconfig as well to every
# package with a library in /usr/lib. Those two scripts are taken out again, so that the
# trigger is the one mechanism.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()
find_program(LUMORA_DPKG_DEB dpkg-deb REQUIRED)
foreach(deb IN LISTS CPACK_PACKAGE_FILES)
  set(tree "${deb}.tree")
  file(REMOVE_RECURSE "${tree}")
  execute_process(COMMAND ${LUMORA_DPKG_DEB} --raw-extract "${deb}" "${tree}"
                  COMMAND_ERROR_IS_FATAL ANY)
  set(scripts "")
  foreach(name postinst postrm)
    set(script "${tree}/DEBIAN/${name}")
    if(EXISTS "${script}")
      file(READ "${script}" text)
      # Only CPack's own: a script that does anything besides ldconfig stays.
      string(REGEX REPLACE "#![^\n]*|set -e|if \\[ \"\\$1\" = \"[a-z]+\" \\]; then|ldconfig|fi|[ \t\n]" ""
             rest "${text}")
      if(rest STREQUAL "")
        list(APPEND scripts "${script}")
      endif()
    endif()
  endforeach()
  if(scripts)
    file(REMOVE ${scripts})
    execute_process(COMMAND ${LUMORA_DPKG_DEB} --root-owner-group --build "${tree}" "${deb}"
                    OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  endif()
  file(REMOVE_RECURSE "${tree}")
endforeach()
