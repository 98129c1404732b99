# Our own code builds with warnings as errors; third-party code never sees these flags.
set(ZOLT_WARNINGS -Wall -Wextra -Wpedantic -Werror)
# Known false positives of g++ 12, which -Werror would turn into failed builds: it misreads
# Asio's coroutine frame allocator as a new/delete mismatch, and with full optimisation it reports
# overlapping copies inside std::string concatenation and uninitialised strings in aggregates
# that are in fact initialised.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  list(APPEND ZOLT_WARNINGS -Wno-mismatched-new-delete -Wno-restrict
       $<$<CONFIG:Release>:-Wno-maybe-uninitialized>)
endif()

# zolt_component(<target> [DEPS ...])
# A component's static library from <dir>/src/*.cpp; its public headers live in <dir>/include.
# Sources are globbed so that adding a file is one step (re-run the configure preset).
function(zolt_component NAME)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/src/*.cpp)
  add_library(${NAME} STATIC ${sources})
  target_include_directories(${NAME} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include
                                     PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/src)
  target_compile_options(${NAME} PRIVATE ${ZOLT_WARNINGS})
  target_link_libraries(${NAME} PUBLIC ${ARG_DEPS})
endfunction()

# zolt_tests(<executable> [DEPS ...])
# One GoogleTest executable per component from <dir>/tests/*.cpp. Suites whose name ends in
# "Integration" are labelled integration, "E2e" e2e, every other suite unit. End-to-end tests
# start whole programs with displays of their own, so they take turns rather than crowd a loaded
# machine.
function(zolt_tests NAME)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${NAME} ${sources})
  target_compile_options(${NAME} PRIVATE ${ZOLT_WARNINGS})
  target_link_libraries(${NAME} PRIVATE ${ARG_DEPS} GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${NAME} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    TEST_FILTER "*Integration.*" PROPERTIES LABELS integration)
  gtest_discover_tests(${NAME} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    TEST_FILTER "*E2e.*" PROPERTIES LABELS e2e RESOURCE_LOCK desktop)
  gtest_discover_tests(${NAME} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    TEST_FILTER "-*Integration.*:*E2e.*" PROPERTIES LABELS unit)
endfunction()
