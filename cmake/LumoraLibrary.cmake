# How the three libraries (platform, lumora, zeph_games) are made, installed and found, in
# one place: static or shared as BUILD_SHARED_LIBS says, the language level their headers
# need carried to every program that links them, and only the public API exported.
include(GNUInstallDirs)

# Where an installed file in install folder from_dir finds install folder to_dir: relative to
# its own folder (the anchor, $ORIGIN unless given) when both are under the prefix, so that
# a moved prefix keeps working; the absolute folder otherwise.
function(lumora_origin_path out from_dir to_dir)
  set(anchor "$ORIGIN")
  if(ARGC GREATER 3)
    set(anchor "${ARGV3}")
  endif()
  if(IS_ABSOLUTE "${to_dir}")
    set(${out} "${to_dir}" PARENT_SCOPE)
  elseif(IS_ABSOLUTE "${from_dir}")
    set(${out} "${CMAKE_INSTALL_PREFIX}/${to_dir}" PARENT_SCOPE)
  else()
    file(RELATIVE_PATH rel /prefix/${from_dir} /prefix/${to_dir})
    string(REGEX REPLACE "/$" "" rel "${rel}")
    if(rel STREQUAL "")
      set(${out} "${anchor}" PARENT_SCOPE)
    else()
      set(${out} "${anchor}/${rel}" PARENT_SCOPE)
    endif()
  endif()
endfunction()

# lumora_add_library(<target> EXPORT_NAME <name> NAMESPACE <C++ namespace> SOURCES <files...>):
# one of the libraries, installed as Lumora::<name> with its headers from include/; a shared
# build exports what its headers mark public, all of it in that namespace.
function(lumora_add_library target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "EXPORT_NAME;NAMESPACE" "SOURCES")
  add_library(${target} ${arg_SOURCES})
  add_library(Lumora::${arg_EXPORT_NAME} ALIAS ${target})
  target_include_directories(${target} PUBLIC
    $<BUILD_INTERFACE:${CMAKE_CURRENT_SOURCE_DIR}/include>
    $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
  # The public headers use C++20 (std::span), so every program that includes them must be
  # compiled as C++20 too, whatever it asks for itself.
  target_compile_features(${target} PUBLIC cxx_std_20)
  lumora_origin_path(runpath "${CMAKE_INSTALL_LIBDIR}" "${CMAKE_INSTALL_LIBDIR}")
  set_target_properties(${target} PROPERTIES
    EXPORT_NAME ${arg_EXPORT_NAME}
    CXX_EXTENSIONS OFF
    POSITION_INDEPENDENT_CODE ON
    # Everything is hidden unless a public header marks it (lumora/export.h), so a shared
    # library exports its public API and nothing of its insides.
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON
    VERSION ${PROJECT_VERSION}
    SOVERSION ${PROJECT_VERSION_MAJOR}
    # A library finds the libraries it stands on in its own folder.
    INSTALL_RPATH "${runpath}")
  if(BUILD_SHARED_LIBS)
    # Hidden visibility leaves one leak: instantiations of the standard library's templates
    # are public by its own marks. The version script keeps to the library's namespace.
    if(NOT WIN32 AND NOT APPLE)
      set(script ${CMAKE_CURRENT_BINARY_DIR}/${target}.exports)
      file(CONFIGURE OUTPUT ${script} CONTENT
        "{\n  global:\n    extern \"C++\" {\n      ${arg_NAMESPACE}::*;\n    };\n  local:\n    *;\n};\n")
      target_link_options(${target} PRIVATE LINKER:--version-script=${script})
      set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${script})
    endif()
    # A DLL exports every routine of its own, but none of the runtime archives linked into
    # it: two DLLs would otherwise both offer libgcc's, and a program could not link them.
    if(WIN32)
      target_link_options(${target} PRIVATE
        LINKER:--exclude-libs,libgcc.a:libgcc_eh.a:libstdc++.a:libwinpthread.a)
    endif()
    # Every library names the C library, even one that calls nothing of it directly
    # (zeph_games calls only GL, libm and lumora), as distributions require of libraries.
    if(NOT WIN32 AND NOT APPLE)
      target_link_options(${target} PRIVATE "LINKER:--push-state,--no-as-needed,-lc,--pop-state")
    endif()
    # Every symbol a library calls must come from a library it names; sanitizer runtimes
    # are left for the program to bring.
    if(NOT LUMORA_SANITIZE)
      target_link_options(${target} PRIVATE LINKER:--no-undefined)
    endif()
  endif()
  lumora_warnings(${target})
  # Which kind a program of the installed package uses, where both kinds are installed.
  if(BUILD_SHARED_LIBS)
    target_compile_definitions(${target} INTERFACE $<INSTALL_INTERFACE:LUMORA_SHARED_LIBS=1>)
  else()
    target_compile_definitions(${target} INTERFACE $<INSTALL_INTERFACE:LUMORA_SHARED_LIBS=0>)
  endif()
  if(NOT LUMORA_INSTALL)
    return()
  endif()
  # What programs run with (the shared libraries) apart from what building against them
  # needs (headers, the unversioned link name, static archives), as distributions split them.
  install(TARGETS ${target} EXPORT LumoraTargets
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT libraries
            NAMELINK_COMPONENT development
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT libraries)
  install(DIRECTORY include/lumora DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT development
    FILES_MATCHING PATTERN "*.h" PATTERN "hooks.h" EXCLUDE)
endfunction()
