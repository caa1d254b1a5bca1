# What cpack makes from an installed build.
# - Windows: a zip of the demo and the image-button example with their data files, the
#   license and the README, ready to run from the folder it unpacks to; and beside them what
#   building programs of one's own needs: the headers, the libraries both static and as DLLs
#   (made by a second build of the libraries alone, below), and the CMake package.
# - Linux: a .tar.gz of everything installed (relocatable: the programs find the libraries
#   and the data relative to themselves), and Debian packages split as Debian does it: the
#   shared libraries (liblumora1), what building against them needs (liblumora-dev) and the
#   programs with their data, desktop entry and manual pages (lumora). Configure with the
#   "package" preset (shared libraries, prefix /usr) for those.
set(CPACK_PACKAGE_VENDOR "The Lumora authors")
set(CPACK_PACKAGE_CONTACT "The Lumora authors <lumora@users.noreply.example.org>")
# Each Debian package's description starts with a summary line of its own; CPack would put
# a common summary before each unless it is left at CPack's own default.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${CMAKE_PROJECT_NAME} built using CMake")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_RESOURCE_FILE_README ${PROJECT_SOURCE_DIR}/README.md)

if(WIN32)
  # The libraries as DLLs: the same sources configured once more with shared libraries and
  # nothing else, built with this build, and installed with it (so into the zip too).
  if(NOT BUILD_SHARED_LIBS)
    set(LUMORA_DLL_BUILD_DIR ${PROJECT_BINARY_DIR}/dlls)
    ExternalProject_Add(lumora_dlls
      SOURCE_DIR ${PROJECT_SOURCE_DIR}
      BINARY_DIR ${LUMORA_DLL_BUILD_DIR}
      CMAKE_ARGS -DCMAKE_TOOLCHAIN_FILE=${CMAKE_TOOLCHAIN_FILE}
                 -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE}
                 -DCMAKE_INSTALL_PREFIX=${CMAKE_INSTALL_PREFIX}
                 -DBUILD_SHARED_LIBS=ON
                 -DLUMORA_BUILD_DEMO=OFF -DLUMORA_BUILD_TOOLS=OFF -DLUMORA_BUILD_EXAMPLES=OFF
                 -DLUMORA_BUILD_TESTS=OFF -DLUMORA_BUILD_BENCHMARKS=OFF
                 -DLUMORA_BUILD_FUZZERS=OFF -DLUMORA_BUILD_DOCS=OFF
      INSTALL_COMMAND ""
      BUILD_ALWAYS ON)
    install(SCRIPT ${LUMORA_DLL_BUILD_DIR}/cmake_install.cmake ALL_COMPONENTS)
  endif()
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_NAME lumora-clouds)
  set(CPACK_SYSTEM_NAME windows-x64)
  set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
  set(CPACK_COMPONENTS_ALL programs libraries development)
  set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
  set(CPACK_COMPONENT_INCLUDE_TOPLEVEL_DIRECTORY ON)
  include(CPack)
  return()
endif()

set(CPACK_PACKAGE_NAME lumora)
set(CPACK_GENERATOR "TGZ;DEB")
# Packages carry no symbol tables (the build's own programs keep theirs).
set(CPACK_STRIP_FILES ON)
# The archive holds everything in one tree; each Debian package one part of it.
set(CPACK_ARCHIVE_COMPONENT_INSTALL OFF)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL libraries development programs)

set(LUMORA_DEB_RELEASE 1)
set(LUMORA_DEB_VERSION ${PROJECT_VERSION}-${LUMORA_DEB_RELEASE})
set(LUMORA_DEB_PACKAGES liblumora${PROJECT_VERSION_MAJOR} liblumora-dev lumora)
set(CPACK_DEBIAN_LIBRARIES_PACKAGE_NAME liblumora${PROJECT_VERSION_MAJOR})
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME liblumora-dev)
set(CPACK_DEBIAN_PROGRAMS_PACKAGE_NAME lumora)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${LUMORA_DEB_RELEASE})
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Dependencies on other packages come from the libraries the files link (dpkg-shlibdeps);
# between these packages from the parts each needs. The libraries' package says which
# version of it a program built against it needs, and runs ldconfig.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The programs' libraries are in the libraries' package, staged beside the programs' one.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS
    ../libraries${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR})
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
# The loader's cache is brought up to date by dpkg's ldconfig trigger, and by nothing else:
# the ldconfig calls CPack puts into maintainer scripts are taken out after it made them.
file(WRITE ${PROJECT_BINARY_DIR}/debian/triggers "activate-noawait ldconfig\n")
set(CPACK_DEBIAN_LIBRARIES_PACKAGE_CONTROL_EXTRA ${PROJECT_BINARY_DIR}/debian/triggers)
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/debian/ldconfig-trigger-only.cmake)
# The pkg-config files of a Debian package name its prefix (see the script).
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/debian/absolute-pkg-config.cmake)
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
set(CPACK_COMPONENT_PROGRAMS_DEPENDS libraries)
set(CPACK_COMPONENT_DEVELOPMENT_DEPENDS libraries)
# The platform layer opens its GL contexts through SDL, which loads libGL (GLX) and libEGL
# when it runs, so no linked library names them.
set(CPACK_DEBIAN_LIBRARIES_PACKAGE_DEPENDS "libgl1, libegl1")
# The installed CMake package and pkg-config files ask for GL and GLU, whose headers
# programs include themselves.
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS "libgl-dev, libglu1-mesa-dev")
# A system font for the message boxes (they fall back to a built-in one).
set(CPACK_DEBIAN_PROGRAMS_PACKAGE_RECOMMENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_LIBRARIES_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_PROGRAMS_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SUGGESTS lumora)

set(CPACK_COMPONENT_LIBRARIES_DESCRIPTION
  "OpenGL window, input, rendering and texture library
Lumora is a small OpenGL library for one-window programs: a window with its
GL context and input, rendering helpers for fixed-function OpenGL, TGA
textures in numbered slots, and image buttons shaped by their pictures. Its
games module, Zeph_Games, seeds and draws particle clouds.
.
This package holds the shared libraries.")
set(CPACK_COMPONENT_DEVELOPMENT_DESCRIPTION
  "OpenGL window, input, rendering and texture library (development files)
Lumora is a small OpenGL library for one-window programs: a window with its
GL context and input, rendering helpers for fixed-function OpenGL, TGA
textures in numbered slots, and image buttons shaped by their pictures. Its
games module, Zeph_Games, seeds and draws particle clouds.
.
This package holds the headers, the CMake package (find_package(Lumora)),
the pkg-config files, the guide pages, two example programs and, when it
was built, the HTML reference.")
set(CPACK_COMPONENT_PROGRAMS_DESCRIPTION
  "interactive OpenGL demo of procedurally generated clouds
The cloud demo draws three seeded layers of particle clouds over an orange
ground; keys 1 to 7 choose the cloud type, S steps through the layers, and
mouse drags turn and zoom the view. Start it with the command clouds or from
the desktop's menu.
.
Also included: clouds_render, which renders the demo's scene to PNG without
a display, and make_cloud_sprites, which writes the demo's sprite sheet.")

# Each Debian package carries its copyright file (the license) and changelog in its own
# documentation folder, and the README. They are installed only for the package of their
# part (EXCLUDE_FROM_ALL), not by a plain install or into the archive.
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE LUMORA_COPYRIGHT_LINE REGEX "^Copyright ")
string(REGEX REPLACE "^Copyright (\\([cC]\\) )?" "" LUMORA_COPYRIGHT "${LUMORA_COPYRIGHT_LINE}")
file(READ ${PROJECT_SOURCE_DIR}/LICENSE license)
# The license's text without its title and copyright line, one space in, "." for blank lines.
string(REGEX REPLACE "^.*${LUMORA_COPYRIGHT_LINE}\n+" "" license "${license}")
string(REGEX REPLACE "\n+$" "" license "${license}")
string(REGEX REPLACE "\n\n" "\n.\n" license "${license}")
string(REGEX REPLACE "\n" "\n " license "${license}")
set(LUMORA_LICENSE_TEXT " ${license}")
string(TIMESTAMP LUMORA_DEB_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
find_program(LUMORA_GZIP gzip)
set(components libraries development programs)
foreach(package IN LISTS LUMORA_DEB_PACKAGES)
  list(POP_FRONT components component)
  set(dir ${PROJECT_BINARY_DIR}/debian/${package})
  set(LUMORA_DEB_PACKAGE ${package})
  configure_file(${PROJECT_SOURCE_DIR}/cmake/debian/copyright.in ${dir}/copyright @ONLY)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/debian/changelog.in ${dir}/changelog.Debian @ONLY)
  if(LUMORA_GZIP)
    execute_process(COMMAND ${LUMORA_GZIP} -9 -n -f -k ${dir}/changelog.Debian)
  endif()
  set(docs ${dir}/copyright ${dir}/changelog.Debian.gz)
  # The programs' folder is the one a plain install fills with the license and README.
  if(NOT package STREQUAL "lumora")
    list(APPEND docs ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/README.md)
  endif()
  install(FILES ${docs} DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${package}
          COMPONENT ${component} EXCLUDE_FROM_ALL)
endforeach()

include(CPack)
