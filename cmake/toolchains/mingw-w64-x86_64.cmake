# Windows programs (64-bit) built with the mingw-w64 GCC, from Linux (Debian's
# g++-mingw-w64-x86-64-posix) or natively (MSYS2's MinGW x64 shell). The C and C++ runtimes
# are linked in, so the programs (and DLLs) need nothing but the system's own DLLs.
set(LUMORA_MINGW_TRIPLET x86_64-w64-mingw32)

if(NOT CMAKE_HOST_SYSTEM_NAME STREQUAL "Windows")
  set(CMAKE_SYSTEM_NAME Windows)
  set(CMAKE_SYSTEM_PROCESSOR x86_64)
  # The posix flavour has std::thread; the win32 one of GCC 12 does not.
  find_program(CMAKE_C_COMPILER NAMES ${LUMORA_MINGW_TRIPLET}-gcc-posix ${LUMORA_MINGW_TRIPLET}-gcc REQUIRED)
  find_program(CMAKE_CXX_COMPILER NAMES ${LUMORA_MINGW_TRIPLET}-g++-posix ${LUMORA_MINGW_TRIPLET}-g++ REQUIRED)
  find_program(CMAKE_RC_COMPILER NAMES ${LUMORA_MINGW_TRIPLET}-windres)
  set(CMAKE_FIND_ROOT_PATH /usr/${LUMORA_MINGW_TRIPLET})
  set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
  set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
  set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
  set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

  # Tests and the build's own runs of Windows programs go through Wine, with a private
  # prefix and display (tests/wine/run_under_wine.sh).
  if(EXISTS ${CMAKE_CURRENT_LIST_DIR}/../../tests/wine/run_under_wine.sh)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../../tests/wine/run_under_wine.sh)
  endif()
  # Installed with the Windows package (lib/cmake/Lumora/toolchains), it lets programs built
  # with it find that package, which a cross build would not look for outside its root.
  get_filename_component(LUMORA_PACKAGE_ROOT ${CMAKE_CURRENT_LIST_DIR}/../../../.. ABSOLUTE)
  if(EXISTS ${LUMORA_PACKAGE_ROOT}/lib/cmake/Lumora/LumoraConfig.cmake)
    list(APPEND CMAKE_FIND_ROOT_PATH ${LUMORA_PACKAGE_ROOT})
  endif()
else()
  set(CMAKE_C_COMPILER gcc)
  set(CMAKE_CXX_COMPILER g++)
endif()

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
