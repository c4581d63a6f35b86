# Shared build settings and the two helpers every folder uses to declare its targets.

set(BK_WARNINGS -Wall -Wextra)
if(BK_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# bk_library(NAME SOURCES a.cpp ... DEPS lib ...)
# One static library per engine module or game folder. Includes are written from the repository
# root ("platform/core/scene.h"), so the root is the one public include directory.
function(bk_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;SYSTEM_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${BK_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} ${ARG_SYSTEM_DEPS})
endfunction()

# bk_test(NAME SOURCES a.cpp ... DEPS lib ... [TIMEOUT seconds])
# A GoogleTest executable registered with CTest; tests are listed when CTest runs, not at build time.
# TIMEOUT overrides ctest's --timeout for suites that run for minutes by design (the soak).
function(bk_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;DEPS;LABELS" ${ARGN})
  set(timeout)
  if(ARG_TIMEOUT)
    set(timeout TIMEOUT ${ARG_TIMEOUT})
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${BK_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    PROPERTIES LABELS "${ARG_LABELS}" ${timeout}
      ENVIRONMENT "BK_SOURCE_DIR=${PROJECT_SOURCE_DIR};BK_BINARY_DIR=${PROJECT_BINARY_DIR}")
endfunction()
