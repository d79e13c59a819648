# sandreach_library(<target> SOURCES <files>... [DEPS <libs>...])
# One static library from the given sources (compiled with warnings on).
function(sandreach_library target)
  cmake_parse_arguments(M "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${target} STATIC ${M_SOURCES})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${M_DEPS})
  target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()

# sandreach_module(<target> [DEPS <libs>...])
# Builds every .cpp under the calling folder into one static library.
# New files are picked up on the next configure (CONFIGURE_DEPENDS), so adding a class
# never means editing a build file.
function(sandreach_module target)
  cmake_parse_arguments(M "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(FILTER srcs EXCLUDE REGEX "/main\\.cpp$")
  sandreach_library(${target} SOURCES ${srcs} DEPS ${M_DEPS})
endfunction()

# sandreach_record_sources(<record_out> <scene_out>)
# Splits player/*.cpp by player/record_layer.txt: the record layer's files, and the rest (the
# scene-level classes, which belong to the game module).
function(sandreach_record_sources record_out scene_out)
  set(dir ${PROJECT_SOURCE_DIR}/player)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${dir}/record_layer.txt)
  file(STRINGS ${dir}/record_layer.txt patterns REGEX "^[^#]")
  file(GLOB all CONFIGURE_DEPENDS ${dir}/*.cpp)
  set(record "")
  foreach(p IN LISTS patterns)
    string(STRIP "${p}" p)
    if(p)
      file(GLOB m CONFIGURE_DEPENDS ${dir}/${p}.cpp)
      list(APPEND record ${m})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES record)
  set(scene ${all})
  if(record)
    list(REMOVE_ITEM scene ${record})
  endif()
  set(${record_out} ${record} PARENT_SCOPE)
  set(${scene_out} ${scene} PARENT_SCOPE)
endfunction()

# sandreach_test(<name> <folder> RESET engine|record|game [DEPS <libs>...])
# One GoogleTest executable per test folder; each case is registered with CTest. Its main
# (tests/support/TestMain.cpp) resets the statics of the layers up to RESET around every test.
function(sandreach_test name folder)
  cmake_parse_arguments(T "" "RESET" "DEPS;LABELS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  set(_levels engine record game)
  list(FIND _levels "${T_RESET}" _level)
  if(_level LESS 0)
    message(FATAL_ERROR "sandreach_test(${name}): RESET must be one of ${_levels}")
  endif()
  add_executable(${name} ${srcs} ${PROJECT_SOURCE_DIR}/tests/support/TestMain.cpp)
  target_link_libraries(${name} PRIVATE ${T_DEPS} GTest::gtest GTest::gmock)
  target_compile_definitions(${name} PRIVATE SANDREACH_TEST_RESET=${_level}
    SANDREACH_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    SANDREACH_DATA_DIR="${PROJECT_SOURCE_DIR}/data")
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES LABELS "${folder};${T_LABELS}"
    DISCOVERY_TIMEOUT 60)
endfunction()

# sandreach_bench(<name> <folder> [DEPS <libs>...]): one Google Benchmark executable per folder.
function(sandreach_bench name folder)
  cmake_parse_arguments(B "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${B_DEPS} benchmark::benchmark benchmark::benchmark_main)
  target_compile_definitions(${name} PRIVATE
    SANDREACH_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    SANDREACH_DATA_DIR="${PROJECT_SOURCE_DIR}/data")
endfunction()
