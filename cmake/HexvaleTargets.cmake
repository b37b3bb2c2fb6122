# Backends, one file each: a file named Web*.cpp builds only for the browser (Emscripten);
# the desktop backends it stands in for, listed here, build only for the desktop.
set(HEXVALE_DESKTOP_BACKENDS
  engine/platform/SdlPlatform.cpp engine/platform/HeadlessPlatform.cpp
  engine/platform/SdlEventTranslator.cpp engine/platform/SdlGlContext.cpp
  engine/text/Font.cpp engine/text/FontLibrary.cpp engine/text/TextShaper.cpp
  engine/storage/KeyValueStore.cpp engine/storage/PersistentStorageSync.cpp engine/audio/SndfileAudioDecoder.cpp
  engine/ui/SdlPictureDecoder.cpp engine/render/SdlImageFile.cpp
  sdk/common/WorkerThread.cpp)

# Drops from the list variable the sources of the other platform's backends.
function(hexvale_platform_sources list)
  set(kept)
  foreach(source IN LISTS ${list})
    file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${source})
    get_filename_component(file_name ${source} NAME)
    string(REGEX MATCH "^Web" is_web "${file_name}")
    list(FIND HEXVALE_DESKTOP_BACKENDS ${relative} desktop_index)
    if(EMSCRIPTEN AND desktop_index GREATER -1)
      continue()
    endif()
    if(NOT EMSCRIPTEN AND is_web)
      continue()
    endif()
    list(APPEND kept ${source})
  endforeach()
  set(${list} ${kept} PARENT_SCOPE)
endfunction()

# hexvale_module(NAME DIR [DEPS ...]): a static library from every .cpp under DIR.
# Each engine service is its own library so that a layer builds in pieces; the
# layer's umbrella target (hexvale_engine, ...) links them all.
function(hexvale_module name dir)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  hexvale_platform_sources(sources)
  if(NOT sources)
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} glm::glm nlohmann_json::nlohmann_json)
  target_precompile_headers(${name} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/CommonHeaders.h)
endfunction()

# hexvale_program(NAME): what every executable links; in a sanitized build, the sanitizer
# settings it starts with (cmake/SanitizerDefaults.cpp).
function(hexvale_program name)
  if(TARGET hexvale_sanitizer_defaults)
    target_link_libraries(${name} PRIVATE hexvale_sanitizer_defaults)
  endif()
endfunction()

# hexvale_test_suite(NAME DIR LABEL [DEPS ...]): one GoogleTest program from every
# .cpp under DIR, each test registered with CTest under LABEL.
function(hexvale_test_suite name dir label)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  hexvale_program(${name})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_precompile_headers(${name} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/TestHeaders.h)
  # Runs (and lists) the tests through `cmake -E env` so every variable reaches them:
  # gtest_discover_tests passes only the first entry of an ENVIRONMENT list.
  set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR
    "${CMAKE_COMMAND};-E;env;HEXVALE_SOURCE_DIR=${PROJECT_SOURCE_DIR};SDL_VIDEODRIVER=offscreen;ALSOFT_DRIVERS=null")
  # Rows of a table are named by their own names, not by a print of their bytes.
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    NO_PRETTY_VALUES
    PROPERTIES LABELS ${label})
endfunction()
