# Included by app/CMakeLists.txt for the browser build, where the game target is made.
# The browser build's page, in build/web/site: hexvale.js + hexvale.wasm, hexvale.data (the
# assets, each SVG with a rasterised PNG beside it), the font subsets, the page, its manifest and
# icons, and the service worker that keeps it all for play offline. web/pack.py makes the parts.
set(HEXVALE_SITE ${CMAKE_BINARY_DIR}/site)
set(pack ${CMAKE_BINARY_DIR}/pack)
set(pack_script ${CMAKE_CURRENT_LIST_DIR}/pack.py)
set(python /usr/bin/python3) # Debian's, which has python3-fonttools
file(GLOB_RECURSE asset_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/*)
file(GLOB_RECURSE text_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/*.cpp ${PROJECT_SOURCE_DIR}/sdk/*.cpp)

add_custom_command(OUTPUT ${pack}/assets.stamp
  COMMAND ${python} ${pack_script} assets ${PROJECT_SOURCE_DIR} ${pack}
  COMMAND ${CMAKE_COMMAND} -E touch ${pack}/assets.stamp
  DEPENDS ${asset_files} ${pack_script}
  COMMENT "Packing the assets for the page")
set(fonts ${HEXVALE_SITE}/fonts/HexvaleText-Regular.otf ${HEXVALE_SITE}/fonts/HexvaleText-Bold.otf)
add_custom_command(OUTPUT ${fonts}
  COMMAND ${python} ${pack_script} fonts ${PROJECT_SOURCE_DIR} ${HEXVALE_SITE}
  DEPENDS ${asset_files} ${text_sources} ${pack_script}
  COMMENT "Subsetting the font to the game's texts")
set(icons ${HEXVALE_SITE}/icons/icon-192.png ${HEXVALE_SITE}/icons/icon-512.png)
add_custom_command(OUTPUT ${icons}
  COMMAND ${python} ${pack_script} icons ${PROJECT_SOURCE_DIR} ${HEXVALE_SITE}
  DEPENDS ${PROJECT_SOURCE_DIR}/assets/icons/tile.svg ${pack_script}
  COMMENT "Drawing the home-screen icons")
add_custom_target(hexvale_web_pack DEPENDS ${pack}/assets.stamp ${fonts} ${icons})
add_dependencies(hexvale hexvale_web_pack)

set(pre_js ${CMAKE_CURRENT_LIST_DIR}/hexvale-pre.js)
target_link_options(hexvale PRIVATE
  "SHELL:--preload-file ${pack}/assets@/assets"
  "SHELL:--pre-js ${pre_js}"
  -lidbfs.js
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=67108864
  -sFORCE_FILESYSTEM=1
  "-sEXPORTED_FUNCTIONS=['_main','_malloc','_free']"
  "-sEXPORTED_RUNTIME_METHODS=['addRunDependency','removeRunDependency','ccall']")
set_target_properties(hexvale PROPERTIES
  RUNTIME_OUTPUT_DIRECTORY ${HEXVALE_SITE}
  SUFFIX ".js"
  LINK_DEPENDS "${pre_js};${pack}/assets.stamp")
add_custom_command(TARGET hexvale POST_BUILD
  COMMAND ${python} ${pack_script} site ${PROJECT_SOURCE_DIR} ${HEXVALE_SITE}
  COMMENT "Writing the page and its offline cache")

# The board benchmark's page (bench.html, hexvale_bench.js): not part of the site the service
# worker keeps; scripts/web-bench measures it.
add_executable(hexvale_bench ${CMAKE_CURRENT_LIST_DIR}/WebBench.cpp ${PROJECT_SOURCE_DIR}/bench/render/TileField.cpp)
target_include_directories(hexvale_bench PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(hexvale_bench PRIVATE hexvale_game)
add_dependencies(hexvale_bench hexvale_web_pack)
target_link_options(hexvale_bench PRIVATE
  "SHELL:--preload-file ${pack}/assets@/assets"
  -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864)
set_target_properties(hexvale_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${HEXVALE_SITE} SUFFIX ".js"
  LINK_DEPENDS "${pack}/assets.stamp")
add_custom_command(TARGET hexvale_bench POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_LIST_DIR}/bench.html ${HEXVALE_SITE}/bench.html)
