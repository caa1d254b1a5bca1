# The demo as a web site in build/<preset>/site: our own page, the program's .js and .wasm,
# and the sprite sheet in a .data file that is loaded into the program's file system, where
# the TGA reader finds it in the current folder as on the desktop.
set(LUMORA_SITE_DIR ${PROJECT_BINARY_DIR}/site)
set(LUMORA_SITE_SPRITES ${LUMORA_PROGRAM_DIR}/CloudsParticles4.tga)
# The layers' static storage (three of 1000 emitters, about 780 MB) lies in the program's
# memory; the browser reserves it, and only the pages seeding writes are ever touched.
set(LUMORA_WEB_MEMORY 1073741824)
set_target_properties(clouds PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${LUMORA_SITE_DIR} SUFFIX .js)
target_link_options(clouds PRIVATE
  -sEXIT_RUNTIME=1 -sENVIRONMENT=web -sINITIAL_MEMORY=${LUMORA_WEB_MEMORY}
  -sALLOW_MEMORY_GROWTH=0 -sEXPORTED_RUNTIME_METHODS=[]
  "SHELL:--preload-file ${LUMORA_SITE_SPRITES}@/CloudsParticles4.tga")
# Debian's emscripten finds its JavaScript optimiser's modules there in optimised builds.
set_target_properties(clouds PROPERTIES CXX_LINKER_LAUNCHER "env;NODE_PATH=/usr/share/nodejs")
add_dependencies(clouds cloud_sprites)
set_property(TARGET clouds APPEND PROPERTY LINK_DEPENDS ${LUMORA_SITE_SPRITES})
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/web/index.html ${LUMORA_SITE_DIR}/index.html COPYONLY)
