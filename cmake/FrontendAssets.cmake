# Embeds the web front end into a library: builds it with `npm run build` whenever its sources or
# lock file change, then generates a C++ source holding every file of its dist/ as a Brotli
# stream plus the CSP digests of its scripts, and compiles that source into the library.
find_package(PkgConfig REQUIRED)
pkg_check_modules(BROTLI REQUIRED IMPORTED_TARGET libbrotlienc libbrotlidec)
find_program(NPM_PROGRAM npm REQUIRED)
find_program(FLOCK_PROGRAM flock REQUIRED)

# zolt_embed_frontend(<library> UI_DIR <Vite project> TOOL <generator source>)
function(zolt_embed_frontend LIBRARY)
  cmake_parse_arguments(ARG "" "UI_DIR;TOOL" "" ${ARGN})

  add_executable(zolt-embed-frontend ${ARG_TOOL})
  target_compile_options(zolt-embed-frontend PRIVATE ${ZOLT_WARNINGS})
  target_link_libraries(zolt-embed-frontend PRIVATE PkgConfig::BROTLI OpenSSL::Crypto)

  file(GLOB_RECURSE inputs CONFIGURE_DEPENDS
       ${ARG_UI_DIR}/src/* ${ARG_UI_DIR}/public/* ${ARG_UI_DIR}/scripts/*)
  foreach(file index.html package.json package-lock.json vite.config.ts tsconfig.json
               tsconfig.app.json tsconfig.node.json)
    list(APPEND inputs ${ARG_UI_DIR}/${file})
  endforeach()

  # Every build folder writes the same dist/: the lock keeps one build's npm run and read of
  # dist/ from interleaving with another's.
  set(output ${CMAKE_CURRENT_BINARY_DIR}/generated/front_end_files.cpp)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${FLOCK_PROGRAM} ${ARG_UI_DIR}/node_modules/.zolt-build-lock
            sh -c "'${NPM_PROGRAM}' run build --silent && '$<TARGET_FILE:zolt-embed-frontend>' dist '${output}'"
    WORKING_DIRECTORY ${ARG_UI_DIR}
    DEPENDS ${inputs} zolt-embed-frontend
    COMMENT "Building the front end and embedding app/ui/dist"
    VERBATIM)
  target_sources(${LIBRARY} PRIVATE ${output})
  target_link_libraries(${LIBRARY} PRIVATE PkgConfig::BROTLI)
endfunction()
