# WebAssembly for the browser with the emscripten found on the PATH (Debian's package, or
# an emsdk): its own toolchain file, which sits beside its compiler driver.
find_program(LUMORA_EMCC emcc REQUIRED)
get_filename_component(LUMORA_EMCC_REAL "${LUMORA_EMCC}" REALPATH)
get_filename_component(LUMORA_EMSCRIPTEN_ROOT "${LUMORA_EMCC_REAL}" DIRECTORY)
set(LUMORA_EMSCRIPTEN_TOOLCHAIN ${LUMORA_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake)
if(NOT EXISTS ${LUMORA_EMSCRIPTEN_TOOLCHAIN})
  message(FATAL_ERROR "emscripten's CMake toolchain is not at ${LUMORA_EMSCRIPTEN_TOOLCHAIN}")
endif()
include(${LUMORA_EMSCRIPTEN_TOOLCHAIN})
