# Run by cpack once it has installed what a package holds, before it packs it. The
# pkg-config files find their prefix from their own folder, so that a tree can be unpacked
# anywhere; a Debian package is never moved, and there that prefix reads
# -I/usr/lib/x86_64-linux-gnu/pkgconfig/../../../include. Its files name the prefix itself,
# which pkg-config then leaves out of the flags as a folder the compiler searches anyway.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()
file(GLOB_RECURSE pc_files "${CPACK_TEMPORARY_DIRECTORY}/*.pc")
foreach(pc IN LISTS pc_files)
  file(READ "${pc}" text)
  string(REGEX REPLACE "(^|\n)prefix=[^\n]*" "\\1prefix=${CPACK_PACKAGING_INSTALL_PREFIX}" text "${text}")
  file(WRITE "${pc}" "${text}")
endforeach()
