# The game for the browser (make web): PLAYGROUND_WEB_SITE gets everything a static host serves,
# the page, the program, its packed assets, the web app manifest and the service worker.
playground_layer(engine_platform_web engine/platform/web LAYERS engine_platform_desktop engine_input)
# EM_ASM's page code names its arguments $0, $1...
target_compile_options(engine_platform_web PRIVATE $<$<CONFIG:Release>:-Os> -Wno-dollar-in-identifier-extension)

add_executable(playground_web app/web_main.cpp)
target_compile_options(playground_web PRIVATE ${PLAYGROUND_WARNINGS} -Wno-dollar-in-identifier-extension)
target_link_libraries(playground_web PRIVATE engine_app engine_platform_web game)
set_target_properties(playground_web PROPERTIES OUTPUT_NAME playground SUFFIX .js
                      RUNTIME_OUTPUT_DIRECTORY ${PLAYGROUND_WEB_SITE})
add_dependencies(playground_web assets)
set_property(TARGET playground_web APPEND PROPERTY LINK_DEPENDS
             ${CMAKE_SOURCE_DIR}/engine/platform/web/page.js ${CMAKE_SOURCE_DIR}/engine/platform/web/sdl_helpers.js)
# The assets are one file the page fetches beside the program (the driver's scripts stay out).
target_link_options(playground_web PRIVATE
  -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=33554432
  -sEXPORTED_RUNTIME_METHODS=ccall -lidbfs.js
  "SHELL:--js-library ${CMAKE_SOURCE_DIR}/engine/platform/web/sdl_helpers.js"
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/engine/platform/web/page.js"
  "SHELL:--preload-file ${CMAKE_BINARY_DIR}/assets@/assets"
  "SHELL:--exclude-file ${CMAKE_BINARY_DIR}/assets/scripts")
add_custom_command(TARGET playground_web POST_BUILD
  COMMAND ${CMAKE_SOURCE_DIR}/scripts/web/finish-site.py ${CMAKE_SOURCE_DIR} ${PLAYGROUND_WEB_SITE}
  COMMENT "The page, its manifest and service worker")
# Emscripten 3.1.6's clang at -O2 builds a collider's world box wrong (its depth came out as its
# distance from the origin, so a press met every overlay at once); -O1 builds it right.
target_compile_options(engine_physics PRIVATE -O1)

# The baseline of the web bench (make bench): a bare SDL2 page drawing one of the game's sprites,
# beside the site in PLAYGROUND_WEB_BENCH, never in it.
if(PLAYGROUND_WEB_BENCH)
  add_executable(bare_web ${CMAKE_SOURCE_DIR}/bench/web/bare_page.cpp)
  target_link_libraries(bare_web PRIVATE SDL2::SDL2 SDL2_image::SDL2_image)
  set_target_properties(bare_web PROPERTIES OUTPUT_NAME bare SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${PLAYGROUND_WEB_BENCH})
  target_link_options(bare_web PRIVATE -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1
    "SHELL:--js-library ${CMAKE_SOURCE_DIR}/engine/platform/web/sdl_helpers.js"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets/sprites/common/star.svg@/sprite.svg")
  add_custom_command(TARGET bare_web POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/bench/web/bare.html ${PLAYGROUND_WEB_BENCH}/index.html)
endif()
