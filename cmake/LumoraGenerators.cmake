# The generators of the build's data files (the sprite sheet, the button pictures) run on
# the build machine. In a native build they are ordinary targets of this build; in a cross
# build they are built for the build machine in a tree of their own (tools/host), once for
# all of them, and run from there.
include(ExternalProject)

set(LUMORA_HOST_TOOLS_DIR ${CMAKE_BINARY_DIR}/host-tools)

# lumora_generator(<name> <source>): makes the generator and sets <name>_COMMAND (the
# program to run) and <name>_DEPENDS (what a custom command that runs it depends on) in
# the caller's scope.
function(lumora_generator name source)
  if(NOT CMAKE_CROSSCOMPILING)
    add_executable(${name} ${source})
    lumora_warnings(${name})
    set(${name}_COMMAND ${name} PARENT_SCOPE)
    set(${name}_DEPENDS ${name} PARENT_SCOPE)
    return()
  endif()
  set(program ${LUMORA_HOST_TOOLS_DIR}/${name})
  if(NOT TARGET lumora_host_tools)
    # Every generator the host tree knows; its byproducts tell the build where they land.
    set(byproducts ${LUMORA_HOST_TOOLS_DIR}/make_cloud_sprites
                   ${LUMORA_HOST_TOOLS_DIR}/make_button_pictures)
    ExternalProject_Add(lumora_host_tools
      SOURCE_DIR ${PROJECT_SOURCE_DIR}/tools/host
      BINARY_DIR ${LUMORA_HOST_TOOLS_DIR}
      CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release -DLUMORA_SOURCE_DIR=${PROJECT_SOURCE_DIR}
                 -DLUMORA_VERSION=${PROJECT_VERSION}
      INSTALL_COMMAND ""
      BUILD_ALWAYS ON
      BUILD_BYPRODUCTS ${byproducts})
  endif()
  set(${name}_COMMAND ${program} PARENT_SCOPE)
  set(${name}_DEPENDS lumora_host_tools ${program} PARENT_SCOPE)
endfunction()
