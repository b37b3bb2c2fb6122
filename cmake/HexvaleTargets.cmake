# hexvale_module(NAME DIR [DEPS ...]): a static library from every .cpp under DIR.
# Each engine service is its own library so that a layer builds in pieces; the
# layer's umbrella target (hexvale_engine, ...) links them all.
function(hexvale_module name dir)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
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
