# The browser build (Emscripten). Its libraries are Emscripten's own (WebGL 2, OpenAL, html5,
# IDBFS); the header-only ones come from Debian's packages, reached through a folder of links
# so that no other host header can mix with Emscripten's C library. Debian's Emscripten has no
# ports, so SDL2, SDL2_image, FreeType, HarfBuzz, fontconfig, SQLite and libsndfile are
# replaced by the Web* backends; their targets are empty here.
set(HEXVALE_HOST_INCLUDE "${CMAKE_BINARY_DIR}/host-include")
file(MAKE_DIRECTORY ${HEXVALE_HOST_INCLUDE})
foreach(header_dir glm nlohmann tweeny fast_float stb)
  if(NOT EXISTS /usr/include/${header_dir})
    message(FATAL_ERROR "/usr/include/${header_dir} is missing: run scripts/web, which installs it")
  endif()
  file(CREATE_LINK /usr/include/${header_dir} ${HEXVALE_HOST_INCLUDE}/${header_dir} SYMBOLIC)
endforeach()

foreach(target glm::glm nlohmann_json::nlohmann_json tweeny fast_float stb)
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  target_include_directories(${target} SYSTEM INTERFACE ${HEXVALE_HOST_INCLUDE} ${HEXVALE_HOST_INCLUDE}/tweeny)
endforeach()
target_compile_definitions(glm::glm INTERFACE GLM_FORCE_SILENT_WARNINGS)

foreach(target SDL2::SDL2 SDL2_image::SDL2_image harfbuzz::harfbuzz Freetype::Freetype
               Fontconfig::Fontconfig SQLite::SQLite3 PkgConfig::EPOXY PkgConfig::SNDFILE Threads::Threads)
  add_library(${target} INTERFACE IMPORTED GLOBAL)
endforeach()
add_library(OpenAL::OpenAL INTERFACE IMPORTED GLOBAL)
target_link_options(OpenAL::OpenAL INTERFACE -lopenal)
