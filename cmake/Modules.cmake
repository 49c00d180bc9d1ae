# Helpers that keep every folder's CMakeLists.txt to a line or two.

set(TI_WARNING_FLAGS -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast
    -Wcast-align -Wunused -Woverloaded-virtual -Wformat=2)
# GCC 12's optimiser reports false overlaps inside libstdc++'s string code (GCC bug 105329).
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  list(APPEND TI_WARNING_FLAGS -Wno-restrict)
endif()

function(ti_apply_warnings target)
  target_compile_options(${target} PRIVATE ${TI_WARNING_FLAGS})
  if(TI_WARNINGS_AS_ERRORS)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# ti_add_module(<name> [DEPS <targets>...] [PRIVATE_DEPS <targets>...])
# A static library made of every .cpp in the calling folder; includes resolve from src/.
function(ti_add_module name)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  if(NOT sources)
    message(WARNING "module ${name}: no sources yet in ${CMAKE_CURRENT_SOURCE_DIR}, skipped")
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  ti_apply_warnings(${name})
endfunction()

# ti_add_test(<name> LIBS <targets>...)
# One GoogleTest executable made of every .cpp in the calling folder.
function(ti_add_test name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  if(NOT sources)
    message(WARNING "test ${name}: no sources yet in ${CMAKE_CURRENT_SOURCE_DIR}, skipped")
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}/src" "${PROJECT_SOURCE_DIR}/tests")
  # Tests may read the source tree's assets directly; the game finds its own next to its executable.
  target_compile_definitions(${name} PRIVATE TI_TEST_BINARY_DIR="${CMAKE_CURRENT_BINARY_DIR}"
                                             TI_ASSETS_DIR="${PROJECT_SOURCE_DIR}/assets")
  ti_apply_warnings(${name})
  gtest_discover_tests(${name} NO_PRETTY_VALUES DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()

# ti_add_bench(<name> LIBS <targets>...)
function(ti_add_bench name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark benchmark::benchmark_main)
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}/src")
  ti_apply_warnings(${name})
endfunction()

# Adds every direct subfolder of the calling folder that has a CMakeLists.txt, recursively
# through folders that only group others.
function(ti_add_subfolders)
  file(GLOB children LIST_DIRECTORIES true "${CMAKE_CURRENT_SOURCE_DIR}/*")
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY "${child}" AND EXISTS "${child}/CMakeLists.txt")
      add_subdirectory("${child}")
    endif()
  endforeach()
endfunction()
