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

# ti_add_test(<name> LIBS <targets>... [WINDOW <gtest filter>] [SLOW <gtest filter>])
# One GoogleTest executable made of every .cpp in the calling folder. Its tests carry the folder's names as
# CTest labels (tests/engine/render: "engine" and "render"); those WINDOW matches (they open a window: a
# display or SDL_VIDEODRIVER=offscreen) also "window", those SLOW matches "slow" (`ctest -LE slow`).
function(ti_add_test name)
  cmake_parse_arguments(ARG "" "WINDOW;SLOW" "LIBS" ${ARGN})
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

  # The folder's labels reach every test of the folder, discovered ones included.
  file(RELATIVE_PATH folder "${PROJECT_SOURCE_DIR}/tests" "${CMAKE_CURRENT_SOURCE_DIR}")
  string(REPLACE "/" ";" labels "${folder}")
  set_property(DIRECTORY APPEND PROPERTY LABELS ${labels})
  # A test that is both slow and opens a window counts as slow.
  set(others "")
  if(ARG_SLOW)
    _ti_discover_tests(${name} "${ARG_SLOW}" slow)
    list(APPEND others "${ARG_SLOW}")
  endif()
  if(ARG_WINDOW)
    set(window "${ARG_WINDOW}")
    if(ARG_SLOW)
      string(APPEND window "-${ARG_SLOW}")
    endif()
    _ti_discover_tests(${name} "${window}" window)
    list(APPEND others "${ARG_WINDOW}")
  endif()
  list(JOIN others ":" excluded)
  _ti_discover_tests(${name} "${excluded}" "" EXCLUDE)
endfunction()

# The tests of one executable that `filter` picks (or, with EXCLUDE, all the others), with one more label.
function(_ti_discover_tests name filter label)
  set(select "")
  if(filter AND "EXCLUDE" IN_LIST ARGN)
    set(select TEST_FILTER "-${filter}")
  elseif(filter)
    set(select TEST_FILTER "${filter}")
  endif()
  set(labelled "")
  if(label)
    set(labelled LABELS ${label})
  endif()
  gtest_discover_tests(${name} NO_PRETTY_VALUES DISCOVERY_TIMEOUT 60 ${select} PROPERTIES TIMEOUT 300 ${labelled})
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
